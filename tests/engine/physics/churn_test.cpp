// A play-like run: pooled trigger bullets that hide on a hit and come back, balls split inside callbacks,
// bounces that set velocity and add force inside callbacks. Nothing leaks and two runs agree bit for bit.
#include "physics_test_support.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace qv::test {
namespace {

// Tallies of one run, shared by pointer: balls and bullets alike write to the same instance, which
// must outlive them.
struct Counters {
    int hits = 0, bounces = 0, splits = 0;
};

class Splitter : public Behaviour {
public:
    Counters* counters = nullptr;
    int size = 2;
    void OnCollisionEnter2D(const Collision2D& c) override {
        if (!c.GetGameObject()->CompareTag("ground")) return;
        auto* rb = GetComponent<Rigidbody2D>();
        // Clearing the vertical speed first makes the bounce depend on size alone, not on how hard
        // the ball fell: the push is 380 for size 2 and 300 for size 0.
        rb->SetVelocity({rb->Velocity().x, 0});
        rb->AddForce({0, 300.f + 40 * size});
        ++counters->bounces;
    }
    // Defined after MakeBall, because the two call each other.
    void Hit();
};

GameObject* MakeBall(Counters* counters, int size, Vec2 at, Vec2 push) {
    GameObject* go = GameObject::Create("ball");
    go->SetTag("ball");
    // PlayRun makes layer 8 ignore itself, so balls pass through one another. The two halves of a
    // split start at the same point and would otherwise be shoved apart.
    go->SetLayer(8);
    go->GetTransform()->SetPosition(at);
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0.7f);
    rb->AddForce(push);
    go->AddComponent<CircleCollider2D>()->SetRadius(0.1f + 0.1f * size);
    auto* s = go->AddComponent<Splitter>();
    s->counters = counters;
    s->size = size;
    return go;
}

void Splitter::Hit() {
    // Two bullets can reach one ball in the same step; without this check it would split and be
    // counted twice.
    if (IsDestroying()) return;
    ++counters->splits;
    Vec3 p = GetTransform()->Position();
    // A size 2 ball gives two of size 1 and four of size 0, so clearing it completely counts 1 + 2
    // + 4 = 7 splits.
    if (size > 0) {
        MakeBall(counters, size - 1, p.XY(), {-90, 170});
        MakeBall(counters, size - 1, p.XY(), {90, 170});
    }
    Destroy(GetGameObject());
}

class PooledBullet : public Behaviour {
public:
    Counters* counters = nullptr;
    void Update() override {
        GetTransform()->Translate({0, 8 * Time::deltaTime(), 0});
        if (GetTransform()->Position().y > 5) GetTransform()->SetPosition({GetTransform()->Position().x, -5});
    }
    void OnTriggerEnter2D(Collider2D* other) override {
        // A bullet already hidden by an earlier hit in the same step must not strike a second
        // ball.
        if (!GetGameObject()->ActiveSelf() || !other->GetGameObject()->CompareTag("ball")) return;
        ++counters->hits;
        GetGameObject()->SetActive(false);  // back to the pool
        other->GetGameObject()->GetComponent<Splitter>()->Hit();
    }
};

struct RunResult {
    uint64_t hash = 0;
    Counters counters;
    size_t bodies = 0, liveBodies = 0, pairs = 0;
};

RunResult PlayRun() {
    Engine e;
    // A fixed seed gives both runs the same sequence of draws.
    RandomSource rng(7);
    Counters counters;
    Physics2D::IgnoreLayerCollision(8, 8);
    auto wall = [](const char* tag, Vec2 at, Vec2 size) {
        GameObject* go = GameObject::Create(tag);
        go->SetTag(tag);
        go->GetTransform()->SetPosition(at);
        go->AddComponent<BoxCollider2D>()->SetSize(size);
    };
    wall("ground", {0, -5.5f}, {10, 1});
    wall("wall", {-4.5f, 0}, {1, 12});
    wall("wall", {4.5f, 0}, {1, 12});
    std::vector<GameObject*> pool;
    for (int i = 0; i < 20; ++i) {
        GameObject* b = GameObject::Create("bullet");
        b->GetTransform()->SetPosition({-3.8f + 0.4f * i, -5.f + 0.5f * i});
        b->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        auto* box = b->AddComponent<BoxCollider2D>();
        box->SetSize({0.1f, 0.3f});
        box->SetIsTrigger(true);
        b->AddComponent<PooledBullet>()->counters = &counters;
        pool.push_back(b);
    }
    for (int frame = 0; frame < 1500; ++frame) {
        if (frame % 60 == 0) MakeBall(&counters, 2, {rng.Range(-3.f, 3.f), 3}, {rng.Range(-100.f, 100.f), 0});
        // A number is drawn only for hidden bullets, so a run that differs in a single hit also
        // shifts later draws and drifts further apart.
        for (GameObject* b : pool)  // the pool hands hidden bullets out again
            if (!b->ActiveSelf() && rng.Range(0, 4) == 0) {
                b->GetTransform()->SetPosition({rng.Range(-3.8f, 3.8f), -5});
                b->SetActive(true);
            }
        // Uneven frame times, about 33 s in total, check that replay does not rely on a steady
        // frame rate.
        e.Frame(frame % 3 == 0 ? 1 / 30.f : 1 / 60.f);
    }
    RunResult r;
    r.hash = e.StateHash();
    r.counters = counters;
    PhysicsSystem& ps = PhysicsSystem::Get();
    r.bodies = ps.BodyCount();
    r.liveBodies = ps.RigidbodyCount() + 3;  // plus the static ground and walls
    r.pairs = ps.ContactPairCount();
    return r;
}

TEST(ChurnTest, PoolingAndSplittingInsideCallbacksLeakNothingAndReplayExactly) {
    RunResult a = PlayRun();
    // These minimums make sure that the run was busy enough for the leak and replay checks to mean
    // something.
    EXPECT_GT(a.counters.hits, 30);
    EXPECT_GT(a.counters.bounces, 30);
    EXPECT_GT(a.counters.splits, 30);
    // A body left behind by a split or destroyed ball would make the first count larger.
    EXPECT_EQ(a.bodies, a.liveBodies);
    EXPECT_LT(a.pairs, 200u);
    RunResult b = PlayRun();
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_EQ(a.counters.hits, b.counters.hits);
}

}  // namespace
}  // namespace qv::test

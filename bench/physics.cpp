// Cost of one physics step with its contact dispatch, next to raw Box2D doing the same work in the same run.
// The scene is the play field's worst case: balls bouncing in a box (ground and walls, balls ignore each
// other, a kick upwards at every ground contact) with 100 kinematic trigger bullets moved by code up through
// them. Raw Box2D gets the same bodies, a listener that queues begins, the same kick, a walk of the contact
// list for the overlapping triggers, a copy of every moving body's pose (what a renderer would read), and
// wakes what it teleports as a correct program must.
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <vector>

namespace {

using namespace qv;

constexpr float DT = 0.02f;
// Half extents, so the inside of the box is 8.1 units wide and 14.4 high, centred on the origin.
constexpr float HORZ = 4.05f, VERT = 7.2f;
constexpr int BULLETS = 100;
constexpr float BULLET_SPEED = 10;
constexpr float KICK = 400;  // upward force at a ground contact: Δv = 8 units/s for a unit mass
constexpr float BALL_GRAVITY = 0.7f;
constexpr int BALL_LAYER = 8, BULLET_LAYER = 11, GROUND_LAYER = 12;

// Both scenes take their starting values from here, so the engine and raw Box2D begin with the
// same balls.
struct BallSetup {
    Vec2 position, velocity;
    float radius;
};
// Scatters balls without a random generator: 37 and 61 share no factor with 100, so each fraction
// takes 100 different values before repeating. Ball 1 has fx 0.37 and fy 0.61, which gives x
// -0.923, y 3.51, velocity 1.5 to the right and radius 0.25. Ball 100 starts exactly where ball 0
// does, which is harmless because balls ignore each other.
BallSetup BallAt(int i) {
    float fx = static_cast<float>((i * 37) % 100) / 100.f;
    float fy = static_cast<float>((i * 61) % 100) / 100.f;
    return {{(fx * 2 - 1) * (HORZ - 0.5f), fy * VERT * 0.8f},
            {(i % 2 ? 1.5f : -1.5f), 0},
            0.15f + 0.1f * float(i % 4)};
}
// Bullets are spread evenly in height, 14.4 / 100 = 0.144 apart from the floor up, and scattered
// in x. Bullet 1 is at x 0.237, y -7.056.
Vec2 BulletAt(int i) {
    float fx = static_cast<float>((i * 53) % 100) / 100.f;
    return {(fx * 2 - 1) * (HORZ - 0.1f), -VERT + 2 * VERT * static_cast<float>(i) / BULLETS};
}
// Moves up 0.2 per step and wraps by the full height instead of resetting to the floor, so the
// overshoot is kept and the bullets stay evenly spaced. From 7.1 the sum is 7.3, which becomes
// -7.1.
float Climb(float y) {
    y += BULLET_SPEED * DT;
    return y > VERT ? y - 2 * VERT : y;
}

// ---------------------------------------------------------------- through the engine

class BallBounce : public Behaviour {
public:
    Rigidbody2D* body = nullptr;
    void OnCollisionEnter2D(const Collision2D& c) override {
        // Walls carry another tag, so touching one leaves the bounce to the solver.
        if (!c.GetGameObject()->CompareTag("ground")) return;
        // Clearing the vertical speed first makes the kick give the same take-off speed however
        // fast the ball came down. The sideways speed is kept.
        body->SetVelocity({body->Velocity().x, 0});
        body->AddForce({0, KICK});
    }
};

class BulletHits : public Behaviour {
public:
    // Points at the counter in EngineScene, shared by all bullets, so the scene must stay at one
    // address while they live.
    long* hits = nullptr;
    void OnTriggerEnter2D(Collider2D*) override { ++*hits; }
    // Stay counts as well as enter, so the total grows for as long as a bullet overlaps a ball,
    // not once per meeting.
    void OnTriggerStay2D(Collider2D*) override { ++*hits; }
};

// The engine is the first member, so it exists before the constructor body creates any object.
struct EngineScene {
    Engine engine;
    PhysicsSystem* physics = nullptr;
    std::vector<Transform*> bullets;
    long hits = 0;

    explicit EngineScene(int balls) {
        physics = &PhysicsSystem::Get();
        Physics2D::IgnoreLayerCollision(BALL_LAYER, BALL_LAYER);
        // The name is also the tag, and BallBounce compares against "ground", so renaming the
        // floor would stop the kicks.
        auto wall = [](const char* name, Vec2 at, Vec2 size) {
            GameObject* go = GameObject::Create(name);
            go->SetTag(name);
            go->SetLayer(GROUND_LAYER);
            go->GetTransform()->SetPosition(at);
            go->AddComponent<BoxCollider2D>()->SetSize(size);
        };
        // Each slab is 1 unit thick with its centre half a unit outside the field, so its inner
        // face lies exactly on the border: the floor's top is at -7.2. The floor is 2 units wider
        // than the field to run under both walls and close the corners.
        wall("ground", {0, -VERT - 0.5f}, {2 * HORZ + 2, 1});
        wall("wall", {-HORZ - 0.5f, 0}, {1, 2 * VERT});
        wall("wall", {HORZ + 0.5f, 0}, {1, 2 * VERT});
        for (int i = 0; i < balls; ++i) {
            BallSetup s = BallAt(i);
            GameObject* go = GameObject::Create("ball");
            go->SetTag("ball");
            go->SetLayer(BALL_LAYER);
            go->GetTransform()->SetPosition(s.position);
            auto* rb = go->AddComponent<Rigidbody2D>();
            rb->SetGravityScale(BALL_GRAVITY);
            rb->SetVelocity(s.velocity);
            go->AddComponent<CircleCollider2D>()->SetRadius(s.radius);
            go->AddComponent<BallBounce>()->body = rb;
        }
        for (int i = 0; i < BULLETS; ++i) {
            GameObject* go = GameObject::Create("bullet");
            go->SetLayer(BULLET_LAYER);
            go->GetTransform()->SetPosition(BulletAt(i));
            go->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
            auto* box = go->AddComponent<BoxCollider2D>();
            box->SetSize({0.1f, 0.3f});
            box->SetIsTrigger(true);
            go->AddComponent<BulletHits>()->hits = &hits;
            bullets.push_back(go->GetTransform());
        }
        engine.Frame(DT);  // bodies exist
    }
    // Calls the physics step directly instead of Engine::Frame, so the timing covers the moves and
    // the step without the other phases of a frame.
    void Step() {
        for (Transform* t : bullets) {  // what the bullets' Update does each frame
            Vec3 p = t->Position();
            t->SetPosition({p.x, Climb(p.y), p.z});
        }
        physics->FixedStep(DT);
    }
};

// ---------------------------------------------------------------- raw Box2D

struct RawScene : b2ContactListener {
    // Stored in each fixture's user data, so the listener can tell what met without looking
    // anything up.
    enum Kind : uintptr_t { GROUND = 1, BALL = 2, BULLET = 3 };
    b2World world{b2Vec2(0, -9.81f)};
    // Holds the balls and then the bullets; its index is also the index into poses.
    std::vector<b2Body*> balls, bullets, moving;
    // Filled by BeginContact during world.Step and emptied by Step afterwards, so no body is
    // changed while the solver runs.
    std::vector<b2Body*> kicked;
    struct Pose {
        float x, y, angle;
    };
    std::vector<Pose> poses;
    long hits = 0;

    static Kind KindOf(b2Fixture* f) { return static_cast<Kind>(f->GetUserData().pointer); }
    // Box2D does not promise which fixture is A, so both orders are checked.
    void BeginContact(b2Contact* c) override {
        Kind a = KindOf(c->GetFixtureA()), b = KindOf(c->GetFixtureB());
        if (a == BULLET || b == BULLET)
            ++hits;
        else if (a == GROUND && b == BALL)
            kicked.push_back(c->GetFixtureB()->GetBody());
        else if (b == GROUND && a == BALL)
            kicked.push_back(c->GetFixtureA()->GetBody());
    }

    explicit RawScene(int n) {
        // The world keeps this pointer, so the scene must not be moved.
        world.SetContactListener(this);
        auto wall = [&](Vec2 at, Vec2 size) {
            b2BodyDef bd;
            bd.position.Set(at.x, at.y);
            b2Body* b = world.CreateBody(&bd);
            b2PolygonShape box;
            // SetAsBox takes half sizes, while the size passed in is the full one, as for the
            // engine's collider.
            box.SetAsBox(size.x / 2, size.y / 2);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.filter.categoryBits = 1;
            fd.userData.pointer = GROUND;
            b->CreateFixture(&fd);
        };
        wall({0, -VERT - 0.5f}, {2 * HORZ + 2, 1});
        wall({-HORZ - 0.5f, 0}, {1, 2 * VERT});
        wall({HORZ + 0.5f, 0}, {1, 2 * VERT});
        for (int i = 0; i < n; ++i) {
            BallSetup s = BallAt(i);
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            bd.position.Set(s.position.x, s.position.y);
            bd.linearVelocity.Set(s.velocity.x, s.velocity.y);
            bd.gravityScale = BALL_GRAVITY;
            bd.angularDamping = 0.05f;
            b2Body* b = world.CreateBody(&bd);
            b2CircleShape circle;
            circle.m_radius = s.radius;
            b2FixtureDef fd;
            fd.shape = &circle;
            fd.density = 1;
            fd.filter.categoryBits = 2;
            // Clears the balls' own category bit, leaving 0xFFFD: balls meet the walls (1) and the
            // bullets (4) but not each other.
            fd.filter.maskBits = 0xFFFF & ~2;
            fd.userData.pointer = BALL;
            b->CreateFixture(&fd);
            b2MassData md;
            b->GetMassData(&md);
            // Rescales the ball to mass 1, so that KICK gives the same 8 units/s at every radius.
            // The inertia must be scaled before the mass is overwritten: at radius 0.15 the mass
            // is about 0.0707, and I / mass comes to 0.01125, the inertia of a unit disc of that
            // radius.
            md.I *= 1 / md.mass;
            md.mass = 1;
            b->SetMassData(&md);
            balls.push_back(b);
            moving.push_back(b);
        }
        for (int i = 0; i < BULLETS; ++i) {
            Vec2 p = BulletAt(i);
            b2BodyDef bd;
            bd.type = b2_kinematicBody;
            bd.position.Set(p.x, p.y);
            b2Body* b = world.CreateBody(&bd);
            b2PolygonShape box;
            // Half sizes of the same 0.1 by 0.3 box the engine's bullets use.
            box.SetAsBox(0.05f, 0.15f);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.isSensor = true;
            fd.density = 1;
            fd.filter.categoryBits = 4;
            fd.userData.pointer = BULLET;
            b->CreateFixture(&fd);
            bullets.push_back(b);
            moving.push_back(b);
        }
        // Must precede the first Step, which writes poses by index without checking the size.
        poses.resize(moving.size());
        Step();
    }
    void Step() {
        for (b2Body* b : bullets) {
            b2Vec2 p = b->GetPosition();
            b->SetTransform(b2Vec2(p.x, Climb(p.y)), 0);
            // A teleported body must be awake: Box2D updates no contact between two sleeping bodies, and
            // sensor contacts wake nobody, so a sleeping bullet would pass through a resting ball unseen.
            b->SetAwake(true);
        }
        world.Step(DT, 8, 3);
        for (size_t i = 0; i < moving.size(); ++i) {
            const b2Body* b = moving[i];
            // A sleeping body has not moved, so its last copied pose still holds.
            if (!b->IsAwake()) continue;
            poses[i] = {b->GetPosition().x, b->GetPosition().y, b->GetAngle()};
        }
        // The list also holds pairs whose bounding boxes overlap while the shapes do not, hence
        // the IsTouching test.
        for (b2Contact* c = world.GetContactList(); c; c = c->GetNext())
            if (c->IsTouching() && (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor())) ++hits;
        // Box2D clears forces at the end of a step, so a force applied after it acts in the next
        // one: 400 * 0.02 / 1 = 8 units/s upwards. The last argument wakes the ball if it sleeps.
        for (b2Body* b : kicked) {
            b->SetLinearVelocity(b2Vec2(b->GetLinearVelocity().x, 0));
            b->ApplyForceToCenter(b2Vec2(0, KICK), true);
        }
        // Without this, every ball that ever landed would be kicked again on each step.
        kicked.clear();
    }
};

void BM_PhysicsSystemStep(benchmark::State& state) {
    EngineScene scene(static_cast<int>(state.range(0)));
    for (int i = 0; i < 100; ++i) scene.Step();  // settle into steady bouncing
    for (auto _ : state) scene.Step();
    state.counters["bodies"] = static_cast<double>(scene.physics->BodyCount());
    state.counters["hits/step"] =
        benchmark::Counter(static_cast<double>(scene.hits), benchmark::Counter::kAvgIterations);
}

void BM_RawBox2DStep(benchmark::State& state) {
    RawScene scene(static_cast<int>(state.range(0)));
    for (int i = 0; i < 100; ++i) scene.Step();
    for (auto _ : state) scene.Step();
    // Counts static bodies too: 10 balls give 10 + 100 bullets + 3 walls = 113.
    state.counters["bodies"] = static_cast<double>(scene.world.GetBodyCount());
    state.counters["hits/step"] =
        benchmark::Counter(static_cast<double>(scene.hits), benchmark::Counter::kAvgIterations);
}

// The whole frame around it (behaviours' Update and the other phases), for scale.
class Climber : public Behaviour {
public:
    void Update() override {
        Vec3 p = GetTransform()->Position();
        GetTransform()->SetPosition({p.x, Climb(p.y), p.z});
    }
};
void BM_EngineFrameWithPhysics(benchmark::State& state) {
    EngineScene scene(static_cast<int>(state.range(0)));
    // Engine::Frame does not go through EngineScene::Step, so the bullets need a behaviour of
    // their own to climb.
    for (Transform* t : scene.bullets) t->GetGameObject()->AddComponent<Climber>();
    for (int i = 0; i < 100; ++i) scene.engine.Frame(DT);
    for (auto _ : state) scene.engine.Frame(DT);
}

}  // namespace

// The argument is the number of balls; the 100 bullets and the walls come on top.
BENCHMARK(BM_PhysicsSystemStep)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBox2DStep)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFrameWithPhysics)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

// Contacts: which callbacks arrive, in what order, and what survives changes made inside them.
#include "physics_test_support.h"

#include "engine/core/Time.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace qv::test {
namespace {

class ContactTest : public PhysicsTest {
protected:
    /// Steps and appends a "|" to the log after each step, so lines can be told apart by step.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            Step();
            log.push_back("|");
        }
    }
    /// The log split by step.
    std::vector<std::vector<std::string>> ByStep() const {
        std::vector<std::vector<std::string>> out(1);
        for (auto& l : log) {
            if (l == "|")
                out.emplace_back();
            else
                out.back().push_back(l);
        }
        return out;
    }
};

/// Moves its object up by a fixed speed each frame, as code-driven bullets do.
class Climber : public Behaviour {
public:
    explicit Climber(float speed) : _speed(speed) {}
    void Update() override { GetTransform()->Translate({0, _speed * Time::deltaTime(), 0}); }

private:
    float _speed;
};

TEST_F(ContactTest, BodyPassingThroughASensorGetsEnterStayEveryStepAndExit) {
    GameObject* gate = Wall("gate", {0, 0}, {1, 1}, true);
    GameObject* ball = Ball("ball", {-2, 0}, 0.25f);
    Body(ball)->SetVelocity({5, 0});  // 0.1 units per step
    Listen(gate);
    Listen(ball);
    Steps(60);

    EXPECT_EQ(Count("enter ball gate"), 1);
    EXPECT_EQ(Count("enter gate ball"), 1);
    EXPECT_EQ(Count("exit ball gate"), 1);
    EXPECT_EQ(Count("exit gate ball"), 1);
    EXPECT_TRUE(Lines("collide").empty());
    // The overlap spans 1.5 units: 15 steps, one of them the entering one.
    int stays = Count("stay ball gate");
    EXPECT_GE(stays, 13);
    EXPECT_LE(stays, 15);
    EXPECT_EQ(Count("stay gate ball"), stays);

    // Enter in one step, then exactly one stay per side in every step up to the exit.
    auto steps = ByStep();
    size_t first = 0;
    while (first < steps.size() && steps[first].empty()) ++first;
    ASSERT_LT(first, steps.size());
    EXPECT_EQ(steps[first], (std::vector<std::string>{"enter gate ball", "enter ball gate"}));
    for (int i = 1; i <= stays; ++i)
        EXPECT_EQ(steps[first + i], (std::vector<std::string>{"stay gate ball", "stay ball gate"})) << i;
    EXPECT_EQ(steps[first + stays + 1], (std::vector<std::string>{"exit gate ball", "exit ball gate"}));
}

TEST_F(ContactTest, KinematicTriggerMeetsADynamicBallButNoStaticCollider) {
    GameObject* ball = Ball("ball", {0, 0}, 0.3f);
    GameObject* wall = Wall("wall", {4, 0}, {1, 1});
    // One bullet driven by its velocity, one moved by code each frame like the game's bullets.
    GameObject* bullets[2];
    for (int i = 0; i < 2; ++i) {
        GameObject* b = GameObject::Create(i == 0 ? "bullet" : "climber");
        b->GetTransform()->SetPosition({i == 0 ? 0.f : 4.f, -2});
        auto* rb = b->AddComponent<Rigidbody2D>();
        rb->SetBodyType(RigidbodyType2D::Kinematic);
        b->AddComponent<BoxCollider2D>()->SetSize({0.1f, 0.3f});
        b->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
        Listen(b);
        bullets[i] = b;
    }
    Body(bullets[0])->SetVelocity({0, 6});
    bullets[1]->AddComponent<Climber>(6.f);
    Listen(ball);
    Listen(wall);
    Step(60);
    EXPECT_EQ(Count("enter bullet ball"), 1);
    EXPECT_EQ(Count("enter ball bullet"), 1);
    EXPECT_EQ(Count("exit ball bullet"), 1);
    EXPECT_GT(bullets[1]->GetTransform()->Position().y, 2);  // it did cross the wall
    for (auto& l : log) EXPECT_EQ(l.find("wall"), std::string::npos) << l;
    EXPECT_EQ(ball->GetTransform()->Position().XY(), (Vec2{0, 0}));  // a trigger pushes nothing
}

TEST_F(ContactTest, TriggerTurnedSolidWhileOverlappingExitsThenCollides) {
    GameObject* block = Wall("block", {0.6f, 0}, {1, 1});
    GameObject* ball = Ball("ball", {0, 0}, 0.5f, true);
    Listen(block);
    Listen(ball);
    Steps(3);
    EXPECT_EQ(Count("enter ball block"), 1);
    log.clear();

    Shape(ball)->SetIsTrigger(false);
    Steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"exit block ball", "exit ball block", "collide block ball",
                                             "collide ball block", "|"}));
    EXPECT_EQ(ball->GetComponent<Recorder>()->lastCollision.Collider, Shape(block));
    EXPECT_EQ(ball->GetComponent<Recorder>()->lastCollision.OtherCollider, Shape(ball));
    EXPECT_GE(ball->GetComponent<Recorder>()->lastCollision.ContactCount, 1);
    Steps(30);
    EXPECT_EQ(Count("collide ball block"), 1);
    EXPECT_EQ(Count("enter ball block"), 0);
    EXPECT_LT(ball->GetTransform()->Position().x, 0);  // now it is pushed out
}

TEST_F(ContactTest, SolidTurnedTriggerWhileTouchingEntersAndFallsThrough) {
    GameObject* ground = Wall("ground", {0, -1}, {6, 1});
    GameObject* ball = Ball("ball", {0, 0}, 0.25f);
    Body(ball)->SetGravityScale(1);
    Listen(ball);
    Steps(60);  // lands and comes to rest
    EXPECT_EQ(Count("collide ball ground"), 1);
    const Collision2D& hit = ball->GetComponent<Recorder>()->lastCollision;
    EXPECT_NEAR(hit.Contacts[0].Normal.y, 1, 1e-4f);  // from the ground towards the ball
    EXPECT_GT(hit.RelativeVelocity.y, 1.5f);          // seen from the ball, the ground came up at it
    EXPECT_EQ(hit.GetGameObject(), ground);
    log.clear();

    Shape(ball)->SetIsTrigger(true);
    Steps(60);
    EXPECT_EQ(Count("enter ball ground"), 1);
    EXPECT_EQ(Count("exit ball ground"), 1);
    EXPECT_EQ(Count("collide ball ground"), 0);
    EXPECT_LT(ball->GetTransform()->Position().y, -1.5f);
}

TEST_F(ContactTest, PauseAsTriggerKinematicWithoutGravityThenResumeKeepsVelocityAndContacts) {
    // A dynamic sensor the ball floats in: kinematic-to-dynamic contacts survive the switch.
    Ball("zone", {0, 0}, 3.f, true);
    GameObject* ball = Ball("ball", {0, 0}, 0.3f);
    Body(ball)->SetGravityScale(1);
    Body(ball)->SetVelocity({2, 3});
    Listen(ball);
    Step(3);
    ASSERT_EQ(Count("enter ball zone"), 1);

    Rigidbody2D* rb = Body(ball);
    Vec2 saved = rb->Velocity();
    float savedGravity = rb->GravityScale();
    bool savedTrigger = Shape(ball)->IsTrigger();
    Shape(ball)->SetIsTrigger(true);
    rb->SetGravityScale(0);
    rb->SetVelocity({0, 0});
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    Vec3 at = ball->GetTransform()->Position();
    Step(20);
    EXPECT_EQ(ball->GetTransform()->Position(), at);

    rb->SetVelocity(saved);
    Shape(ball)->SetIsTrigger(savedTrigger);
    rb->SetGravityScale(savedGravity);
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    Step();
    EXPECT_FLOAT_EQ(rb->Velocity().x, saved.x);
    EXPECT_NEAR(rb->Velocity().y, saved.y - 9.81f * DT, 1e-4f);
    EXPECT_NEAR(ball->GetTransform()->Position().x, at.x + saved.x * DT, 1e-4f);
    // Neither switch made the ball leave or enter the zone again.
    EXPECT_EQ(Count("enter ball zone"), 1);
    EXPECT_EQ(Count("exit ball zone"), 0);
    EXPECT_EQ(Count("stay ball zone"), 23);
}

TEST_F(ContactTest, DestroyingBothObjectsInsideTheCallbackIsSafe) {
    GameObject* bullet = Ball("bullet", {0, -1}, 0.2f, true);
    Body(bullet)->SetBodyType(RigidbodyType2D::Kinematic);
    Body(bullet)->SetVelocity({0, 10});
    GameObject* ball = Ball("ball", {-0.15f, 0}, 0.1f);
    GameObject* other = Ball("other", {0.15f, 0}, 0.1f);  // hit in the same step
    Listen(other);
    Listen(ball);
    Recorder* r = Listen(bullet);
    r->onEnter = [&](Collider2D* c) {
        Destroy(c->GetGameObject());
        Destroy(bullet);
    };
    // Two solid balls that destroy each other when they collide.
    GameObject* left = Ball("left", {3, 0}, 0.3f);
    GameObject* right = Ball("right", {4, 0}, 0.3f);
    Body(left)->SetVelocity({5, 0});
    Body(right)->SetVelocity({-5, 0});
    Listen(left)->onCollision = [&](const Collision2D& c) {
        Destroy(c.GetGameObject());
        Destroy(left);
    };
    Listen(right);
    Step();
    size_t before = Physics().BodyCount();
    ASSERT_EQ(before, 5u);
    Step(20);
    EXPECT_EQ(Lines("enter").size(), 1u) << "destroyed objects get no more callbacks";
    EXPECT_EQ(Lines("collide").size(), 1u);
    EXPECT_TRUE(Lines("exit").empty());
    EXPECT_EQ(Physics().BodyCount(), before - 4);
    EXPECT_EQ(engine.ObjectCount(), 1u);
    EXPECT_EQ(Physics().ContactPairCount(), 0u);
}

TEST_F(ContactTest, DeactivatingInsideTheCallbackSkipsItAndDisablesItsBody) {
    GameObject* bullet = Ball("bullet", {0, 0}, 0.2f, true);
    Body(bullet)->SetBodyType(RigidbodyType2D::Kinematic);
    GameObject* a = Ball("a", {0.3f, 0}, 0.2f);
    GameObject* b = Ball("b", {-0.3f, 0}, 0.2f);
    Listen(a);
    Listen(b);
    Listen(bullet)->onEnter = [&](Collider2D*) { bullet->SetActive(false); };
    Steps(5);
    // The bullet hears of one ball and goes; nobody hears of it any more.
    EXPECT_EQ(log, (std::vector<std::string>{"enter bullet a", "|", "|", "|", "|", "|"}));
    EXPECT_FALSE(Body(bullet)->Body()->IsEnabled());
    EXPECT_EQ(Physics().ContactPairCount(), 0u);

    // Back in the world where it was: fresh enters, first with a (lower serial than b).
    log.clear();
    bullet->GetComponent<Recorder>()->onEnter = nullptr;
    bullet->SetActive(true);
    Steps(2);
    EXPECT_EQ(Count("enter bullet a"), 1);
    EXPECT_EQ(Count("enter a bullet"), 1);
    EXPECT_EQ(Count("enter bullet b"), 1);
    EXPECT_EQ(Count("stay b bullet"), 1);
}

TEST_F(ContactTest, PooledKinematicTriggerComesBackWhereAndAsItIsPlacedNow) {
    GameObject* bullet = GameObject::Create("bullet");
    bullet->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    auto* box = bullet->AddComponent<BoxCollider2D>();
    box->SetSize({0.2f, 0.2f});
    box->SetIsTrigger(true);
    GameObject* a = Ball("a", {0, 0}, 0.2f);
    Ball("b", {3, 0}, 0.2f);
    Ball("c", {3.6f, 0}, 0.2f);  // out of the small box's reach from b's place, inside the wide one's
    Listen(bullet);
    Steps(1);
    EXPECT_EQ(Lines("enter"), (std::vector<std::string>{"enter bullet a"}));
    b2Body* body = Body(bullet)->Body();
    const size_t bodies = Physics().BodyCount();

    // Back to the pool: out of the world, so a ball rolling over its old place meets nothing.
    log.clear();
    bullet->SetActive(false);
    Steps(1);
    a->GetTransform()->SetPosition({0.05f, 0});
    Steps(2);
    EXPECT_FALSE(body->IsEnabled());
    EXPECT_EQ(Lines("enter").size() + Lines("stay").size(), 0u);

    // Placed and widened while away, it comes back there with its new shape: b and c, never a.
    bullet->GetTransform()->SetPosition({3, 0});
    box->SetSize({1.2f, 0.2f});
    bullet->SetActive(true);
    Steps(1);
    EXPECT_EQ(Lines("enter"), (std::vector<std::string>{"enter bullet b", "enter bullet c"}));
    EXPECT_EQ(Body(bullet)->Body(), body);
    EXPECT_EQ(Physics().BodyCount(), bodies);

    // Its object back without its collider: the body moves on, shapeless, until the collider returns.
    log.clear();
    bullet->SetActive(false);
    Steps(1);
    box->SetEnabled(false);
    bullet->SetActive(true);
    Steps(2);
    EXPECT_TRUE(body->IsEnabled());
    EXPECT_EQ(Lines("enter").size() + Lines("stay").size(), 0u);
    box->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(Lines("enter"), (std::vector<std::string>{"enter bullet b", "enter bullet c"}));
}

TEST_F(ContactTest, ExitReachesTheOtherSideWhenAColliderIsDisabled) {
    GameObject* gate = Wall("gate", {0, 0}, {2, 2}, true);
    GameObject* ball = Ball("ball", {0, 0}, 0.3f);
    Listen(gate);
    Listen(ball);
    Steps(2);
    log.clear();
    Shape(ball)->SetEnabled(false);
    Steps(2);
    EXPECT_EQ(log, (std::vector<std::string>{"exit gate ball", "|", "|"}));
    log.clear();
    Shape(ball)->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"enter gate ball", "enter ball gate", "|"}));
    // Off and on again between two steps still counts as leaving and coming back.
    log.clear();
    Shape(ball)->SetEnabled(false);
    Shape(ball)->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"exit gate ball", "exit ball gate", "enter gate ball",
                                             "enter ball gate", "|"}));
}

TEST_F(ContactTest, ChildColliderRidesOnTheParentBodyAndBothObjectsHear) {
    GameObject* gate = Wall("gate", {0, 3}, {4, 1}, true);
    GameObject* boss = Ball("boss", {0, 0}, 0.5f);
    GameObject* zone = GameObject::Create("zone", boss->GetTransform());
    zone->GetTransform()->SetLocalPosition({0, 1});
    zone->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
    Listen(boss);
    Listen(zone);
    (void)gate;
    Step();
    EXPECT_EQ(Shape(zone)->AttachedRigidbody(), Body(boss));
    EXPECT_EQ(Physics().BodyCount(), 2u);
    Body(boss)->SetVelocity({0, 10});
    Step(15);
    // The zone (higher) reaches the gate first; its own and its body's behaviours both hear.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "enter zone gate");
    EXPECT_EQ(log[1], "enter boss gate");
    EXPECT_EQ(Count("enter boss gate"), 2);  // once for the zone, once for the boss's own circle
}

TEST_F(ContactTest, IgnoredLayersPassThroughAndALayerChangeRefilters) {
    Physics2D::SetLayerName(8, "Ball");
    Physics2D::SetLayerName(9, "Coin");
    Physics2D::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8));
    GameObject* ball = Ball("ball", {-1, 0}, 0.3f);
    GameObject* coin = Ball("coin", {1, 0}, 0.3f);
    ball->SetLayer(8);
    coin->SetLayer(9);
    Body(ball)->SetVelocity({2, 0});
    Body(coin)->SetVelocity({-2, 0});
    Listen(ball);
    Step(50);
    EXPECT_TRUE(log.empty());
    EXPECT_GT(ball->GetTransform()->Position().x, 0.5f);  // went through

    // Same layer: they collide.
    coin->SetLayer(8);
    Body(ball)->SetVelocity({-2, 0});
    Body(coin)->SetVelocity({2, 0});
    Step(50);
    EXPECT_EQ(Count("collide ball coin"), 1);
}

TEST_F(ContactTest, ScaledObjectsCollideWithTheirScaledShapes) {
    GameObject* gate = Wall("gate", {0, 0}, {1, 1}, true);
    GameObject* ball = Ball("ball", {2, 0}, 0.5f);
    Listen(gate);
    Step();
    EXPECT_TRUE(log.empty());
    ball->GetTransform()->SetLocalScale({4, 4, 1});  // radius 2: reaches the gate
    Step(2);
    EXPECT_EQ(Count("enter gate ball"), 1);
    EXPECT_EQ(Shape(ball)->Bounds(), (Rect{0, -2, 4, 4}));
    ball->GetTransform()->SetLocalScale({1, 1, 1});
    Step(2);
    EXPECT_EQ(Count("exit gate ball"), 1);
}

TEST_F(ContactTest, ReplacingTheSceneInsideACallbackIsSafe) {
    engine.Scenes().Register("Empty", [] {});
    GameObject* gate = Wall("gate", {0, 0}, {1, 1}, true);
    GameObject* a = Ball("a", {0, 0}, 0.3f);
    Ball("b", {0.1f, 0}, 0.3f);
    Listen(a)->onEnter = [&](Collider2D*) { engine.Scenes().LoadScene("Empty"); };
    Listen(gate);
    Step(3);
    EXPECT_EQ(engine.ObjectCount(), 0u);
    EXPECT_EQ(Physics().BodyCount(), 0u);
    EXPECT_EQ(Physics().ContactPairCount(), 0u);
    EXPECT_LE(log.size(), 2u);
}

}  // namespace
}  // namespace qv::test

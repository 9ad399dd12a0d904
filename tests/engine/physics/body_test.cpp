// Bodies: forces, gravity, mass, following the transform and writing poses back.
#include "physics_test_support.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace qv::test {
namespace {

// Each test builds a small scene through the fixture's helpers, calls Step, then compares
// velocity, pose or body counts with values worked out by hand. Ball gives a body that floats
// unless a test sets a gravity scale, so gravity enters only where it is asked for. DT is the
// length of one step, 0.02 s in the figures below. Changes made through the components are mostly
// read back after a Step, because that is when the world takes them in; impulses are the
// exception.
class BodyTest : public PhysicsTest {};

TEST_F(BodyTest, OneForceChangesVelocityByForceTimesStepOverMass) {
    struct Case {
        Vec2 force;
        float mass;
    };
    // The expected change is force * DT / mass. For the last case, y is 150 * 0.02 / 10 = 0.3.
    // Masses below and above 1 would expose a mass that is ignored or multiplied instead of
    // divided.
    const Case cases[] = {{{100, 0}, 1}, {{0, 456.5f}, 2.5f}, {{-120, 199}, 0.7f}, {{70, 150}, 10}};
    for (const Case& c : cases) {
        GameObject* go = Ball("ball", {0, 0});
        Body(go)->SetMass(c.mass);
        Body(go)->AddForce(c.force);  // before the body exists: applied at its first step
        Step();
        Vec2 v = Body(go)->Velocity();
        EXPECT_NEAR(v.x, c.force.x * DT / c.mass, 1e-4f) << "mass " << c.mass;
        EXPECT_NEAR(v.y, c.force.y * DT / c.mass, 1e-4f) << "mass " << c.mass;
        // Once only: the next step leaves the velocity alone.
        Step();
        EXPECT_NEAR(Body(go)->Velocity().x, v.x, 1e-5f);
        // On a living body, and accumulated within one step.
        Body(go)->AddForce(c.force * 0.5f);
        // Two halves must add up to one whole force. If the second call replaced the first, the
        // velocity would end at 1.5 times the single-force value instead of the 2 times expected
        // below.
        Body(go)->AddForce(c.force * 0.5f);
        Step();
        EXPECT_NEAR(Body(go)->Velocity().y, 2 * c.force.y * DT / c.mass, 1e-3f);
        // The next case puts its ball at the same spot, so this one has to be gone first; the
        // extra step lets the world drop its body.
        Destroy(go);
        Step();
    }
}

TEST_F(BodyTest, ImpulseChangesVelocityAtOnce) {
    GameObject* go = Ball("ball", {0, 0});
    Body(go)->SetMass(2);
    Step();
    Body(go)->AddForce({4, -6}, ForceMode2D::Impulse);
    // No Step comes between the impulse and this read. An impulse is divided by mass alone,
    // without DT: 4 / 2 = 2 and -6 / 2 = -3.
    EXPECT_NEAR(Body(go)->Velocity().x, 2, 1e-5f);
    EXPECT_NEAR(Body(go)->Velocity().y, -3, 1e-5f);
}

TEST_F(BodyTest, GravityScaleZeroFloatsAndTwoFallsTwiceAsFast) {
    GameObject* still = Ball("still", {-3, 0});
    GameObject* normal = Ball("normal", {0, 0});
    GameObject* heavy = Ball("heavy", {3, 0});
    Body(normal)->SetGravityScale(1);
    Body(heavy)->SetGravityScale(2);
    Step(10);
    // Exact comparison: with gravity scale zero nothing at all may be added, not even a rounding
    // error. The other two reach about -1.96 and -3.92 after ten steps.
    EXPECT_EQ(Body(still)->Velocity(), Vec2{});
    EXPECT_EQ(still->GetTransform()->Position().y, 0);
    EXPECT_NEAR(Body(normal)->Velocity().y, -9.81f * 10 * DT, 1e-3f);
    EXPECT_NEAR(Body(heavy)->Velocity().y, -2 * 9.81f * 10 * DT, 1e-3f);
    EXPECT_NEAR(heavy->GetTransform()->Position().y, 2 * normal->GetTransform()->Position().y, 1e-3f);
}

TEST_F(BodyTest, PoseIsWrittenBackKeepingZ) {
    GameObject* go = Ball("ball", {1, 2});
    go->GetTransform()->SetPosition({1, 2, -4});
    Body(go)->SetVelocity({1, 0});
    // Angular drag would slow the spin and spoil the expected angle of 90 * 5 * 0.02 = 9 degrees.
    Body(go)->SetAngularDrag(0);
    Body(go)->SetAngularVelocity(90);
    Step(5);
    Vec3 p = go->GetTransform()->Position();
    EXPECT_NEAR(p.x, 1 + 5 * DT, 1e-4f);
    EXPECT_FLOAT_EQ(p.y, 2);
    // The simulation is flat, so writing a pose back must replace x and y only and leave the depth
    // the transform already had.
    EXPECT_FLOAT_EQ(p.z, -4);
    EXPECT_NEAR(go->GetTransform()->Rotation(), 90 * 5 * DT, 1e-3f);
    EXPECT_NEAR(Body(go)->AngularVelocity(), 90, 1e-3f);
}

TEST_F(BodyTest, CodeMovingTheTransformMovesTheBodyAndKeepsItsVelocity) {
    GameObject* go = Ball("ball", {0, 0});
    Body(go)->SetVelocity({0, 1});
    Step();
    // The transform now differs from what the last step wrote, and the next step must take it as
    // the new start. The body then still moves by its own velocity, ending at 5 + 0.02 rather than
    // at 5 or back near 0.
    go->GetTransform()->SetPosition({5, 5});
    go->GetTransform()->SetRotation(30);
    Step();
    EXPECT_NEAR(Body(go)->Position().x, 5, 1e-5f);
    EXPECT_NEAR(Body(go)->Position().y, 5 + DT, 1e-5f);
    EXPECT_NEAR(Body(go)->Rotation(), 30, 1e-4f);
    EXPECT_NEAR(Body(go)->Velocity().y, 1, 1e-5f);
}

TEST_F(BodyTest, ChildOfAMovedParentFollowsToo) {
    GameObject* field = GameObject::Create("field");
    GameObject* go = GameObject::Create("ball", field->GetTransform());
    go->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    go->AddComponent<CircleCollider2D>();
    Step();
    field->GetTransform()->SetPosition({0, 3});
    Step();
    EXPECT_NEAR(Body(go)->Position().y, 3, 1e-5f);
    // The body works in world space. Its pose has to be converted back to the parent's space when
    // written, or the child would gain the parent's 3 units a second time.
    EXPECT_NEAR(go->GetTransform()->LocalPosition().y, 0, 1e-5f);
}

TEST_F(BodyTest, MovePositionArrivesInOneStepAndKeepsVelocity) {
    GameObject* go = Ball("mover", {0, 0});
    Body(go)->SetBodyType(RigidbodyType2D::Kinematic);
    Body(go)->SetVelocity({0, 0.5f});
    Step();
    // The first step left the body at y 0.01. Covering one unit in x within a single step takes
    // about 50 units per second, and that speed must not remain as the body's velocity afterwards.
    Body(go)->MovePosition({1, 0.5f});
    Step();
    EXPECT_NEAR(go->GetTransform()->Position().x, 1, 1e-4f);
    EXPECT_NEAR(go->GetTransform()->Position().y, 0.5f, 1e-4f);
    EXPECT_NEAR(Body(go)->Velocity().y, 0.5f, 1e-6f);

    GameObject* falling = Ball("falling", {5, 0});
    Body(falling)->SetGravityScale(1);
    // Gravity and drag both act during the step, yet the target must still be reached to within
    // 0.001.
    Body(falling)->SetDrag(2);
    Step();
    Body(falling)->MovePosition({6, 0});
    Step();
    EXPECT_NEAR(falling->GetTransform()->Position().x, 6, 1e-3f);
    EXPECT_NEAR(falling->GetTransform()->Position().y, 0, 1e-3f);
}

TEST_F(BodyTest, KinematicIgnoresForcesAndGravityAndFreezeRotationHoldsTheAngle) {
    GameObject* kin = Ball("kin", {0, 0});
    Body(kin)->SetBodyType(RigidbodyType2D::Kinematic);
    Body(kin)->SetGravityScale(1);
    Body(kin)->AddForce({100, 100});
    Step(3);
    EXPECT_EQ(Body(kin)->Velocity(), Vec2{});

    // A frozen box dropped corner-first onto the ground stays upright.
    Wall("ground", {5, -1}, {4, 1});
    GameObject* box = GameObject::Create("box");
    box->GetTransform()->SetPosition({5.3f, 0.5f});
    box->GetTransform()->SetRotation(20);
    // The box is tilted by 20 degrees, so it lands on a corner and the contact would turn it. The
    // ground's top is at y -0.5, and a final height below 0 shows that the box really fell.
    box->AddComponent<Rigidbody2D>()->SetFreezeRotation(true);
    box->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
    Step(60);
    EXPECT_NEAR(box->GetTransform()->Rotation(), 20, 1e-3f);
    EXPECT_LT(box->GetTransform()->Position().y, 0);
}

TEST_F(BodyTest, SetMassIsWhatTheBodyUsesWhateverTheColliderSize) {
    GameObject* small = Ball("small", {0, 0}, 0.1f);
    GameObject* big = Ball("big", {5, 0}, 2.f);
    Body(small)->SetMass(3);
    Body(big)->SetMass(3);
    Step();
    Body(small)->AddForce({3, 0}, ForceMode2D::Impulse);
    Body(big)->AddForce({3, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(Body(small)->Velocity().x, 1, 1e-5f);
    EXPECT_NEAR(Body(big)->Velocity().x, 1, 1e-5f);
    // A collider added later does not change the mass either.
    big->AddComponent<BoxCollider2D>()->SetSize({3, 3});
    Step();
    Body(big)->AddForce({3, 0}, ForceMode2D::Impulse);
    // The second impulse adds another 3 / 3 = 1 to the velocity of 1. Had the 3 by 3 box added
    // mass of its own, the gain would be smaller.
    EXPECT_NEAR(Body(big)->Velocity().x, 2, 1e-5f);
}

TEST_F(BodyTest, SimulatedOffAndDeactivationTakeTheBodyOutAndBack) {
    GameObject* go = Ball("ball", {0, 0});
    Body(go)->SetVelocity({1, 0});
    Step();
    // Kept to check at the end that both ways of leaving the world disable this body and do not
    // rebuild it.
    b2Body* body = Body(go)->Body();
    ASSERT_NE(body, nullptr);
    Body(go)->SetSimulated(false);
    Step(3);
    float x = go->GetTransform()->Position().x;
    EXPECT_NEAR(x, DT, 1e-5f);
    Body(go)->SetSimulated(true);
    go->SetActive(false);
    Step(3);
    EXPECT_FLOAT_EQ(go->GetTransform()->Position().x, x);
    go->SetActive(true);
    Step();
    // One more step of travel, 0.02, shows that the velocity of 1 outlived both absences.
    EXPECT_NEAR(go->GetTransform()->Position().x, x + DT, 1e-5f);
    EXPECT_EQ(Body(go)->Body(), body);  // the same body, enabled again
}

TEST_F(BodyTest, ChangesMadeWhileInactiveReachTheBodyWhenItComesBack) {
    GameObject* go = GameObject::Create("crate");
    go->AddComponent<BoxCollider2D>();
    auto* rb = go->AddComponent<Rigidbody2D>();
    Step(5);
    ASSERT_LT(go->GetTransform()->Position().y, 0);  // falling
    go->SetActive(false);
    // This step takes the body out of the world, so the changes that follow are made while it is
    // away.
    Step();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    // A kinematic body ignores gravity but still moves by its velocity, so the speed gained while
    // falling has to be cleared for it to stay at the placed point.
    rb->SetVelocity({});
    go->GetTransform()->SetPosition({2, 5});
    Step(3);
    go->SetActive(true);
    Step(5);
    EXPECT_EQ(rb->Body()->GetType(), b2_kinematicBody);
    EXPECT_EQ(go->GetTransform()->Position().XY(), (Vec2{2, 5}));  // placed there, and gravity no more

    // A rigidbody that first meets the world after its object comes back gets its body then.
    GameObject* late = GameObject::Create("late");
    // Deactivated before it gets any component, so no step has yet had reason to create a body for
    // it.
    late->SetActive(false);
    auto* lateBody = late->AddComponent<Rigidbody2D>();
    late->AddComponent<CircleCollider2D>();
    Step(2);
    EXPECT_EQ(lateBody->Body(), nullptr);
    late->SetActive(true);
    Step(3);
    ASSERT_NE(lateBody->Body(), nullptr);
    EXPECT_LT(late->GetTransform()->Position().y, 0);
}

TEST_F(BodyTest, ColliderMovesToARigidbodyAddedLaterAndBackWhenItGoes) {
    GameObject* go = GameObject::Create("crate");
    auto* box = go->AddComponent<BoxCollider2D>();
    Step();
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    // A collider without a rigidbody still needs something to sit on, and gets one static body.
    EXPECT_EQ(Physics().BodyCount(), 1u);
    auto* rb = go->AddComponent<Rigidbody2D>();
    Step(10);
    EXPECT_EQ(box->AttachedRigidbody(), rb);
    EXPECT_EQ(Physics().BodyCount(), 1u);                // the static body made way for the rigidbody's
    EXPECT_LT(go->GetTransform()->Position().y, -0.1f);  // and it falls
    // Only the component goes; the object and its collider stay and must return to a static body.
    // The height is read after the step that handles the removal.
    Destroy(rb);
    Step();
    float y = go->GetTransform()->Position().y;
    Step(5);
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    EXPECT_EQ(Physics().BodyCount(), 1u);
    EXPECT_EQ(go->GetTransform()->Position().y, y);  // static again
}

TEST_F(BodyTest, BouncinessDecidesHowHighABallComesBack) {
    auto drop = [&](float bounciness, float x) {
        GameObject* go = Ball("ball", {x, 0}, 0.25f);
        Body(go)->SetGravityScale(1);
        Shape(go)->SetSharedMaterial({0.4f, bounciness});
        return go;
    };
    Wall("ground", {0, -2.25f}, {20, 0.5f});
    GameObject* lively = drop(1, -3);
    GameObject* dead = drop(0, 3);
    float highest = -10;
    Step(40);  // both have landed (a 1.75 unit fall takes 0.6 s)
    // The bounce peaks about 1.2 s after the drop, near step 60, and this loop covers steps 41 to
    // 80. Recording starts only after landing, since the starting height of 0 would otherwise pass
    // as the bounce.
    for (int i = 0; i < 40; ++i) {
        Step();
        highest = std::max(highest, lively->GetTransform()->Position().y);
    }
    EXPECT_GT(highest, -0.3f);
    EXPECT_NEAR(dead->GetTransform()->Position().y, -1.75f, 0.02f);
}

TEST_F(BodyTest, DestroyedObjectsLeaveNoBodies) {
    for (int i = 0; i < 10; ++i) Ball("b" + std::to_string(i), {i * 2.f, 0});
    Wall("wall", {0, -5}, {30, 1});
    GameObject* parent = Ball("parent", {0, 5});
    GameObject::Create("child", parent->GetTransform())->AddComponent<BoxCollider2D>();
    Step();
    // Ten balls, the wall and the parent make 12.
    EXPECT_EQ(Physics().BodyCount(), 12u);  // the child collider rides on its parent's body
    for (auto* go : engine.FindObjectsOfType<Rigidbody2D>()) Destroy(go->GetGameObject());
    Step();
    EXPECT_EQ(Physics().BodyCount(), 1u);
    EXPECT_EQ(Physics().RigidbodyCount(), 0u);
    EXPECT_EQ(Physics().ColliderCount(), 1u);
}

TEST_F(BodyTest, SameSceneGivesTheSameStateHash) {
    // Each run has its own engine and builds the same scene. Balls are 0.4 wide but only 0.3 apart
    // in x, so they can knock together as they land, where a change in solving order would show in
    // the hash.
    auto run = [] {
        Engine e;
        PhysicsSystem::Get();
        GameObject* ground = GameObject::Create("ground");
        ground->GetTransform()->SetPosition({0, -3});
        ground->AddComponent<BoxCollider2D>()->SetSize({10, 1});
        for (int i = 0; i < 8; ++i) {
            GameObject* go = GameObject::Create("ball");
            go->GetTransform()->SetPosition({i * 0.3f - 1, i * 0.7f});
            go->AddComponent<Rigidbody2D>()->AddForce({float(i * 10 - 40), 0});
            go->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
        }
        for (int f = 0; f < 120; ++f) e.Frame(1 / 60.f);
        return e.StateHash();
    };
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace qv::test

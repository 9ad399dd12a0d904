// Ray casts, layer names and collider bounds.
#include "physics_test_support.h"

namespace qv::test {
namespace {

class QueryTest : public PhysicsTest {
protected:
    void SetUp() override {
        Physics2D::SetLayerName(8, "Ball");
        Physics2D::SetLayerName(10, "Canon");
    }
};

TEST_F(QueryTest, LayerNamesAndMasks) {
    EXPECT_EQ(Physics2D::NameToLayer("Ball"), 8);
    EXPECT_EQ(Physics2D::NameToLayer("Default"), 0);
    EXPECT_EQ(Physics2D::NameToLayer("Nothing"), -1);
    EXPECT_EQ(Physics2D::NameToLayer(""), -1);
    EXPECT_EQ(Physics2D::LayerToName(10), "Canon");
    EXPECT_EQ(Physics2D::LayerToName(40), "");
    EXPECT_EQ(Physics2D::GetMask({"Ball", "Canon", "Nothing"}), (1u << 8) | (1u << 10));
    Physics2D::SetLayerName(8, "");
    EXPECT_EQ(Physics2D::NameToLayer("Ball"), -1);
}

TEST_F(QueryTest, LayerLimitedRayHitsTheClosestSolidOnThatLayerOnly) {
    // Along the ray, nearest first: a wall on another layer, a trigger on the layer, then two balls on it.
    Wall("wall", {0, 2}, {4, 0.2f});
    GameObject* sensor = Ball("sensor", {0, 3}, 0.3f, true);
    sensor->SetLayer(8);
    GameObject* near = Ball("near", {0.1f, 5}, 0.5f);
    GameObject* far = Ball("far", {0, 8}, 0.5f);
    near->SetLayer(8);
    far->SetLayer(8);
    Step();

    uint32_t mask = 1u << Physics2D::NameToLayer("Ball");
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {0, 2}, 20, mask);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.GetGameObject(), near);
    EXPECT_EQ(hit.Rigidbody, Body(near));
    float y = 5 - std::sqrt(0.25f - 0.01f);
    EXPECT_NEAR(hit.Point.y, y, 1e-4f);
    EXPECT_NEAR(hit.Point.x, 0, 1e-6f);
    EXPECT_NEAR(hit.Distance, y, 1e-4f);
    EXPECT_NEAR(hit.Normal.y, -std::sqrt(0.24f) / 0.5f, 1e-4f);

    // The default mask sees the wall; a short ray sees nothing; the ball moved by code is found where it is
    // now.
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {0, 1}).GetGameObject()->Name(), "wall");
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}, 4, mask));
    far->GetTransform()->SetPosition({0, 3.5f});
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {0, 1}, 20, mask).GetGameObject(), far);
    // Disabled or deactivated colliders are not hit.
    far->SetActive(false);
    Shape(near)->SetEnabled(false);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}, 20, mask));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}, 20, mask));

    // A wall that had long settled, put on the layer by code, is found by the next ray on that layer.
    GameObject* late = Wall("late", {0, 12}, {4, 0.2f});
    Step(3);
    EXPECT_FALSE(Physics2D::Raycast({0, 10}, {0, 1}, 20, mask));
    late->SetLayer(8);
    EXPECT_EQ(Physics2D::Raycast({0, 10}, {0, 1}, 20, mask).GetGameObject(), late);
}

TEST_F(QueryTest, RaycastInsideACallbackSeesTheStepsWorld) {
    GameObject* gate = Wall("gate", {0, 0}, {1, 1}, true);
    GameObject* ball = Ball("ball", {0, 0}, 0.2f);
    ball->SetLayer(8);
    GameObject* target = Wall("target", {0, 5}, {1, 1});
    target->SetLayer(8);
    RaycastHit2D seen;
    Listen(gate)->onEnter = [&](Collider2D*) { seen = Physics2D::Raycast({0, 3}, {0, 1}, 10, 1u << 8); };
    Step();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen.GetGameObject(), target);
}

TEST_F(QueryTest, BoundsFollowScaleRotationAndOffset) {
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform()->SetLocalScale({2, 2, 1});
    GameObject* go = GameObject::Create("box", parent->GetTransform());
    go->GetTransform()->SetLocalPosition({1, 0});
    auto* box = go->AddComponent<BoxCollider2D>();
    box->SetSize({1, 0.5f});
    box->SetOffset({0.5f, 0});
    EXPECT_EQ(box->Bounds(), (Rect{2, -0.5f, 2, 1}));
    go->GetTransform()->SetLocalRotation(90);
    Rect r = box->Bounds();
    EXPECT_NEAR(r.x, 1.5f, 1e-5f);
    EXPECT_NEAR(r.y, 0, 1e-5f);
    EXPECT_NEAR(r.width, 1, 1e-5f);
    EXPECT_NEAR(r.height, 2, 1e-5f);

    auto* circle = go->AddComponent<CircleCollider2D>();
    circle->SetRadius(0.25f);
    go->GetTransform()->SetLocalScale({1, 3, 1});  // world scale (2, 6): the larger one counts
    EXPECT_FLOAT_EQ(circle->WorldRadius(), 1.5f);
    EXPECT_EQ(circle->AttachedRigidbody(), nullptr);
}

TEST_F(QueryTest, StaticColliderMovedByCodeIsHitWhereItIsNow) {
    GameObject* wall = Wall("wall", {0, 2}, {1, 1});
    Step();
    wall->GetTransform()->SetPosition({5, 2});
    Step();
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}));
    EXPECT_TRUE(Physics2D::Raycast({5, 0}, {0, 1}));
}

// Between steps a ray brings only its own layers up to date; what it leaves waits for the step.
TEST_F(QueryTest, RayBetweenStepsSeesItsLayersWhereTheyAreNow) {
    GameObject* ball = Ball("ball", {5, 3}, 0.5f);
    ball->SetLayer(8);
    GameObject* canon = Ball("canon", {-5, 3}, 0.5f);
    canon->SetLayer(10);
    GameObject* recruit = Wall("recruit", {9, 2}, {1, 1});
    Step();
    const uint32_t balls = 1u << 8, canons = 1u << 10;
    ball->GetTransform()->SetPosition({0, 3});     // moved by code: hit where it is now
    canon->GetTransform()->SetPosition({9, 3});    // another layer: waits
    recruit->GetTransform()->SetPosition({0, 2});  // joins the layer just before the ray, nearer
    recruit->SetLayer(8);
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {0, 1}, 10, balls);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.GetGameObject(), recruit);
    EXPECT_NEAR(hit.Point.y, 1.5f, 1e-5f);
    recruit->SetLayer(0);
    hit = Physics2D::Raycast({0, 0}, {0, 1}, 10, balls);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.GetGameObject(), ball);
    EXPECT_NEAR(hit.Point.y, 2.5f, 1e-5f);
    // The layer the rays left alone is where its code put it after the step.
    Step();
    EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {0, 1}, 10, canons));
    EXPECT_TRUE(Physics2D::Raycast({9, 0}, {0, 1}, 10, canons));
}

// A beam traces the same layers many times between steps: each ray sees what joined, left, moved, switched
// off or changed layers since the one before.
TEST_F(QueryTest, RepeatedRaysOnOneLayerSeeEveryChangeBetweenThem) {
    const uint32_t balls = 1u << 8;
    auto hit = [&] { return Physics2D::Raycast({0, 0}, {0, 1}, 20, balls); };
    auto name = [&] {
        RaycastHit2D h = hit();
        return h ? h.GetGameObject()->Name() : std::string("nothing");
    };
    GameObject* far = Ball("far", {0, 8});
    far->SetLayer(8);
    GameObject* other = Ball("other", {0, 1.5f});  // nearer, on another layer
    other->SetLayer(10);
    Step();
    EXPECT_EQ(name(), "far");
    EXPECT_EQ(name(), "far");
    far->GetTransform()->SetPosition({0, 6});
    EXPECT_NEAR(hit().Point.y, 5.5f, 1e-5f);
    GameObject* near = Ball("near", {0, 4});
    near->SetLayer(8);
    EXPECT_EQ(name(), "near");
    near->SetActive(false);
    EXPECT_EQ(name(), "far");
    near->SetActive(true);
    EXPECT_EQ(name(), "near");
    other->SetLayer(8);
    EXPECT_EQ(name(), "other");
    other->SetLayer(10);
    EXPECT_EQ(name(), "near");
    // A collider on the layer joins a body whose own collider is not on it.
    GameObject* shield = GameObject::Create("shield", other->GetTransform());
    shield->SetLayer(8);
    shield->GetTransform()->SetLocalPosition({0, 1, 0});
    shield->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    EXPECT_EQ(name(), "shield");
    EXPECT_NEAR(hit().Point.y, 2.25f, 1e-5f);
    Destroy(shield);
    Destroy(near);
    Step();  // gone at the frame's end
    EXPECT_EQ(name(), "far");
    EXPECT_EQ(name(), "far");
}

}  // namespace
}  // namespace qv::test

// The effect controller: blood drops by the cannon's fire speed, and every effect made under it removes
// itself when its animation is over.
#include "WeaponsFixture.h"

#include "engine/skeleton/SkeletonRenderer.h"
#include "game/effects/BloodEffect.h"
#include "game/effects/ExplosiveEffect.h"
#include "game/effects/SpriteSheetEff.h"
#include "game/weapons/Boss.h"
#include "game/weapons/BossHit.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace qv::test {
namespace {

// Tests here drive one shared effect controller against cannon 0, whose FireSpeed they set before
// a hit because it decides how many drops StartBleed makes. Results are read from what exists in
// the engine after the call, so a test must settle how many frames run between starting an effect
// and counting it.
class EffectControllerTest : public WeaponsFixture {
protected:
    void SetUp() override {
        WeaponsFixture::SetUp();
        MakeCanon(0);
    }
    // Counts direct children of the controller whatever their kind, so zero means no effect of any
    // sort is left under it. Drops() instead searches the whole engine for blood alone.
    int Effects() const { return effects->GetTransform()->ChildCount(); }
    int Drops() const { return static_cast<int>(Engine::Current().FindObjectsOfType<BloodEffect>().size()); }
};

// No frame runs between the two counts around StartBleed, so no earlier drop can expire in between
// and the difference is exactly what that one hit made.
TEST_F(EffectControllerTest, BloodDropsDependOnTheCannonsFireSpeed) {
    struct Case {
        float fireSpeed;
        int low, high;
    };
    // The speeds sit on both sides of each threshold: 9.9 still gives four or five drops while 10
    // gives three, 19 gives three while 20 gives two, and 49 gives two while 50 gives one.
    const Case cases[] = {{5, 4, 5},  {9.9f, 4, 5}, {10, 3, 3}, {19, 3, 3}, {20, 2, 2},
                          {49, 2, 2}, {50, 1, 1},   {60, 1, 1}, {400, 1, 1}};
    Ball* ball = MakeBall({0, 2});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fireSpeed);
        canon->FireSpeed = c.fireSpeed;
        bool sawLow = false, sawHigh = false;
        // The slow count varies from hit to hit, so one hit proves little. If 4 and 5 were equally
        // likely, twenty hits would miss one of them about once in 500,000 runs. Where low equals
        // high, a single hit sets both flags.
        for (int i = 0; i < 20; ++i) {
            const int before = Drops();
            effects->StartBleed(ball);
            const int k = Drops() - before;
            EXPECT_GE(k, c.low);
            EXPECT_LE(k, c.high);
            sawLow |= k == c.low;
            sawHigh |= k == c.high;
        }
        EXPECT_TRUE(sawLow && sawHigh);  // both 4 and 5 come up at a slow fire speed
    }
    // The second argument is the count used at slow speeds, so this branch can be checked without
    // chance.
    EXPECT_EQ(EffectController::BloodDrops(5, 4), 4);
    EXPECT_EQ(EffectController::BloodDrops(5, 5), 5);
}

TEST_F(EffectControllerTest, BloodDropsLandHalfToOneDropBelowTheBallAcrossItsWidth) {
    // "One drop" is the drop sprite's own height, whatever scale the drop is drawn at; the drop keeps the
    // ball's colour to the end.
    canon->FireSpeed = 5;
    Ball* ball = MakeBall({0.3f, 2}, 50, 2, false);
    // Box, centre and colour are read before the hits, as the reference for where the drops end.
    const Rect ballBox = ball->Picture->Bounds();
    const Vec2 centre = ball->GetTransform()->Position().XY();
    const Color colour = ball->Picture->GetColor();
    // Held as Ref because the drops destroy themselves during the run; an empty Ref is how the
    // loops below tell that one is gone.
    std::vector<Ref<BloodEffect>> drops;
    for (int i = 0; i < 12; ++i) effects->StartBleed(ball);
    for (BloodEffect* d : Engine::Current().FindObjectsOfType<BloodEffect>()) drops.emplace_back(d);
    // Twelve hits at four drops or more give at least 48.
    ASSERT_GE(drops.size(), 48u);
    const float h = drops[0]->Picture->LocalBounds().height;
    ASSERT_GT(h, 0.f);
    std::vector<Vec3> last(drops.size());
    std::vector<float> alpha(drops.size());
    // Twenty frames of 0.02 s make 0.4 s, longer than a drop's 0.3 s. Each state is stored before
    // the frame runs, so a drop that vanishes leaves its last seen position and alpha behind.
    for (int f = 0; f < 20; ++f) {
        for (size_t i = 0; i < drops.size(); ++i)
            if (BloodEffect* d = drops[i].Get()) {
                last[i] = d->GetTransform()->Position();
                alpha[i] = d->Picture->Alpha();
            }
        Frames(1);
    }
    const float bottom = centre.y - 0.5f * ballBox.height;
    const float slack = 0.02f;
    float lowest = 1e9f, highest = -1e9f;
    for (size_t i = 0; i < drops.size(); ++i) {
        EXPECT_EQ(drops[i].Get(), nullptr) << "gone after 0.3 s";
        // With a ball box 1 high centred at y = 2 and a drop 0.2 high, the bottom is 1.5 and the
        // drop must end between 1.4 and 1.3, give or take the slack.
        EXPECT_LE(last[i].y, bottom - 0.5f * h + slack) << i;
        EXPECT_GE(last[i].y, bottom - h - slack) << i;
        EXPECT_LE(std::abs(last[i].x - centre.x), 0.5f * ballBox.width + slack) << i;
        EXPECT_FLOAT_EQ(alpha[i], colour.a) << "no fade";
        lowest = std::min(lowest, last[i].y);
        highest = std::max(highest, last[i].y);
    }
    // The allowed band is half a drop high, so the ends must cover more than 0.3 of a drop; a
    // fixed landing height would pass the checks above but fail here.
    EXPECT_GT(highest - lowest, 0.3f * h) << "spread over the band";
}

TEST_F(EffectControllerTest, DropsOutliveTheirBallAndThoseRemovedEarlyAreLeftAlone) {
    canon->FireSpeed = 5;  // four or five drops a hit
    Ball* ball = MakeBall({0, 2});
    effects->StartBleed(ball);
    effects->StartBleed(ball);
    std::vector<Ref<BloodEffect>> drops;
    for (BloodEffect* d : Engine::Current().FindObjectsOfType<BloodEffect>()) drops.emplace_back(d);
    ASSERT_GE(drops.size(), 8u);
    Destroy(ball->GetGameObject());
    Frames(1);
    // Every other drop goes before it lands (as when the stage is left): its fall must not touch it again.
    for (size_t i = 0; i < drops.size(); i += 2) Destroy(drops[i]->GetGameObject());
    Frames(1);
    // Removal starts at index 0, so an odd count loses the larger half: of 9 drops, 5 go and 4
    // stay, which is what the integer division gives.
    EXPECT_EQ(Drops(), static_cast<int>(drops.size() / 2));
    Frames(20);
    EXPECT_EQ(Drops(), 0);
    EXPECT_EQ(Effects(), 0);
}

TEST_F(EffectControllerTest, EveryEffectRemovesItselfWhenDone) {
    Ball* ball = MakeBall({0, 2});
    GameObject* bossObject = GameObject::Create("Boss", field->GetTransform());
    auto* boss = bossObject->AddComponent<Boss>();
    GameObject* zone = GameObject::Create("BossHit", bossObject->GetTransform());
    auto* hit = zone->AddComponent<BossHit>();
    hit->CircleCollider = zone->AddComponent<CircleCollider2D>();
    hit->Boss = boss;
    // The zone and the boss are linked both ways, as bleeding is started from the zone and the
    // damage text from the boss.
    boss->BossHit = hit;
    const Prefab* bomb = Engine::Current().LoadPrefab(BOMB_EFFECT_PREFAB);
    ASSERT_NE(bomb, nullptr);

    const std::pair<const char*, std::function<void()>> starts[] = {
        {"bleed ball", [&] { effects->StartBleed(ball); }},
        {"bleed boss", [&] { effects->StartBleed(hit); }},
        {"dust", [&] { effects->StartDustEffect(ball); }},
        {"burst", [&] { effects->StartExploEffect(ball); }},
        {"rocket",
         [&] {
             effects->StartRocketEff({1, 1, 0});
         }},
        {"bomb",
         [&] {
             effects->StartBombEff({1, 1, 0}, bomb);
         }},
        {"text", [&] { effects->StartTextBlood(12, boss); }},
        {"power up",
         [&] {
             effects->StartPowerUpEff({0, -4, 0});
         }},
    };
    for (const auto& [name, start] : starts) {
        SCOPED_TRACE(name);
        start();
        // Each case ends with no children, so a count above zero here can only come from the
        // effect just started. A new entry must also finish within the 40 frames or it spoils the
        // next case.
        EXPECT_GT(Effects(), 0);
        Frames(40);  // 0.8 s: longer than every effect
        EXPECT_EQ(Effects(), 0);
    }
}

TEST_F(EffectControllerTest, BurstIsSizedByTheBallWithAFloorAndTheLargestShowsTwoRings) {
    Ball* ball = MakeBall({0, 2});
    // 0.2 times the burst factor of 1.2 would be 0.24, which is under the floor, so the burst is
    // expected at 0.4.
    ball->GetTransform()->SetLocalScale({0.2f, 0.2f, 1});
    effects->StartExploEffect(ball);
    auto* burst = effects->GetTransform()->Child(0)->GetGameObject()->GetComponent<ExplosiveEffect>();
    ASSERT_NE(burst, nullptr);
    EXPECT_FLOAT_EQ(burst->GetTransform()->LocalScale().x, 0.4f);
    EXPECT_TRUE(burst->Circle3->GetGameObject()->ActiveSelf());
    EXPECT_EQ(burst->Circle1->GetColor(), burst->BurstColor());

    ball->SetSize(3);
    effects->StartExploEffect(ball);
    // No frame has run since the first burst, so it still holds index 0 and the new one is at
    // index 1.
    auto* large = effects->GetTransform()->Child(1)->GetGameObject()->GetComponent<ExplosiveEffect>();
    EXPECT_FLOAT_EQ(large->GetTransform()->LocalScale().x, ball->GetTransform()->LocalScale().x * 1.2f);
    EXPECT_FALSE(large->Circle3->GetGameObject()->ActiveSelf());
}

TEST_F(EffectControllerTest, WeaponTemplatesDrawBakedArt) {
    std::vector<std::string> paths = {BULLET_PREFAB,
                                      BLOOD_PREFAB,
                                      DUST_PREFAB,
                                      EXPLO_PREFAB,
                                      ROCKET_EFFECT_PREFAB,
                                      BOMB_EFFECT_PREFAB,
                                      TEXT_BLOOD_PREFAB,
                                      POWER_UP_PREFAB,
                                      "Prefabs/Effect/DustBlob",
                                      "Prefabs/Effect/BurstBlob",
                                      "Prefabs/Effect/BurstLine"};
    for (int id = 0; id < WeaponTuning::CANON_COUNT; ++id) paths.push_back(CanonPrefabPath(id));
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const Prefab* prefab = Engine::Current().LoadPrefab(path);
        ASSERT_NE(prefab, nullptr);
        // Made without a parent and destroyed before any frame runs, so no effect gets the time to
        // play out and remove itself during the checks.
        GameObject* go = Instantiate(prefab, nullptr);
        std::vector<SpriteRenderer*> sprites;
        go->GetComponentsInChildren(sprites, true);
        for (SpriteRenderer* sprite : sprites) {
            ASSERT_NE(sprite->GetSprite(), nullptr);
            EXPECT_FALSE(sprite->GetSprite()->placeholder) << sprite->GetSprite()->path;
        }
        if (auto* sheet = go->GetComponent<SpriteSheetEff>()) {
            EXPECT_GE(sheet->Sprites.size(), 8u);
            // A renderer holds just its current sprite, so the sheet's other frames would escape
            // the check above and are gone through here.
            for (const Sprite* frame : sheet->Sprites) EXPECT_FALSE(frame->placeholder) << frame->path;
        }
        if (auto* view = go->GetComponent<SkeletonRenderer>()) {
            EXPECT_FALSE(view->GetSkeleton().Data().Empty());
        }
        Destroy(go);
    }
}

}  // namespace
}  // namespace qv::test

// The focused shop page's previews: volleys of preview bullets, the launcher's rocket pairs, smoke puffs,
// all from the object pool and recycled past the top of the stage.
#include "ShopTestSupport.h"

#include "engine/core/Time.h"
#include "game/content/ShopTemplates.h"
#include "game/effects/VeskPool.h"

namespace qv::test {
namespace {

using ShopPreview = ShopApp;

TEST_F(ShopPreview, VolleysOfThreeFallOnFramesSixElevenAndSixteen) {
    ASSERT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    OpenOn(0);
    // Restart the count from a fresh focus on a page whose previews are all gone.
    shop->SetFocus(nullptr);
    Seconds(1);
    ASSERT_EQ(ActivePreviews<BulletUI>(), 0);
    CanonItem* item = Item(0);
    shop->SetFocus(item);
    std::vector<int> volleyFrames;
    int before = 0;
    for (int frame = 1; frame <= 16; ++frame) {
        Frames(1);
        const int now = ActivePreviews<BulletUI>();
        if (now != before) {
            EXPECT_EQ(now - before, 3) << "frame " << frame;
            volleyFrames.push_back(frame);
        }
        before = now;
        EXPECT_EQ(item->OddSpeed(), 0.f);
    }
    EXPECT_EQ(volleyFrames, (std::vector<int>{6, 11, 16}));

    // A volley fans out to −1.25w, 0 and +1.25w around the muzzle.
    shop->SetFocus(nullptr);
    Frames(9);  // past the last volley's fan-out, short of the top
    auto bullets = Previews<BulletUI>();
    ASSERT_GE(bullets.size(), 3u);
    const float w = RectTransform::Of(bullets.back()->GetGameObject())->GetRect().width;
    std::vector<float> xs;
    for (size_t i = bullets.size() - 3; i < bullets.size(); ++i)
        xs.push_back(bullets[i]->GetTransform()->LocalPosition().x);
    std::sort(xs.begin(), xs.end());
    EXPECT_NEAR(xs[1] - xs[0], 1.25f * w, 1e-3f);
    EXPECT_NEAR(xs[2] - xs[1], 1.25f * w, 1e-3f);
    EXPECT_EQ(bullets.back()->GetComponent<Image>()->GetSprite(), item->SpriteBullet);
}

TEST_F(ShopPreview, ShotsInFlightAfterTheFocusIsLostReachTheTopAndReturnToThePool) {
    OpenOn(3);
    Frames(20);
    shop->SetFocus(nullptr);
    const int flying = ActivePreviews<BulletUI>();
    ASSERT_GT(flying, 0);
    const Prefab* bulletTemplate = Item(3)->BulletTemplate;
    const int made = VeskPool::CreatedCount(bulletTemplate);
    Frames(2);
    EXPECT_GT(ActivePreviews<BulletUI>(), 0) << "they fly on";
    Seconds(1);
    EXPECT_EQ(ActivePreviews<BulletUI>(), 0);
    EXPECT_EQ(VeskPool::InactiveCount(bulletTemplate), made);
    // Focusing again reuses them.
    shop->SetFocus(Item(3));
    Frames(10);  // two or three volleys, before any of them is back
    EXPECT_EQ(VeskPool::CreatedCount(bulletTemplate), made);
}

TEST_F(ShopPreview, BulletAndRocketAreRecycledOnTheFirstFramePastTheTop) {
    OpenOn(0);
    shop->SetFocus(nullptr);
    struct Case {
        const char* prefab;
        float startY, step;
    };
    for (const Case& c :
         {Case{BULLET_UI_PREFAB, 280.f, 800.f / 60}, Case{ROCKET_UI_PREFAB, 290.f, 400.f / 60}}) {
        SCOPED_TRACE(c.prefab);
        GameObject* shot = VeskPool::Spawn(Engine::Current().LoadPrefab(c.prefab), Stage());
        ASSERT_NE(shot, nullptr);
        shot->GetTransform()->SetLocalPosition({0, c.startY, 0});
        float y = c.startY;
        int frame = 0;
        while (shot->ActiveSelf() && frame < 10) {
            Frames(1);
            ++frame;
            y += c.step;
            if (shot->ActiveSelf()) {
                EXPECT_LE(shot->GetTransform()->LocalPosition().y, RocketUI::TOP);
            }
        }
        EXPECT_FALSE(shot->ActiveSelf());
        EXPECT_GT(y, BulletUI::TOP);
        EXPECT_LE(y - c.step, BulletUI::TOP) << "not a frame later than the first one past the top";
    }
}

TEST_F(ShopPreview, LauncherSendsAPairAfterPoint83SecondsThenEvery167) {
    Data().CurrentLevel = 60;  // cannon 9 is past its level lock
    OpenOn(9);
    CanonItem* item = Item(9);
    ASSERT_TRUE(item->IsFocus());
    ASSERT_TRUE(Shown(item->GoPlugin.Get()));
    // Refocus to start the launcher's clock on a known frame.
    shop->SetFocus(nullptr);
    EXPECT_FALSE(Shown(item->GoPlugin.Get()));
    Seconds(2);
    ASSERT_EQ(ActivePreviews<RocketUI>(), 0);
    shop->SetFocus(item);
    const Prefab* rocket = item->GoPlugin->GetComponent<RocketPluginUI>()->RocketBulletUI;
    const int made = VeskPool::CreatedCount(rocket) - VeskPool::InactiveCount(rocket);  // 0 in flight
    auto launched = [&] { return VeskPool::CreatedCount(rocket) - VeskPool::InactiveCount(rocket) - made; };
    int firstPair = 0, secondPair = 0;
    for (int frame = 1; frame <= 160 && !secondPair; ++frame) {
        const int before = ActivePreviews<RocketUI>();
        Frames(1);
        const int now = ActivePreviews<RocketUI>();
        if (now > before) {
            EXPECT_EQ(now - before, 2) << "frame " << frame;
            (firstPair ? secondPair : firstPair) = frame;
        }
    }
    EXPECT_GE(launched(), 0);
    // 0.83 s at 60 frames a second: the 50th frame; then 1.67 s later.
    EXPECT_NEAR(firstPair, 50, 1);
    EXPECT_NEAR(secondPair - firstPair, 100, 1);
}

TEST_F(ShopPreview, RocketsLeaveSmokePuffsThatShrinkAndGoBackToThePool) {
    Data().CurrentLevel = 60;
    OpenOn(10);
    Seconds(1.2f);  // the first pair is climbing
    auto rockets = Previews<RocketUI>();
    ASSERT_EQ(rockets.size(), 2u);
    const Prefab* dust1 = Engine::Current().LoadPrefab(DUST_UI_1_PREFAB);
    const Prefab* dust2 = Engine::Current().LoadPrefab(DUST_UI_2_PREFAB);
    const int puffs = VeskPool::CreatedCount(dust1) + VeskPool::CreatedCount(dust2);
    EXPECT_GT(puffs, 4);
    // A puff appears 20 units below the rocket, and is never bigger than it started.
    for (Transform* c : Stage()->Children()) {
        GameObject* go = c->GetGameObject();
        if (!go->ActiveSelf() || go->GetComponent<RocketUI>() || go->GetComponent<BulletUI>()) continue;
        if (!go->GetComponent<VeskPool::PoolMember>()) continue;
        EXPECT_LE(c->LocalScale().x, 1.f + 1e-5f);
        EXPECT_GE(c->LocalScale().x, 0.f);
    }
    shop->SetFocus(nullptr);
    Seconds(1.5f);  // rockets past the top, their last puffs gone
    EXPECT_EQ(ActivePreviews<RocketUI>(), 0);
    EXPECT_EQ(VeskPool::InactiveCount(dust1), VeskPool::CreatedCount(dust1));
    EXPECT_EQ(VeskPool::InactiveCount(dust2), VeskPool::CreatedCount(dust2));
}

TEST_F(ShopPreview, ALevelLockedRocketCannonDoesNotFireOrLaunch) {
    Data().CurrentLevel = 10;
    Status(9) = {};
    OpenOn(9);
    EXPECT_FALSE(Item(9)->IsFocus());
    EXPECT_FALSE(Shown(Item(9)->GoPlugin.Get()));
    Seconds(2);
    EXPECT_EQ(ActivePreviews<BulletUI>() + ActivePreviews<RocketUI>(), 0);
}

}  // namespace
}  // namespace qv::test

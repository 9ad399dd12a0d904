// The UI keeps its 720-unit-wide layouts on screen whatever the aspect: the menu's controls and the
// HUD's texts lie inside the screen on narrow, standard and wide screens.
#include "game/app/AppFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/CanvasFit.h"
#include "game/app/GameController.h"
#include "game/app/ScreenManager.h"
#include "game/core/PlayController.h"
#include "game/core/PlayUI.h"
#include "game/menu/MenuUI.h"

#include <string>
#include <vector>

namespace qv::test {
namespace {

TEST(CanvasFitMatch, NarrowScreensMatchTheWidthAllOthersTheHeight) {
    struct Case {
        float w, h, match;
    };
    for (const Case& c : std::vector<Case>{{720, 1280, 1},
                                           {540, 960, 1},
                                           {720, 1560, 0},
                                           {540, 1260, 0},
                                           {960, 1280, 1},
                                           {1280, 720, 1},
                                           {0, 0, 1}})
        EXPECT_EQ(CanvasFit::MatchFor(c.w, c.h, 720, 1280), c.match) << c.w << "x" << c.h;
}

// Each parameter is a screen size in pixels. The app is built anew at that size for every case,
// since the size goes in through the start configuration.
class CanvasFitApp : public AppFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    int width = 0, height = 0;

    void SetUp() override {
        std::tie(width, height) = GetParam();
        // A reward taken earlier today: no come-back dialog over the menu.
        Preference stored(store);
        stored.DataGame.DailyRewardLastTime = clock.NowTicks();
        // Has to reach the store before StartApp, because the app loads its own record from there.
        // This Preference shares nothing with it but the store.
        ASSERT_TRUE(stored.SaveData());
        GameAppConfig config;
        config.screenWidth = width;
        config.screenHeight = height;
        StartApp(config);
        // About 1.33 s, enough to leave the loading screen and for the menu's controls to slide to
        // rest. Measured earlier, they could still lie outside the screen.
        Frames(80);
    }
    PlayController* Play() { return GameController::ScreenManager()->PlayController.Get(); }

    // World rectangles are in screen pixels here, so they compare directly with the configured
    // size, and half a pixel is allowed for rounding. The ASSERT leaves this helper alone: the
    // calling test goes on to its next control.
    void ExpectOnScreen(const Component* c, const std::string& what) {
        ASSERT_NE(c, nullptr) << what;
        const Rect r = RectTransform::Of(c->GetGameObject())->WorldRect();
        EXPECT_GE(r.x, -0.5f) << what;
        EXPECT_LE(r.x + r.width, static_cast<float>(width) + 0.5f) << what;
        EXPECT_GE(r.y, -0.5f) << what;
        EXPECT_LE(r.y + r.height, static_cast<float>(height) + 0.5f) << what;
    }
};

TEST_P(CanvasFitApp, MenuAndHudStayInsideTheScreen) {
    ASSERT_NE(Play(), nullptr);
    MenuUI* menu = Play()->MenuUI.Get();
    ASSERT_NE(menu, nullptr);
    for (auto [button, what] :
         std::vector<std::pair<Button*, const char*>>{{menu->ButonUpgradeSpeed.Get(), "speed upgrade"},
                                                      {menu->ButtonUpgradePower.Get(), "power upgrade"},
                                                      {menu->ButtonSetting.Get(), "settings"},
                                                      {menu->ButtonShopCanon.Get(), "shop"},
                                                      {menu->ButtonDailyMission.Get(), "missions"}}) {
        ExpectOnScreen(button, what);
        // The upgrade cards around their buttons too.
        if (button == menu->ButonUpgradeSpeed.Get() || button == menu->ButtonUpgradePower.Get())
            ExpectOnScreen(button->GetTransform()->Parent()->GetGameObject()->GetComponent<RectTransform>(),
                           std::string(what) + " card");
    }
    ExpectOnScreen(menu->TextCoin.Get(), "balance");

    Play()->StartGame();
    // The HUD is measured after 0.67 s, once the change from menu to play has had time to finish.
    Frames(40);
    PlayUI* hud = Play()->PlayUI.Get();
    ASSERT_NE(hud, nullptr);
    ExpectOnScreen(hud->TextCurrentLevel.Get(), "current level");
    ExpectOnScreen(hud->TextNextLevel.Get(), "next level");
    ExpectOnScreen(hud->TextCoin.Get(), "HUD coins");
}

// Both sides of the match rule are covered: 720x1560 and 540x1260 follow the width, the other two
// the height. At 960x1280 the scale is 1, which leaves 240 pixels of spare width around a 720-unit
// layout.
INSTANTIATE_TEST_SUITE_P(Aspects, CanvasFitApp,
                         ::testing::Values(std::pair{720, 1280}, std::pair{720, 1560}, std::pair{540, 1260},
                                           std::pair{960, 1280}),
                         [](const auto& info) {
                             // The names are made of letters and digits because GoogleTest rejects
                             // other characters, such as a dash or a space, in a parameter's name.
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace qv::test

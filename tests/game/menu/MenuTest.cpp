// The main menu: prices and purchases, the per-frame texts, the coin fly, the tutorial, the mission badge,
// the groups of the mode, the start control and the dialog buttons.
#include "game/dialogs/DialogTestSupport.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/ui/CanvasGroup.h"
#include "game/menu/MenuUI.h"
#include "game/menu/ModeGame.h"

#include <algorithm>
#include <set>
#include <vector>

namespace qv::test {
namespace {

// Fixture that starts each test with the menu open and settled. Tests write the saved record
// through Data() directly, so they call a refresh such as UpgradePrice, UpdateMission or Reopen
// before they read what the menu shows.
class Menu : public DialogApp {
protected:
    MenuUI* menu = nullptr;

    void SetUp() override {
        DialogApp::SetUp();
        ASSERT_NE(Play(), nullptr);
        menu = Play()->MenuUI.Get();
        ASSERT_NE(menu, nullptr);
        Frames(30);  // opened by the play stage, slid in
        ASSERT_TRUE(Active(menu));
    }
    // Takes the first Text found under the button, inactive ones included, so the price has to be
    // the first label in the button's hierarchy.
    Text* PriceOf(Button* b) { return b->GetGameObject()->GetComponentInChildren<Text>(true); }
    // Counts over the whole recording, so expected values add up across all steps of a test.
    int PlayedCount(const std::string& clip) {
        int n = 0;
        for (auto& e : app->GetEngine().GetSystem<AudioSystem>()->Recording()->Events())
            if (e.kind == AudioEvent::Kind::Play && e.clip == clip) ++n;
        return n;
    }
    /// Runs frames for about `seconds`, noting every balance seen along the way.
    std::set<int> WatchBalance(float seconds) {
        // The balance is sampled once after each frame. A set drops order and repeats, so it tells
        // which balances occurred but not when.
        std::set<int> seen;
        for (int i = 0, n = static_cast<int>(seconds / DT); i < n; ++i) {
            Frames(1);
            seen.insert(Data().Coin);
        }
        return seen;
    }
    // Runs the opening logic again, so that changes to the record or the play controller show,
    // then waits 20 frames.
    void Reopen() {
        menu->Open();
        Frames(20);
    }
};

TEST_F(Menu, PricesGrowByATenthAndChargeTheTruncatedPrice) {
    // The stored price keeps its fraction: 20, 22, 24.2, 26.62, 29.28 and so on, cut to a whole
    // number when shown and charged. Growing the cut price instead would fail at the fifth entry:
    // 26 * 1.1 = 28.6 gives 28, not 29.
    const std::vector<int> charges = {20, 22, 24, 26, 29, 32, 35, 38, 42, 47, 51, 57};
    for (Button* button : {menu->ButonUpgradeSpeed.Get(), menu->ButtonUpgradePower.Get()}) {
        // Refilled for each button; the twelve purchases cost 423 together, so affordability never
        // interferes.
        Data().Coin = 100000;
        for (size_t i = 0; i < charges.size(); ++i) {
            EXPECT_EQ(PriceOf(button)->GetText(), std::to_string(charges[i])) << i;
            const int before = Data().Coin;
            button->Press();
            EXPECT_EQ(before - Data().Coin, charges[i]) << i;
        }
    }
    // Fire speed starts at 5 and gains 1 per purchase. Fire power starts at 1 and gains 0.1,
    // compared with a tolerance because the float steps accumulate rounding.
    EXPECT_EQ(Data().FireSpeed, 5 + 12);
    EXPECT_NEAR(Data().FirePower, 1.f + 12 * 0.1f, 1e-5f);
    EXPECT_EQ(Data().NumUpgradeSpeed, 12) << "only fire-speed purchases count for the mission";
}

TEST_F(Menu, ExactlyThePriceBuysAndLeavesTheNextPriceGreyed) {
    Data().Coin = 20;
    // Setting Coin directly does not recolour the buttons; this call does.
    menu->UpgradePrice();
    Button* speed = menu->ButonUpgradeSpeed.Get();
    EXPECT_EQ(speed->GetComponent<Image>()->GetColor(), Color::White());
    EXPECT_TRUE(menu->FlashSpeed->ActiveSelf());
    EXPECT_EQ(PriceOf(speed)->GetColor().a, 1.f);

    // Empties the call log, so the analytics check below can only match this purchase.
    calls->Calls.clear();
    speed->Press();
    EXPECT_EQ(Data().Coin, 0);
    EXPECT_EQ(Data().FireSpeed, 6);
    EXPECT_EQ(PriceOf(speed)->GetText(), "22");
    EXPECT_EQ(speed->GetComponent<Image>()->GetColor(), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(PriceOf(speed)->GetColor().a, 0.5f);
    EXPECT_EQ(menu->ImageCoinSpeed->GetColor().a, 0.5f);
    EXPECT_FALSE(menu->FlashSpeed->ActiveSelf());
    // Both buttons draw on the same balance, so a purchase on one has to refresh the other as
    // well.
    EXPECT_FALSE(menu->FlashPower->ActiveSelf());
    // The event carries the new speed, 6, not the one before the purchase.
    EXPECT_TRUE(calls->Has("analytics.LogEvent(upgrade_speed,speed,6)"));
    EXPECT_EQ(PlayedCount("Audios/Effect/levelup"), 1);
    // The price label changed within Press, but the stat texts are written per frame and need one
    // more.
    Frames(1);
    EXPECT_EQ(menu->TextFireSpeed->GetText(), "6 bps");

    // 20 is enough again: each upgrade has its own price, and the power price has not grown yet.
    Data().Coin = 20;
    menu->ButtonUpgradePower->Press();
    Frames(1);
    EXPECT_EQ(menu->TextFirePower->GetText(), "110%");
    EXPECT_EQ(Data().Coin, 0);

    // Copies the whole record, so the comparison also catches a price or counter that moved
    // without a purchase.
    const DataGame before = Data();
    menu->ButonUpgradeSpeed->Press();  // 22 needed, none there
    menu->ButtonUpgradePower->Press();
    EXPECT_EQ(Data(), before) << "too few coins change nothing";
}

TEST_F(Menu, AFractionalPriceIsShownAndChargedTruncated) {
    // 24 coins are less than 24.2, yet the purchase must go through: affordability is judged on
    // the truncated price.
    Data().CoinUpgradeSpeed = 24.2f;
    Data().Coin = 24;
    menu->UpgradePrice();
    EXPECT_EQ(PriceOf(menu->ButonUpgradeSpeed.Get())->GetText(), "24");
    EXPECT_TRUE(menu->FlashSpeed->ActiveSelf());
    menu->ButonUpgradeSpeed->Press();
    EXPECT_EQ(Data().Coin, 0);
    // Growth starts from the untruncated price: 24.2 becomes 26.62, where 24 would give 26.4.
    EXPECT_FLOAT_EQ(Data().CoinUpgradeSpeed, 24.2f + 24.2f * 0.1f);
    Frames(1);
    EXPECT_EQ(menu->TextCoin->GetText(), "0");
}

TEST_F(Menu, CoinFlyPaysTheWholeAmountOnceWhenCoinZeroLands) {
    Data().Coin = 0;
    // Flying coins are children of the menu, so the child count shows how many were launched and
    // later whether all are gone.
    const int before = menu->GetTransform()->ChildCount();
    menu->StartAddCoinEffect(100);
    const int flying = menu->GetTransform()->ChildCount() - before;
    EXPECT_GE(flying, 20);
    EXPECT_LE(flying, 29);
    EXPECT_EQ(PlayedCount("Audios/Effect/coin_fly"), 1);
    std::set<int> seen = WatchBalance(0.75f);  // no coin can have landed yet
    EXPECT_EQ(seen, std::set<int>{0});
    // Runs on to about 1.5 s after the launch. The 0 in the expected set comes from frames before
    // the landing; a payment coin by coin would add values in between.
    seen = WatchBalance(0.75f);
    EXPECT_EQ(seen, (std::set<int>{0, 100})) << "one rise by the whole amount";
    EXPECT_EQ(Data().Coin, 100);
    Frames(2);
    EXPECT_EQ(menu->GetTransform()->ChildCount(), before) << "every flying coin is gone";

    // Two flies close together: each pays its own amount once.
    menu->StartAddCoinEffect(100);
    Frames(6);
    menu->StartAddCoinEffect(7);
    seen = WatchBalance(2.f);
    EXPECT_EQ(Data().Coin, 207);
    // Starting from 100, the flies add 100 and 7. Either may land first, so 200 and 107 are both
    // valid on the way to 207.
    for (int v : seen) EXPECT_TRUE(v == 100 || v == 107 || v == 200 || v == 207) << v;

    menu->StartAddCoinEffect(0);
    Seconds(2);
    EXPECT_EQ(Data().Coin, 207);
    // One sound per launch, four in all: 100, 100, 7 and 0. A fly worth nothing still plays it.
    EXPECT_EQ(PlayedCount("Audios/Effect/coin_fly"), 4);
}

TEST_F(Menu, UpgradeTutorialShowsAfterTheFirstLossWhenAffordableAndGoesOnAPurchaseClick) {
    PlayController* play = Play();
    // Above the first price of 20, so an upgrade is affordable.
    Data().Coin = 50;
    play->Tutorial = true;
    Reopen();
    EXPECT_FALSE(play->Tutorial) << "asked once";
    ASSERT_TRUE(menu->ImageTutUpgrade->GetGameObject()->ActiveSelf());
    float low = 1e9f, high = -1e9f;
    // 40 frames are about 0.67 s, a little more than the full 0.6 s cycle, so both ends of the bob
    // are seen.
    for (int i = 0; i < 40; ++i) {  // the arrow bobs 10 units down and back, 0.3 s each way
        Frames(1);
        const float y = menu->ImageArrow->GetTransform()->LocalPosition().y;
        low = std::min(low, y);
        high = std::max(high, y);
    }
    EXPECT_NEAR(high - low, 10.f, 0.5f);
    Data().Coin = 0;
    menu->ButtonUpgradePower->Press();  // not affordable any more: nothing bought, the tutorial still goes
    EXPECT_FALSE(menu->ImageTutUpgrade->GetGameObject()->ActiveSelf());

    // Below the price of 20: no tutorial appears, yet opening the menu still uses up the flag.
    Data().Coin = 5;
    play->Tutorial = true;
    Reopen();
    EXPECT_FALSE(menu->ImageTutUpgrade->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(play->Tutorial);
}

TEST_F(Menu, APressOnTheStartPromptStartsTheRunWhileTheUpgradeTutorialShows) {
    PlayController* play = Play();
    // Enough for either upgrade at 20, so an unchanged balance at the end shows that the tap
    // bought nothing.
    Data().Coin = 50;
    play->Tutorial = true;
    Reopen();
    ASSERT_TRUE(menu->ImageTutUpgrade->GetGameObject()->ActiveSelf());
    Tap(CentreOf(menu->TextSwipeToPlay.Get()));
    EXPECT_EQ(play->GameStatus, PLAYING);
    EXPECT_FALSE(menu->ImageTutUpgrade->GetGameObject()->ActiveSelf()) << "the tutorial goes with the start";
    EXPECT_EQ(Data().Coin, 50) << "nothing bought";
}

TEST_F(Menu, MissionBadgeShowsWhileAnAchievedMissionWaitsForItsReward) {
    struct Case {
        int balls, speedUpgrades, plays, bosses;
        bool takenSpeed;
        bool shown;
    };
    // The goals are 500 balls, 10 speed upgrades, 50 plays and 1 boss. The second row stays one
    // short of each; the fifth reaches the speed goal, but its reward is already taken.
    const Case cases[] = {
        {0, 0, 0, 0, false, false}, {499, 9, 49, 0, false, false}, {500, 0, 0, 0, false, true},
        {0, 10, 0, 0, false, true}, {0, 10, 0, 0, true, false},    {0, 0, 50, 0, false, true},
        {0, 0, 0, 1, false, true},
    };
    for (const Case& c : cases) {
        Data().NumBallShoot = c.balls;
        Data().NumUpgradeSpeed = c.speedUpgrades;
        Data().NumPlay = c.plays;
        Data().NumBossKill = c.bosses;
        Data().DoneMi = {false, c.takenSpeed, false, false};
        // The counters were written directly, so the badge has to be recomputed by hand.
        menu->UpdateMission();
        EXPECT_EQ(menu->ImageDot->GetGameObject()->ActiveSelf(), c.shown)
            << c.balls << " " << c.speedUpgrades << " " << c.plays << " " << c.bosses;
    }
    // The tenth fire-speed purchase of the day shows it at once.
    Data().NumUpgradeSpeed = 9;
    Data().DoneMi = {};
    Data().NumPlay = 0;
    Data().Coin = 1000;
    menu->UpdateMission();
    menu->ButonUpgradeSpeed->Press();
    EXPECT_TRUE(menu->ImageDot->GetGameObject()->ActiveSelf());
}

TEST_F(Menu, OpeningShowsTheGroupsOfTheModeAndTheSelectorFromTheEighthLevel) {
    // Builds a small mode selector by hand and hands it to the menu, with just the level label
    // that the checks read.
    GameObject* selector = GameObject::Create("ModeGame", menu->GetTransform());
    RectTransform::Of(selector);
    auto* mode = selector->AddComponent<ModeGame>();
    GameObject* label = GameObject::Create("TextLevel", selector->GetTransform());
    RectTransform::Of(label);
    mode->TextLevel = label->AddComponent<Text>();
    menu->ModeGame = mode;

    // CurrentLevel counts from zero: 6 is shown as "Lv 7", still one level short of the selector.
    Data().CurrentLevel = 6;
    Data().HighScore = 12345;
    Reopen();
    EXPECT_FALSE(selector->ActiveSelf());
    EXPECT_EQ(menu->TextLevel->GetText(), "Lv 7");
    // The parents of the two texts are the groups that get switched; exactly one of them shows,
    // depending on the mode.
    EXPECT_TRUE(menu->TextLevel->GetTransform()->Parent()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(menu->TextHighScore->GetTransform()->Parent()->GetGameObject()->ActiveSelf());

    Data().CurrentLevel = 7;
    // Survival mode swaps the level group for the high score, while the selector keeps showing the
    // level.
    Play()->SurvivalMode = true;
    Reopen();
    EXPECT_TRUE(selector->ActiveSelf());
    EXPECT_EQ(mode->TextLevel->GetText(), "Lv 8");
    // 12345 is shortened to thousands with one decimal.
    EXPECT_EQ(menu->TextHighScore->GetText(), "12.3K");
    EXPECT_FALSE(menu->TextLevel->GetTransform()->Parent()->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(menu->TextHighScore->GetTransform()->Parent()->GetGameObject()->ActiveSelf());
}

TEST_F(Menu, APressOnTheStartPromptStartsTheRunAndNothingElseDoes) {
    PlayController* play = Play();
    // On the fire-speed button: the button's, not the start control's.
    Data().Coin = 0;
    Tap(CentreOf(menu->ButonUpgradeSpeed.Get()));
    EXPECT_EQ(play->GameStatus, START);
    // While a dialog is up its backdrop takes the press.
    ProbeDialog* probe = MakeProbe();
    probe->Show();
    // Lets the dialog come up fully before the tap, so that its backdrop is in place.
    Frames(25);
    Tap(CentreOf(menu->TextSwipeToPlay.Get()));
    EXPECT_EQ(play->GameStatus, START);
    probe->Hide();
    Frames(20);

    menu->StartGame();  // also fine from code, and only once
    EXPECT_EQ(play->GameStatus, PLAYING);
    // A run is already going, so the second call must not count another play.
    menu->StartGame();
    EXPECT_EQ(play->CountPlay, 1);
}

TEST_F(Menu, StartPromptPressBeginsARunAndTheHeldPointerStaysWithTheGame) {
    PlayController* play = Play();
    InputFrame in;
    in.pointerHeld = true;
    in.pointerPosition = CentreOf(menu->TextSwipeToPlay.Get());
    app->SetInput(in);
    // One frame with the pointer down is enough: the run starts on the press, without waiting for
    // a release.
    Frames(1);
    EXPECT_EQ(play->GameStatus, PLAYING);
    EXPECT_EQ(play->CountPlay, 1);
    // The pointer is still held here, and the menu must leave all the same.
    Frames(30);
    EXPECT_FALSE(Active(menu)) << "the menu has slid away";
}

TEST_F(Menu, DialogButtonsOpenTheirDialogsAndNothingWithoutATemplate) {
    struct Case {
        Button* button;
        DialogKind kind;
    };
    dialogs->HideAllDialog();  // whatever the first start offered
    Frames(20);
    for (const Case& c : {Case{menu->ButtonShopCanon.Get(), DialogKind::SHOP_CANON},
                          Case{menu->ButtonSetting.Get(), DialogKind::SETTING},
                          Case{menu->ButtonDailyMission.Get(), DialogKind::DAILY_MISSION}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // The expected result follows from whether the dialog's template can be loaded, so the
        // test holds in both cases.
        const bool hasTemplate = Engine::Current().LoadPrefab(DialogManager::TemplatePath(c.kind)) != nullptr;
        c.button->Press();
        EXPECT_TRUE(c.button->GetGameObject()->ActiveInHierarchy());
        EXPECT_EQ(dialogs->GetNumberActiveDialog(), hasTemplate ? 1 : 0);
        if (Popup* dialog = dialogs->GetDialog(c.kind)) {
            EXPECT_TRUE(Active(dialog));
            // Closed before the next case, which expects to count its own dialog alone.
            dialog->Hide();
            Frames(20);
        }
    }
    EXPECT_EQ(dialogs->GetNumberActiveDialog(), 0);
    EXPECT_FALSE(menu->ButtonRank->GetGameObject()->ActiveSelf()) << "the leaderboard button is never shown";
}

}  // namespace
}  // namespace qv::test

// The settings switches and their crosses, the music key, the rating answers with their events and the
// store page, over a real play stage.
#include "game/dialogs/DialogTestSupport.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/platform/UrlOpener.h"
#include "game/app/AudioController.h"
#include "game/app/DATA_RESOURCES.h"
#include "game/dialogs/DialogRateUs.h"
#include "game/dialogs/DialogSetting.h"

#include <string>
#include <vector>

namespace qv::test {
namespace {

// Runs the settings and rating dialogs over a started game and checks flags, crosses, sounds,
// logged events and store requests. SetUp starts the app with a recording URL opener, so a request
// for the store page can be read back, and hides every dialog so that a test begins with none
// active. A switch changes the record in memory and its cross together, while the stored record
// stays as it was until a save, which is why Data and Stored are checked separately. Two aliases
// use this one fixture to group the tests by dialog.
class SettingsApp : public DialogApp {
protected:
    RecordingUrlOpener opener;

    // Takes the place of DialogApp::SetUp and does not call it, because the app has to be started
    // with this config; dialogs is therefore assigned here as well.
    void SetUp() override {
        GameAppConfig config;
        // Has to be set before StartApp, which receives the config.
        config.urlOpener = &opener;
        StartApp(config);
        Frames(40);
        dialogs = GameController::DialogManager();
        ASSERT_NE(dialogs, nullptr);
        dialogs->HideAllDialog();  // whatever the first start offered
        Frames(20);
        ASSERT_EQ(dialogs->GetNumberActiveDialog(), 0);
    }
    static bool Shown(const Ref<Image>& cross) { return cross->GetGameObject()->ActiveSelf(); }
    // Holds the key for one frame and then sends empty input. Without the release the key would
    // stay down, and a later call could not count as a new press.
    void PressKey(Key key) {
        InputFrame in;
        in.keysDown[static_cast<int>(key)] = true;
        app->SetInput(in);
        Frames(1);
        app->SetInput(InputFrame{});
    }
};

using Settings = SettingsApp;
using RateUs = SettingsApp;

TEST_F(Settings, EachSwitchFlipsItsOwnFlagAndCrossAndLeavesTheDialogOpen) {
    DialogSetting* dialog = dialogs->DialogSetting();
    ASSERT_NE(dialog, nullptr);
    dialog->Show();
    Frames(25);
    struct Case {
        Button* button;
        Ref<Image> cross;
        // A pointer to member lets one case read the same flag from two records, Data().*flag and
        // Stored().*flag.
        bool DataGame::*flag;
    };
    const std::vector<Case> cases = {
        {dialog->ButtonMusic.Get(), dialog->ImageXMusic, &DataGame::IsMusic},
        {dialog->ButtonSound.Get(), dialog->ImageXSound, &DataGame::IsSound},
        {dialog->ButtonVibrate.Get(), dialog->ImageXVibrate, &DataGame::IsVibrate}};
    for (const Case& c : cases) EXPECT_FALSE(Shown(c.cross)) << "a new record has every setting on";
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        Tap(CentreOf(c.button));
        EXPECT_FALSE(Data().*c.flag);
        EXPECT_TRUE(Shown(c.cross));
        // The other two flags must still be on and their crosses hidden, which catches a button
        // wired to the wrong setting.
        for (size_t j = 0; j < cases.size(); ++j)
            if (j != i) {
                EXPECT_TRUE(Data().*cases[j].flag) << "another switch's flag";
                EXPECT_FALSE(Shown(cases[j].cross));
            }
        EXPECT_TRUE(Active(dialog));
        EXPECT_FALSE(dialog->IsClosing());
        EXPECT_TRUE(Stored().*c.flag) << "the dialog does not save; the next save point does";
        // The second tap restores the setting. The next pass needs this, since it expects every
        // flag but its own to be on.
        Tap(CentreOf(c.button));
        EXPECT_TRUE(Data().*c.flag);
        EXPECT_FALSE(Shown(c.cross));
    }
}

TEST_F(Settings, ReopeningShowsTheCrossesFromTheRecordNotFromTheirLastState) {
    DialogSetting* dialog = dialogs->DialogSetting();
    dialog->Show();
    Frames(25);
    dialog->ButtonMusic->Press();
    ASSERT_TRUE(Shown(dialog->ImageXMusic));
    dialog->ButtonClose->Press();
    Frames(20);
    ASSERT_FALSE(Active(dialog));

    // The record is now the reverse of what the crosses last showed: music was crossed out and is
    // on, sound was not and is off. A dialog that kept its old crosses would fail both checks.
    Data().IsMusic = true;
    Data().IsSound = false;
    dialog->Show();
    EXPECT_FALSE(Shown(dialog->ImageXMusic));
    EXPECT_TRUE(Shown(dialog->ImageXSound));
    EXPECT_FALSE(Shown(dialog->ImageXVibrate));
    PressBack();  // the back key closes it too
    EXPECT_TRUE(dialog->IsClosing());
}

TEST_F(Settings, TheSoundSwitchSilencesTheNextEffect) {
    DialogSetting* dialog = dialogs->DialogSetting();
    dialog->Show();
    Frames(25);
    auto* device = app->GetEngine().GetSystem<AudioSystem>()->Recording();
    // Counts plays of the LEVEL_UP clip alone, so music or other effects recorded meanwhile do not
    // disturb the comparison.
    auto plays = [device] {
        int n = 0;
        for (auto& e : device->Events())
            if (e.kind == AudioEvent::Kind::Play && e.clip == DATA_RESOURCES::AUDIO::LEVEL_UP) ++n;
        return n;
    };
    dialog->ButtonSound->Press();
    // Taken after the switch is pressed, and used for both halves: the muted effect must leave the
    // count as it is, the audible one must raise it by exactly one.
    const int before = plays();
    GameController::AudioController()->PlayOneShot(DATA_RESOURCES::AUDIO::LEVEL_UP);
    // Running two frames before counting means a play that reaches the device late would still be
    // noticed.
    Frames(2);
    EXPECT_EQ(plays(), before);
    dialog->ButtonSound->Press();
    GameController::AudioController()->PlayOneShot(DATA_RESOURCES::AUDIO::LEVEL_UP);
    Frames(2);
    EXPECT_EQ(plays(), before + 1);
}

TEST_F(Settings, MusicKeyFlipsTheMusicLikeItsSwitchOncePerPress) {
    PressKey(Key::M);
    EXPECT_FALSE(Data().IsMusic);
    Frames(3);  // the key is not held down over frames: one press, one switch
    EXPECT_FALSE(Data().IsMusic);

    DialogSetting* dialog = dialogs->DialogSetting();
    dialog->Show();
    Frames(25);
    EXPECT_TRUE(Shown(dialog->ImageXMusic)) << "opened after the key: the cross follows the record";
    PressKey(Key::M);
    EXPECT_TRUE(Data().IsMusic);
    EXPECT_FALSE(Shown(dialog->ImageXMusic)) << "the open dialog's cross follows at once";
    EXPECT_TRUE(Data().IsSound);
    EXPECT_TRUE(Data().IsVibrate);
}

TEST_F(RateUs, EveryAnswerClosesOnceAndOnlyFiveStarsOpensTheStorePage) {
    DialogRateUs* dialog = dialogs->DialogRateUs();
    ASSERT_NE(dialog, nullptr);
    struct Case {
        Button* button;
        std::string event;
        bool store;
    };
    // One dialog serves all three cases. Each pass shows it again, lets it open and empties both
    // recordings, so what is found afterwards belongs to that answer alone.
    for (const Case& c : {Case{dialog->Button14Stars.Get(), "rate_14_star", false},
                          Case{dialog->ButtonClose.Get(), "rate_close", false},
                          Case{dialog->Button5Stars.Get(), "rate_5_star", true}}) {
        SCOPED_TRACE(c.event);
        dialog->Show();
        Frames(25);
        calls->Calls.clear();
        opener.Clear();
        Tap(CentreOf(c.button));
        c.button->Press();  // a second press while it slides out is not a second answer
        // The whole list is compared, so a repeated event fails as well as a wrong one. For the
        // five-star case it must hold just analytics.LogEvent(rate_5_star).
        EXPECT_EQ(calls->With("analytics."), std::vector<std::string>{"analytics.LogEvent(" + c.event + ")"});
        EXPECT_TRUE(dialog->IsClosing());
        if (c.store) {
            ASSERT_EQ(opener.Requests().size(), 1u);
            EXPECT_EQ(opener.Requests()[0].Url, GameController::LinkGame());
            EXPECT_TRUE(opener.Requests()[0].Accepted);
        } else {
            EXPECT_TRUE(opener.Requests().empty());
        }
        // The dialog is still closing when the answer is checked; these frames let it finish
        // before it is expected to be inactive.
        Frames(16);
        EXPECT_FALSE(Active(dialog));
    }
}

TEST_F(RateUs, BackKeyIsTheCloseAnswer) {
    DialogRateUs* dialog = dialogs->DialogRateUs();
    dialog->Show();
    Frames(25);
    // Cleared once the dialog is open, so a rate_close found below can only come from the back
    // key.
    calls->Calls.clear();
    PressBack();
    EXPECT_TRUE(calls->Has("analytics.LogEvent(rate_close)"));
    EXPECT_TRUE(dialog->IsClosing());
    EXPECT_TRUE(opener.Requests().empty());
}

}  // namespace
}  // namespace qv::test

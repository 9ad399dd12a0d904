// The dialog base and registry: opening and closing animations and their times, the active count,
// front-most order, the banner requests, the toast, the back key and re-made instances.
#include "DialogTestSupport.h"

#include "engine/ui/Canvas.h"
#include "game/dialogs/Toast.h"

namespace qv::test {
namespace {

using DialogFramework = DialogApp;

// Drives the dialog registry and its dialogs frame by frame to pin down when a dialog counts as
// open, in front or closed. The fixture has already opened the app on the play stage. Each
// MakeProbe call adds a new inactive instance to the registry, Show starts its slide and fade, and
// Hide starts the closing slide, which ends by deactivating it. Several waits stop just before and
// just after an animation's end at 60 frames a second, so a change to a duration or to the frame
// step needs new counts.
TEST_F(DialogFramework, RegistryIsItsOwnCanvasAndStartsEmpty) {
    Canvas* canvas = dialogs->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->IsRootCanvas());
    EXPECT_EQ(canvas->SortingOrder(), DialogManager::SORTING_ORDER);
    EXPECT_EQ(dialogs->GetNumberActiveDialog(), 0);
    dialogs->HideAllDialog();
    EXPECT_EQ(dialogs->GetNumberActiveDialog(), 0);
    EXPECT_EQ(dialogs->FrontDialog(), nullptr);
    // A kind whose template is not there is simply not made.
    for (int k = 0; k < DialogManager::KIND_COUNT; ++k) {
        const auto kind = static_cast<DialogKind>(k);
        if (!Engine::Current().LoadPrefab(DialogManager::TemplatePath(kind))) {
            // GetDialog is asked here for kinds without a template alone; for the others it would
            // make an instance.
            EXPECT_EQ(dialogs->GetDialog(kind), nullptr) << k;
        }
    }
}

TEST_F(DialogFramework, OpensFromTheLeftAndClosesToTheRightInTheirTimes) {
    const size_t made = dialogs->ListDialogs.size();  // the menu's dialogs exist from its start
    ProbeDialog* probe = MakeProbe();
    ASSERT_NE(probe, nullptr);
    EXPECT_FALSE(Active(probe)) << "made inactive";
    EXPECT_EQ(dialogs->GetNumberActiveDialog(), 0);

    probe->Show();
    // Half the 720-wide canvas plus half the group: 360 + 200 = 560, the offset at which the
    // group's centre puts it just outside the edge.
    const float off = 720.f / 2 + GROUP_WIDTH / 2;
    EXPECT_TRUE(Active(probe));
    EXPECT_EQ(dialogs->GetNumberActiveDialog(), 1);
    // No frame has run since Show, so the starting position and the clear backdrop must be set
    // inside Show itself.
    EXPECT_FLOAT_EQ(GroupX(probe), -off);
    EXPECT_FLOAT_EQ(BlurAlpha(probe), 0.f);
    Frames(20);  // 0.33 s of 0.35
    EXPECT_EQ(probe->Completed, 0);
    EXPECT_GT(BlurAlpha(probe), 0.f);
    // 22 frames in all, about 0.37 s, just past the 0.35 s opening.
    Frames(2);
    EXPECT_EQ(probe->Completed, 1) << "when the opening fade ends";
    EXPECT_NEAR(GroupX(probe), 0.f, 1e-3f);
    EXPECT_NEAR(BlurAlpha(probe), BLUR_ALPHA, 1e-5f) << "the authored alpha";

    probe->Hide();
    EXPECT_TRUE(probe->IsClosing());
    Frames(14);  // 0.23 s of 0.25
    EXPECT_TRUE(Active(probe));
    EXPECT_EQ(dialogs->GetNumberActiveDialog(), 1) << "counted until the closing slide ends";
    EXPECT_GT(GroupX(probe), 0.f);
    // 16 frames in all, about 0.27 s, just past the 0.25 s closing slide.
    Frames(2);
    EXPECT_FALSE(Active(probe));
    EXPECT_EQ(dialogs->GetNumberActiveDialog(), 0);
    EXPECT_NEAR(GroupX(probe), off, 1e-3f);
    EXPECT_FLOAT_EQ(BlurAlpha(probe), 0.f);

    probe->Show();  // reopened: the same instance, faded from 0 to the authored alpha again
    Frames(22);
    EXPECT_EQ(probe->Completed, 2);
    // Closing left the backdrop at alpha 0, so the dialog must remember the authored value;
    // reading the current colour on reopening would fade from 0 to 0.
    EXPECT_NEAR(BlurAlpha(probe), BLUR_ALPHA, 1e-5f);
    EXPECT_EQ(dialogs->ListDialogs.size(), made + 1);
}

TEST_F(DialogFramework, LastOpenedIsInFrontAndClosingTheFrontLeavesTheOther) {
    ProbeDialog* a = MakeProbe();
    ProbeDialog* b = MakeProbe();
    a->Show();
    b->Show();
    EXPECT_GT(b->GetTransform()->SiblingIndex(), a->GetTransform()->SiblingIndex());
    EXPECT_EQ(dialogs->FrontDialog(), b);
    // Here a is still open, and Show must raise it above b all the same.
    a->Show();
    EXPECT_EQ(dialogs->FrontDialog(), a) << "opening again brings it to the front";
    Frames(25);
    a->Hide();
    // The front order drops a as soon as Hide is called, while the active count keeps it until its
    // slide ends.
    EXPECT_EQ(dialogs->FrontDialog(), b) << "a closing dialog is no longer the front one";
    Frames(20);
    EXPECT_EQ(dialogs->GetNumberActiveDialog(), 1);
    EXPECT_TRUE(Active(b));

    a->Show();
    // Both a, just reopened, and b, open all along, have to close here.
    dialogs->HideAllDialog();
    Frames(20);
    EXPECT_EQ(dialogs->GetNumberActiveDialog(), 0);
}

TEST_F(DialogFramework, OpeningDuringTheClosingSlideCancelsIt) {
    ProbeDialog* probe = MakeProbe();
    probe->Show();
    Frames(25);
    probe->Hide();
    // 0.1 s into the 0.25 s slide, so it is still running when Show comes.
    Frames(6);
    probe->Show();
    EXPECT_FALSE(probe->IsClosing());
    // Long enough for both the rest of the old slide and the whole new opening; a slide left
    // running would have deactivated the dialog by now.
    Frames(40);
    EXPECT_TRUE(Active(probe)) << "the cancelled slide never deactivates the reopened dialog";
    EXPECT_NEAR(GroupX(probe), 0.f, 1e-3f);
    // The interrupted closing does not shorten the reopening: it runs to its end and reports
    // completion a second time.
    EXPECT_EQ(probe->Completed, 2);
    probe->Hide();  // and hiding an inactive dialog later does nothing
    Frames(20);
    probe->Hide();
    Frames(1);
    EXPECT_FALSE(Active(probe));
}

TEST_F(DialogFramework, BannerIsAskedWhileDialogsAreOpenAndWithdrawnAfterTheLastInPlay) {
    ASSERT_NE(Play(), nullptr);
    ProbeDialog* a = MakeProbe();
    ProbeDialog* b = MakeProbe();
    // Drops the calls recorded while the app started, so the counts below belong to the two
    // probes.
    calls->Calls.clear();
    a->Show();
    b->Show();
    // Each Show asks for the banner, even with another dialog already open.
    EXPECT_EQ(calls->Count("ads.SetBannerShow(true)"), 2);
    Frames(25);
    b->Hide();
    Frames(20);
    EXPECT_EQ(calls->Count("ads.SetBannerShow(false)"), 0) << "another dialog is still open";
    a->Hide();
    Frames(20);
    EXPECT_EQ(calls->Count("ads.SetBannerShow(false)"), 1);

    Data().NoAds = true;
    a->Show();
    Frames(25);
    a->Hide();
    Frames(20);
    // The count runs on from the first half of the test, so 1 means that this closing added no
    // withdrawal.
    EXPECT_EQ(calls->Count("ads.SetBannerShow(false)"), 1) << "NoAds: closing never withdraws it";
}

TEST_F(DialogFramework, ClosingOnTheMainStageLeavesTheBannerAlone) {
    // SetUp has already opened the app on the play stage. It is shut down before the record is
    // replaced, and OpenApp then renews the dialogs pointer, which belonged to the old app.
    app.reset();
    StoreRecordNotFirstOpen();
    OpenApp();
    ASSERT_EQ(GameController::ScreenManager()->stateGame, StateGame::MAIN);
    ProbeDialog* probe = MakeProbe();
    calls->Calls.clear();
    probe->Show();
    Frames(25);
    probe->Hide();
    Frames(20);
    EXPECT_EQ(calls->Count("ads.SetBannerShow(true)"), 1);
    EXPECT_EQ(calls->Count("ads.SetBannerShow(false)"), 0);
}

TEST_F(DialogFramework, ToastShowsItsTextForOpenStayAndCloseWithoutTheBanner) {
    Toast* toast = dialogs->Toast();
    ASSERT_NE(toast, nullptr);
    calls->Calls.clear();
    toast->Show("Saved");
    EXPECT_EQ(toast->Text->GetText(), "Saved");
    EXPECT_EQ(calls->Count("ads.SetBannerShow(true)"), 0);
    // 0.35 + 0.5 + 0.25 s = 66 frames.
    Frames(64);
    // 64 frames are about 1.07 s of the 1.1 s total; four more pass its end. Until then the toast
    // counts as an active dialog like the others.
    EXPECT_TRUE(Active(toast));
    EXPECT_EQ(dialogs->GetNumberActiveDialog(), 1);
    Frames(4);
    EXPECT_FALSE(Active(toast));
    EXPECT_EQ(dialogs->GetNumberActiveDialog(), 0);
}

TEST_F(DialogFramework, BackKeyPressesTheFrontDialogsCloseActionOnly) {
    ProbeDialog* closable = MakeProbe(true);
    // Without its close button the probe's BackButton returns null, so the back key has nothing to
    // press.
    ProbeDialog* plain = MakeProbe(false);
    closable->Show();
    plain->Show();
    Frames(25);
    PressBack();
    // The key must not fall through to the closable dialog underneath.
    EXPECT_FALSE(closable->IsClosing()) << "the front dialog has no close action";
    EXPECT_FALSE(plain->IsClosing());
    plain->Hide();
    // Once plain has closed, closable is the front dialog and the next key reaches its button,
    // whose listener calls Hide.
    Frames(20);
    PressBack();
    EXPECT_TRUE(closable->IsClosing());
    Frames(20);
    EXPECT_EQ(dialogs->GetNumberActiveDialog(), 0);
    PressBack();  // nothing open: nothing happens
    EXPECT_EQ(dialogs->GetNumberActiveDialog(), 0);
}

TEST_F(DialogFramework, DestroyedInstanceIsMadeAfreshAndTheOldEntryStays) {
    const size_t made = dialogs->ListDialogs.size();  // the menu's dialogs exist from its start
    Toast* first = dialogs->Toast();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(dialogs->Toast(), first) << "reused while it exists";
    Destroy(first->GetGameObject());
    // The frame lets the destruction take effect before the registry is asked for the toast again.
    Frames(1);
    Toast* second = dialogs->Toast();
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(dialogs->ListDialogs.size(), made + 2);
    // The old entry is now an empty reference at its old index and the new toast is appended after
    // it, so code walking ListDialogs must expect null entries.
    EXPECT_FALSE(dialogs->ListDialogs[made]);
    EXPECT_EQ(dialogs->ListDialogs[made + 1].Get(), second);
}

}  // namespace
}  // namespace qv::test

/*
 * Stands between the platform and the engine as a switch with two states. While running, Filter
 * passes input through until a pause key or lost focus arrives during a run; while paused, it
 * watches the real input for a reason to resume and hands on a masked frame. It must be called
 * once per frame, because a pointer press is found by comparing with the previous call.
 */
#include "game/app/RunPause.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/app/CanvasFit.h"
#include "game/app/GameController.h"
#include "game/app/ScreenManager.h"
#include "game/content/UiKit.h"
#include "game/core/PlayController.h"
#include "game/dialogs/DialogManager.h"

namespace qv {
namespace {

bool Pressed(const InputFrame& in, Key key) { return in.keysDown[static_cast<int>(key)]; }

/// What the game gets while paused: the screen's size, focus and quit, nothing it could act on.
InputFrame Masked(const InputFrame& in) {
    // Fields not copied here keep their defaults, so a field added to InputFrame stays hidden from
    // a paused game until it is listed.
    InputFrame out;
    out.pointerPosition = in.pointerPosition;
    out.quit = in.quit;
    out.focusLost = in.focusLost;
    out.focusGained = in.focusGained;
    out.screenWidth = in.screenWidth;
    out.screenHeight = in.screenHeight;
    return out;
}

GameObject* BuildOverlay() {
    GameObject* root = GameObject::Create("PauseOverlay");
    CanvasFit::AddTo(*root)->SetSortingOrder(RunPause::SORTING_ORDER);
    Transform* t = root->GetTransform();
    ui::Flat(ui::Fill("Shade", t), Color{0.03f, 0.04f, 0.1f, 0.72f}, true);
    ui::Label(ui::Node("Title", t, {0.5f, 0.5f}, {0, 60}, {640, 140}), RunPause::TITLE, 110);
    ui::Label(ui::Node("Hint", t, {0.5f, 0.5f}, {0, -60}, {660, 60}), RunPause::HINT, 34);
    return root;
}

}  // namespace

bool RunPause::InRun() {
    const ScreenManager* screens = GameController::ScreenManager();
    const PlayController* play = screens ? screens->PlayController.Get() : nullptr;
    // START, PAUSE and GAMEOVER do not count as a run, so losing focus there does not bring up the
    // overlay.
    return play && (play->GameStatus == PLAYING || play->GameStatus == WAIT);
}

bool RunPause::DialogOpen() {
    const DialogManager* dialogs = GameController::DialogManager();
    return dialogs && dialogs->FrontDialog();
}

InputFrame RunPause::Filter(const InputFrame& input, Engine& engine) {
    // Only a new press counts. A finger already down when P pauses the run does not resume it; it
    // must lift and touch again.
    const bool pointerPressed = input.pointerHeld && !_rawHeld;
    _rawHeld = input.pointerHeld;
    // With a dialog in front Esc is no pause key, so an unpaused game still receives it; P works
    // either way.
    const bool pauseKey = Pressed(input, Key::P) || (Pressed(input, Key::Escape) && !DialogOpen());
    InputFrame out = input;
    if (!_paused) {
        if (InRun() && (input.focusLost || pauseKey)) {
            Enter(engine, input.focusLost);
            out = Masked(input);
        }
    } else {
        // Returning focus ends only a pause that lost focus began; one made by key waits for a key
        // or press.
        const bool resume = (_byFocus && input.focusGained) || pauseKey || Pressed(input, Key::Enter) ||
                            Pressed(input, Key::Space) || pointerPressed;
        if (resume) Leave(engine);
        out = Masked(input);
    }
    // If a click resumes and is held for two more frames, those frames report the pointer as up;
    // the first frame with it really up ends the masking.
    if (_maskPointer) {
        if (input.pointerHeld)
            out.pointerHeld = false;
        else
            _maskPointer = false;
    }
    return out;
}

void RunPause::Enter(Engine& engine, bool byFocus) {
    _paused = true;
    _byFocus = byFocus;
    if (!_overlay) _overlay = BuildOverlay();
    engine.SetPaused(true);
}

void RunPause::Leave(Engine& engine) {
    _paused = false;
    // Uses the platform's pointer state, which Filter stored earlier in the same call; after a
    // resume by key with no pointer down nothing is masked.
    _maskPointer = _rawHeld;
    engine.SetPaused(false);
    if (GameObject* overlay = _overlay.Get()) Destroy(overlay);
    _overlay = nullptr;
}

}  // namespace qv

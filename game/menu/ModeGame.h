#pragma once
// The mode selector on the main menu: one button over a masked strip of three cards (challenge, survival,
// locked survival). The menu shows it from the eighth level on and writes its two labels. Each click
// switches the play controller between the level mode and survival (from the tenth level on); before
// that a click shows the locked card for a second. The mode is not saved: every play stage starts in the
// level mode. Until the player first picks survival, the two arrows blink once survival is open.
#include "engine/tween/TweenHandle.h"
#include "game/app/BaseController.h"

namespace qv {

class Button;
class Image;
class PlayController;
class RectTransform;
class Text;

class ModeGame : public BaseController {
public:
    /// Card codes of SetModeGame; any other code shows the survival card.
    static constexpr int CARD_CHALLENGE = 1;
    static constexpr int CARD_LOCKED = 2;
    static constexpr int CARD_SURVIVAL = 3;
    /// Survival can be chosen from this CurrentLevel on (exclusive): the tenth level.
    static constexpr int SURVIVAL_AFTER_LEVEL = 8;
    /// Seconds of a card slide, of the locked preview and of one blink half-cycle; the blink's low opacity.
    static constexpr float SLIDE_TIME = 0.2f;
    static constexpr float LOCKED_TIME = 1.f;
    static constexpr float BLINK_TIME = 0.5f;
    static constexpr float BLINK_ALPHA = 0.1f;

    Ref<qv::PlayController> PlayController;
    Ref<qv::Button> Button;
    /// The challenge (level mode) card.
    Ref<RectTransform> GoChalenger;
    Ref<RectTransform> GoSurvival;
    Ref<RectTransform> GoSurvivalDisable;
    /// The visible window of the strip.
    Ref<RectTransform> RectMask;
    /// "Lv N" on the challenge card (written by the menu).
    Ref<Text> TextLevel;
    /// Best survival score on the survival card (written by the menu).
    Ref<Text> TextHighScore;
    /// The two blinking arrow marks.
    Ref<Image> NextMode, PreMode;

    /// Binds the button's click to the mode switch (once), just before the first frame.
    void Start() override;
    /// Starts the arrows' blink while survival is open and was never chosen, else stops it (arrows
    /// opaque white). The menu calls it at each opening.
    void CheckFocus();
    /// Slides the cards to show one (CARD_CHALLENGE, CARD_LOCKED, anything else: survival) and shows the
    /// menu's level or score group to match the play controller's mode.
    void SetModeGame(int type);
    /// The click of Button: level mode ↔ survival, or the locked preview while survival is closed.
    void ChangeMode();

private:
    /// Local x just outside the mask's window for a card: right (sign 1) or left (sign −1).
    float OutsideX(const RectTransform* card, float sign) const;
    /// Slides a card's local x to `x`; deactivates it at the end when `hideAtEnd`.
    TweenHandle Slide(RectTransform* card, float x, bool hideAtEnd);
    void ShowMenuGroups();

    bool _bound = false;
    SequenceHandle _sequence;
    TweenHandle _tweenCha, _tweenSur, _tweenDis;
    TweenHandle _tweenFade1, _tweenFade2;
};

}  // namespace qv

#pragma once
// The mode selector on the main menu: one button over a masked strip of three cards (challenge, survival,
// locked survival). The menu shows it from the eighth level on and writes its two labels.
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
};

}  // namespace qv

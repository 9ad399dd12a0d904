#pragma once
// One row of the daily-missions dialog: progress as a count and a slider, or the completed mark, and the
// collect button whose opacity (a canvas group on it) says whether it can be pressed.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace qv {

class Button;
class GameObject;
class Slider;
class Text;

class MissionItem : public Component {
public:
    /// Opacity of a collect button that cannot be pressed yet.
    static constexpr float NOT_READY_ALPHA = 0.6f;

    /// Collects the mission's reward; its canvas group's opacity is 1 exactly when it is ready.
    Ref<Button> ButtonCollect;
    /// Progress: the count, "/", the target.
    Ref<Text> TextValue;
    Ref<qv::Slider> Slider;
    /// Shown once the target is reached.
    Ref<GameObject> Complete;
    /// Always hidden.
    Ref<GameObject> GoDone;
    /// The target.
    int NeedValue = 1;

    /// Shows the row for counter `value`; the collect button is shown exactly when `isDone` is false.
    void SetValue(int value, bool isDone);
};

}  // namespace qv

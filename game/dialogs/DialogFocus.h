#pragma once
// Keys and a controller on dialogs: one button of the front dialog has the focus (at first its biggest,
// the main action); Left / Right (and Up / Down) move it in reading order, Space or Enter (a controller's A)
// press it. A soft glow marks the focused button once a key has been used, and goes when the pointer is.
#include "engine/core/Object.h"

#include <vector>

namespace qv {

class Button;
class GameObject;
class Popup;

class DialogFocus {
public:
    /// Follows the front dialog (null: none) and this frame's keys.
    void Update(Popup* front);
    /// The focused button, or null.
    Button* Focused() const { return _focused.Get(); }
    /// The dialog's buttons a key can reach, in reading order (top to bottom, then left to right).
    static std::vector<Button*> Reachable(Popup* dialog);

private:
    void Mark(bool shown);

    Ref<Popup> _dialog;
    Ref<Button> _focused;
    Ref<GameObject> _ring;
    bool _keysUsed = false;
};

}  // namespace qv

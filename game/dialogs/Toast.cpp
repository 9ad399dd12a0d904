/*
 * Gives a popup a message and uses a delayed call, started once the opening completes, to hide it
 * again.
 */
#include "game/dialogs/Toast.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

namespace qv {

void Toast::Show(const std::string& text) {
    Show();
    if (qv::Text* label = Text.Get()) label->SetText(text);
}

void Toast::OnShowComplete() {
    Popup::OnShowComplete();
    Ref<Toast> self(this);
    Tween::DelayedCall(TIME_STAY, [self] {
        if (Toast* t = self.Get()) t->Hide();
    }).SetTarget(this);
}

}  // namespace qv

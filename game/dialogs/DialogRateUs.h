#pragma once
// The rating request, opened once in the game's life after an early level: the five-star answer sends the
// player to the game's store page, the one-to-four-star answer and the close button only close the dialog.
// Every answer is reported to analytics.
#include "game/dialogs/Popup.h"

namespace qv {

class DialogRateUs : public Popup {
public:
    /// The one-to-four-star answer.
    Ref<qv::Button> Button14Stars;
    Ref<qv::Button> ButtonClose;
    /// The five-star answer: opens the store page.
    Ref<qv::Button> Button5Stars;

    Button* BackButton() const override { return ButtonClose.Get(); }

    /// Binds the three answers.
    void Awake() override;

private:
    void Answer14Stars();
    void AnswerClose();
    void Answer5Stars();
};

}  // namespace qv

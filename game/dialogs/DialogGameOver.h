#pragma once
// Ends a lost run: the result (percent of the level or survival score), the best result and the run's
// coins; continue goes back to the menu, the double-coins button asks for a rewarded video.
#include "game/dialogs/Popup.h"

namespace qv {

class Text;

class DialogGameOver : public Popup {
public:
    /// The run's result.
    Ref<qv::Text> TextScore;
    /// The best result.
    Ref<qv::Text> TextHightScore;
    /// The coins of the run (with the level-mode bonus).
    Ref<qv::Text> TextCoin;
    Ref<Button> ButtonContinue;
    /// Asks for a rewarded video that pays the run's coins once more.
    Ref<Button> ButtonX2Coin;

    /// Fills the results (raising the best ones) and opens the dialog.
    void Show() override;
    Button* BackButton() const override;

    /// Binds the two buttons.
    void Awake() override;

private:
    void Continue();
    void RequestDoubleCoins();
    void OnDoubleCoins();
};

}  // namespace qv

#pragma once
// Offers to continue a lost run: a 5 s countdown during which a rewarded video resumes the run with the
// cannon briefly protected; when the countdown runs out the run ends normally.
#include "game/dialogs/Popup.h"

namespace qv {

class Text;

class DialogSecondChance : public Popup {
public:
    /// Seconds of the countdown.
    static constexpr float COUNTDOWN = 5.f;

    /// The whole seconds left.
    Ref<qv::Text> TextTime;
    /// Asks for the rewarded video.
    Ref<Button> ButtonSecondChance;

    /// Opens the dialog and starts the countdown.
    void Show() override;
    /// The button's action: asks for a rewarded video; the countdown keeps running.
    void SecondChance();
    /// True once the countdown no longer runs (it ran out or the reward came).
    bool Ended() const { return _end; }
    /// Seconds left.
    float TimeLeft() const { return _time; }

    /// Binds the button.
    void Awake() override;
    /// Counts down while the dialog is active.
    void Update() override;

private:
    void OnReward();

    bool _end = true;
    /// The countdown ran out (the run was lost) since the last opening.
    bool _timedOut = false;
    float _time = 0;
};

}  // namespace qv

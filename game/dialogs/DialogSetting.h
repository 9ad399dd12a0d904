#pragma once
// The settings dialog: three switches (music, sound effects, vibration), each a button with a cross over
// it that shows while the setting is off. A switch writes the saved record at once; the audio service
// reads the flags whenever it acts, and the record reaches storage at the next save point.
#include "game/dialogs/Popup.h"

namespace qv {

class DialogSetting : public Popup {
public:
    Ref<qv::Button> ButtonClose;
    Ref<qv::Button> ButtonVibrate;
    Ref<qv::Button> ButtonMusic;
    Ref<qv::Button> ButtonSound;
    /// The crosses over the switches; each is shown exactly while its setting is off.
    Ref<Image> ImageXVibrate;
    Ref<Image> ImageXMusic;
    Ref<Image> ImageXSound;

    /// Opens the dialog with the crosses taken from the saved flags.
    void Show() override;
    Button* BackButton() const override { return ButtonClose.Get(); }

    /// Flips IsMusic exactly as the music switch does and refreshes the open settings dialog's cross.
    /// The music key (M) calls it; main thread, while an app is running.
    static void SwitchMusic();
    /// Switches the music when the M key went down this frame; the dialog manager calls it every frame.
    static void CheckMusicKey();

    /// Binds the close button and the three switches.
    void Awake() override;

private:
    void ShowCrosses();
    void FlipVibrate();
    void FlipMusic();
    void FlipSound();
};

}  // namespace qv

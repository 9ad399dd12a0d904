#include "game/dialogs/DialogSetting.h"

#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "game/app/AudioController.h"
#include "game/app/DATA_RESOURCES.h"
#include "game/app/ScreenManager.h"
#include "game/core/PlayController.h"
#include "engine/ui/Image.h"
#include "game/app/GameController.h"
#include "game/core/Preference.h"
#include "game/dialogs/ClickBinding.h"
#include "game/dialogs/DialogManager.h"

namespace qv {
namespace {
void ShowCross(const Ref<Image>& cross, bool settingOn) {
    if (Image* image = cross.Get()) image->GetGameObject()->SetActive(!settingOn);
}
DataGame& Record() { return Preference::Instance().DataGame; }
}  // namespace

void DialogSetting::Awake() {
    Popup::Awake();
    BindClick(ButtonClose.Get(), static_cast<Popup*>(this), &Popup::Hide);
    BindClick(ButtonVibrate.Get(), this, &DialogSetting::FlipVibrate);
    BindClick(ButtonMusic.Get(), this, &DialogSetting::FlipMusic);
    BindClick(ButtonSound.Get(), this, &DialogSetting::FlipSound);
}

void DialogSetting::Show() {
    Popup::Show();
    ShowCrosses();
}

// Always from the record, never from the crosses' last state: a flag may have changed while the dialog
// was closed (the music key).
void DialogSetting::ShowCrosses() {
    const DataGame& data = Record();
    ShowCross(ImageXVibrate, data.IsVibrate);
    ShowCross(ImageXMusic, data.IsMusic);
    ShowCross(ImageXSound, data.IsSound);
}

void DialogSetting::FlipVibrate() {
    DataGame& data = Record();
    data.IsVibrate = !data.IsVibrate;
    ShowCross(ImageXVibrate, data.IsVibrate);
}

void DialogSetting::FlipMusic() {
    DataGame& data = Record();
    data.IsMusic = !data.IsMusic;
    ShowCross(ImageXMusic, data.IsMusic);
}

void DialogSetting::FlipSound() {
    DataGame& data = Record();
    data.IsSound = !data.IsSound;
    ShowCross(ImageXSound, data.IsSound);
}

void DialogSetting::SwitchMusic() {
    qv::DialogManager* dialogs = GameController::DialogManager();
    qv::DialogSetting* dialog = dialogs ? dialogs->DialogSetting() : nullptr;
    if (dialog) {
        dialog->FlipMusic();
        return;
    }
    DataGame& data = Record();
    data.IsMusic = !data.IsMusic;
}

void DialogSetting::CheckMusicKey() {
    if (!Input::KeyDown(Key::M)) return;
    SwitchMusic();
    // A key press is expected to be heard at once, unlike the switch, which takes effect at the next run:
    // off fades the playing track out, on starts one if a run is being played.
    AudioController* audio = GameController::AudioController();
    if (!audio) return;
    const auto& tracks = DATA_RESOURCES::AUDIO::BACKGROUND;
    if (!Record().IsMusic) {
        for (const char* track : tracks) audio->StopBackgroundMusic(track);
        return;
    }
    ScreenManager* screens = GameController::ScreenManager();
    PlayController* play = screens ? screens->PlayController.Get() : nullptr;
    if (play && play->GameStatus == PLAYING)
        audio->PlayLoop(tracks[static_cast<size_t>(Random::Range(0, static_cast<int>(tracks.size())))]);
}

}  // namespace qv

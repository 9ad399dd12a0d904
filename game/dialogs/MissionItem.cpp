/*
 * Turns a mission counter into the state of one row: a counter below the target shows progress,
 * one at or above it shows the completed mark, and the collect button's look follows the same
 * test.
 */
#include "game/dialogs/MissionItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <string>

namespace qv {
namespace {
constexpr Color READY{1, 1, 1, 1};
constexpr Color NOT_READY{0.5f, 0.5f, 0.5f, 1};

void SetActive(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

// Readiness and isDone are independent: isDone hides just the button. For value 3 and NeedValue 5
// the text is "3/5", the slider 0.6 and the button grey.
void MissionItem::SetValue(int value, bool isDone) {
    if (GameObject* done = GoDone.Get()) done->SetActive(false);
    Button* button = ButtonCollect.Get();
    if (button) button->GetGameObject()->SetActive(!isDone);
    const bool ready = value >= NeedValue;
    SetActive(Slider.Get() ? Slider->GetGameObject() : nullptr, !ready);
    SetActive(Complete.Get(), ready);
    if (button) {
        if (CanvasGroup* group = button->GetComponent<CanvasGroup>())
            group->SetAlpha(ready ? 1.f : NOT_READY_ALPHA);
        if (Image* image = button->GetComponent<Image>()) image->SetColor(ready ? READY : NOT_READY);
    }
    // A ready row keeps its last count and slider value, as its slider is hidden.
    if (ready) return;
    if (Text* text = TextValue.Get()) text->SetText(std::to_string(value) + "/" + std::to_string(NeedValue));
    if (qv::Slider* slider = Slider.Get())
        slider->SetValueWithoutNotify(
            NeedValue > 0 ? static_cast<float>(value) / static_cast<float>(NeedValue) : 1.f);
}

}  // namespace qv

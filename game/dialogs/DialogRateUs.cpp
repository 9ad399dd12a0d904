#include "game/dialogs/DialogRateUs.h"

#include "engine/platform/UrlOpener.h"
#include "game/app/AnalyticsController.h"
#include "game/app/GameController.h"
#include "game/dialogs/ClickBinding.h"

#include <string>

namespace qv {
namespace {
void Log(const std::string& eventName) {
    if (AnalyticsController* analytics = GameController::AnalyticsController())
        analytics->LogEvent(eventName);
}
}  // namespace

void DialogRateUs::Awake() {
    Popup::Awake();
    BindClick(Button14Stars.Get(), this, &DialogRateUs::Answer14Stars);
    BindClick(ButtonClose.Get(), this, &DialogRateUs::AnswerClose);
    BindClick(Button5Stars.Get(), this, &DialogRateUs::Answer5Stars);
}

// A press while the dialog slides out is not a second answer: it would report twice and open the store
// page twice.
void DialogRateUs::Answer14Stars() {
    if (IsClosing()) return;
    Log("rate_14_star");
    Hide();
}

void DialogRateUs::AnswerClose() {
    if (IsClosing()) return;
    Log("rate_close");
    Hide();
}

void DialogRateUs::Answer5Stars() {
    if (IsClosing()) return;
    Hide();
    Log("rate_5_star");
    UrlOpener::Current().Open(GameController::LinkGame());
}

}  // namespace qv

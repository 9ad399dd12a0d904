/*
 * Publishes the app-wide services through AppContext and saves the record when the app leaves or
 * returns. Awake finds the services among this object's children and stores references to them;
 * the static accessors only read those references, so they return null until Awake has run.
 * Pausing and quitting share one save path that also stamps the time of leaving.
 */
#include "game/app/GameController.h"

#include "engine/core/Input.h"
#include "engine/platform/Clock.h"
#include "game/app/AdsController.h"
#include "game/app/AnalyticsController.h"
#include "game/app/AppContext.h"
#include "game/app/AudioController.h"
#include "game/app/PlayServiceController.h"
#include "game/app/ScreenManager.h"
#include "game/core/Preference.h"
#include "game/dialogs/DialogManager.h"

namespace qv {
namespace {
template <class T>
T* Published(Ref<T> AppContext::*field) {
    // With no context there is nothing published, so the accessors can be called at any time and
    // answer null.
    AppContext* ctx = AppContext::GetIfAny();
    return ctx ? (ctx->*field).Get() : nullptr;
}

/// The first T below (not on) the app controller's object, inactive objects included.
template <class T>
T* InChildren(GameObject* self) {
    // Children are tried in order and each is searched with its descendants, so with two services
    // of one type the first child's wins.
    for (Transform* c : self->GetTransform()->Children())
        if (T* t = c->GetGameObject()->GetComponentInChildren<T>(true)) return t;
    return nullptr;
}

/// Stamps the moment the app leaves (for idle earnings) and writes the record.
void SaveLeaving() {
    // The stamp comes before the save; the other way round the file would keep the previous
    // leaving time.
    Preference::Instance().DataGame.LastOnlineTime = Clock::Current().NowTicks();
    Preference::Instance().SaveData();
}
}  // namespace

qv::DialogManager* GameController::DialogManager() { return Published(&AppContext::DialogManager); }
qv::ScreenManager* GameController::ScreenManager() { return Published(&AppContext::ScreenManager); }
qv::AudioController* GameController::AudioController() { return Published(&AppContext::AudioController); }
qv::AdsController* GameController::AdsController() { return Published(&AppContext::AdsController); }
qv::AnalyticsController* GameController::AnalyticsController() {
    return Published(&AppContext::AnalyticsController);
}
qv::PlayServiceController* GameController::PlayServiceController() {
    return Published(&AppContext::PlayServiceController);
}

std::string GameController::LinkGame() { return QV_STORE_URL; }

void GameController::Awake() {
    Application::SetTargetFrameRate(TARGET_FRAME_RATE);
    // Design units per screen pixel: a 1920 pixel high screen gives 1280 / 1920, about 0.67. It is
    // computed once here, so a later resize does not change it.
    CanvasScale = SCREEN_GRAPHIC_HEIGHT / static_cast<float>(Screen::height());
    // Services are looked up among the children only (inactive ones included), in this order.
    AppContext& ctx = AppContext::Get();
    // Publishing itself first lets BaseController::GameController() return this object without a
    // search.
    ctx.GameController = this;
    GameObject* self = GetGameObject();
    ctx.DialogManager = InChildren<qv::DialogManager>(self);
    ctx.ScreenManager = InChildren<qv::ScreenManager>(self);
    ctx.AudioController = InChildren<qv::AudioController>(self);
    ctx.AdsController = InChildren<qv::AdsController>(self);
    ctx.AnalyticsController = InChildren<qv::AnalyticsController>(self);
    ctx.PlayServiceController = InChildren<qv::PlayServiceController>(self);
}

void GameController::Start() {
    // This override replaces the base Start, so without the call CurrentParrent would stay unset.
    BaseController::Start();
    Screen::SetNeverSleep(true);
    DontDestroyOnLoad(GetGameObject());
}

void GameController::OnApplicationPause(bool paused) {
    // Only leaving moves the stamp. Paused at tick 100 and resumed at 400, the record still says
    // 100, so the time away can be worked out after the return.
    if (paused)
        SaveLeaving();
    else
        Preference::Instance().SaveData();
}

// A quit that follows a pause stamps again, so the later moment counts.
void GameController::OnApplicationQuit() { SaveLeaving(); }

}  // namespace qv

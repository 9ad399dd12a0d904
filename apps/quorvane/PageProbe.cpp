#ifdef __EMSCRIPTEN__
// What the page's tests need to see of the game beyond its state line: where the cannon, the start
// prompt and the front dialog's button are on screen, and whether the cannon fires.
#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/app/GameController.h"
#include "game/app/ScreenManager.h"
#include "game/core/PlayController.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/Popup.h"
#include "game/menu/MenuUI.h"
#include "game/weapons/Canon.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>

namespace {

using namespace qv;

// Screen pixels from the top-left of the game's viewport, as "[x,y]", or null.
std::string Point(bool known, Vec2 p) {
    if (!known) return "null";
    char buf[64];
    std::snprintf(buf, sizeof buf, "[%.1f,%.1f]", p.x, static_cast<float>(Screen::height()) - p.y);
    return buf;
}

std::string Centre(Component* c) {
    RectTransform* rt = c ? c->GetGameObject()->GetComponent<RectTransform>() : nullptr;
    return rt ? Point(true, rt->WorldRect().Center()) : "null";
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* qv_web_probe() {
    static std::string out;
    ScreenManager* screens = GameController::ScreenManager();
    PlayController* pc = screens ? screens->PlayController.Get() : nullptr;
    Canon* canon = pc ? pc->Canon.Get() : nullptr;
    Camera* cam = Camera::Main();
    Vec2 cannon{};
    if (canon && cam) {
        Vec3 p = canon->GetTransform()->Position();
        cannon = cam->WorldToScreenPoint({p.x, p.y});
    }
    Popup* front = nullptr;
    if (DialogManager* dialogs = GameController::DialogManager()) front = dialogs->FrontDialog();
    MenuUI* menu = pc ? pc->MenuUI.Get() : nullptr;
    out = "{\"screen\":[" + std::to_string(Screen::width()) + "," + std::to_string(Screen::height()) +
          "],\"cannon\":" + Point(canon && cam, cannon) +
          ",\"shooting\":" + (canon && canon->Shooting() ? "true" : "false") +
          ",\"start\":" + (menu && menu->StartArea ? Centre(menu->StartArea.Get()) : std::string("null")) +
          ",\"dialog\":" + (front ? "true" : "false") +
          ",\"dialogButton\":" + (front ? Centre(front->BackButton()) : std::string("null")) + "}";
    return out.c_str();
}
#endif

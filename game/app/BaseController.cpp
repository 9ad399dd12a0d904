#include "game/app/BaseController.h"

#include "game/app/AppContext.h"
#include "game/app/GameController.h"

namespace qv {

qv::GameController* BaseController::GameController() {
    AppContext& ctx = AppContext::Get();
    if (auto* gc = ctx.GameController.Get()) return gc;
    ctx.GameController = Engine::Current().FindObjectOfType<qv::GameController>(true);
    return ctx.GameController.Get();
}

void BaseController::Start() { CurrentParrent = GetTransform()->Parent(); }

void BaseController::ResetParrent() {
    if (Transform* parent = CurrentParrent.Get()) GetTransform()->SetParent(parent, true);
}

GameObject* BaseController::InstantiatePrefab(const std::string& resources) {
    return Instantiate(Engine::Current().LoadPrefab(resources));
}

}  // namespace qv

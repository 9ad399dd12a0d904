/*
 * Looks the context up in the current engine on each call, keeping no static pointer; only Get
 * adds a missing one.
 */
#include "game/app/AppContext.h"

namespace qv {

AppContext& AppContext::Get() {
    Engine& engine = Engine::Current();
    if (AppContext* c = engine.GetSystem<AppContext>()) return *c;
    return *engine.AddSystem(std::make_unique<AppContext>());
}

AppContext* AppContext::GetIfAny() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->GetSystem<AppContext>() : nullptr;
}

}  // namespace qv

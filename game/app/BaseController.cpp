/*
 * Shared helpers for objects built on this base, with the shorter overloads handing over to the
 * longest one so image setup and counting are each written once. The app controller found by a
 * search is kept in AppContext, so every derived object shares one cached reference. Start must
 * run before ResetParrent has a parent to restore, unless CurrentParrent was set by hand.
 */
#include "game/app/BaseController.h"

#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/AppContext.h"
#include "game/app/GameController.h"

#include <charconv>
#include <memory>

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

Image* BaseController::CreateImage(const Sprite* sprite, Transform* parent) {
    GameObject* go = GameObject::Create("Image", parent);
    RectTransform::Of(go);
    Image* image = go->AddComponent<Image>();
    image->SetSprite(sprite);
    image->SetNativeSize();
    go->GetTransform()->SetLocalScale({1, 1, 1});
    return image;
}

Image* BaseController::CreateImage(const std::string& resource, Transform* parent) {
    return CreateImage(Sprites::Load(resource), parent);
}

void BaseController::TweenNumber(int to, Text* text) {
    if (!text) return;
    const std::string& shown = text->GetText();
    int from = 0;
    // Parsing stops at the first character that is not part of an integer: "250" starts the count
    // at 250, "1,234" at 1. Text with no leading number leaves the 0 set above.
    std::from_chars(shown.data(), shown.data() + shown.size(), from);
    TweenNumber(from, to, text);
}

void BaseController::TweenNumber(int from, int to, Text* text) { TweenNumber(from, to, text, 0.5f); }

void BaseController::TweenNumber(int from, int to, Text* text, float time) {
    if (!text) return;
    // The running value lives on the heap because both callbacks are used long after this call has
    // returned.
    auto value = std::make_shared<int>(from);
    Tween::To(
        text, [value] { return *value; },
        [value, text](int v) {
            *value = v;
            text->SetText(std::to_string(v));
        },
        to, time)
        .SetEase(Ease::Linear);
}

}  // namespace qv

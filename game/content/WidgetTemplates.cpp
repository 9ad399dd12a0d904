#include "game/content/WidgetTemplates.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/app/DATA_RESOURCES.h"
#include "game/menu/EffectButton.h"

#include <string>

namespace qv {
namespace {

/// A ripple: a white ring centred on the button it is attached to, never a pointer target (a press on
/// a ripple must reach the button under it).
void BuildRipple(GameObject& root, const std::string& sprite, ImageType type) {
    RectTransform* rect = RectTransform::Of(&root);
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition({0, 0});
    Image* image = root.AddComponent<Image>();
    image->SetSprite(sprite);
    image->SetType(type);
    image->SetRaycastTarget(false);
    image->SetColor({1, 1, 1, 0});
    root.AddComponent<EffectButton>()->Image = image;
}

/// A snowflake: the baked flake at its native size, centred on its position, never a pointer target.
void BuildSnowflake(GameObject& root) {
    RectTransform* rect = RectTransform::Of(&root);
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    Image* image = root.AddComponent<Image>();
    image->SetSprite("Images/Effect/snowflake");
    image->SetRaycastTarget(false);
    image->SetNativeSize();
}

}  // namespace

void RegisterWidgetTemplates() {
    using P = DATA_RESOURCES::PREFAB;
    Engine& engine = Engine::Current();
    engine.RegisterPrefab(P::CIRCLE_BUTTON_EFFECT, "CircleButtonEff", [](GameObject& root) {
        BuildRipple(root, "Images/UI/ripple_circle", ImageType::Simple);
    });
    engine.RegisterPrefab(P::REC_BUTTON_EFFECT, "RecButtonEff", [](GameObject& root) {
        BuildRipple(root, "Images/UI/ripple_rect", ImageType::Sliced);
    });
    engine.RegisterPrefab(SNOWFLAKE_PREFAB, "Snowflake", BuildSnowflake);
}

}  // namespace qv

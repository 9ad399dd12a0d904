/*
 * Registers a builder for each backdrop id, which makes an unscaled root with a picture child
 * enlarged until it covers the camera's view plus a margin. Winter ids also get a canvas whose
 * stretched area is handed to the snowfall component. The id alone selects the picture path, the
 * prefab path and whether there is snow.
 */
#include "game/content/Backdrops.h"

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/content/WidgetTemplates.h"
#include "game/effects/SnowBackground.h"

#include <algorithm>

namespace qv {

std::string BackdropPrefabPath(int id) { return "Prefabs/Background/Background_" + std::to_string(id); }

std::string BackdropSpritePath(int id) { return "Images/Background/bg_" + std::to_string(id); }

float BackdropCoverScale(float w, float h) {
    // A picture without size keeps scale 1 instead of dividing by zero.
    if (w <= 0 || h <= 0) return 1.f;
    const float m = 2.f * BackdropTuning::EDGE_MARGIN;
    // The larger ratio wins, so both directions are covered, the proportions stay and the surplus
    // hangs over the edges. A 7.2 × 12.8 picture needs 10.2 / 7.2 = 1.42 across and 13.4 / 12.8 =
    // 1.05 upwards, so it gets 1.42.
    return std::max((BackdropTuning::VIEW_WIDTH + m) / w, (BackdropTuning::VIEW_HEIGHT + m) / h);
}

namespace {

void BuildBackdrop(GameObject& root, int id) {
    // The picture sits on a child so that the root stays unscaled for whatever the backdrop carries.
    GameObject* picture = GameObject::Create("Picture", root.GetTransform());
    auto* renderer = picture->AddComponent<SpriteRenderer>();
    renderer->SetSprite(BackdropSpritePath(id));
    renderer->SetSortingOrder(BackdropTuning::SORTING_ORDER);
    // Without a loaded sprite there is no size to measure, and the child keeps its initial scale.
    if (const Sprite* sprite = renderer->GetSprite()) {
        const Vec2 size = sprite->Size();
        const float s = BackdropCoverScale(size.x, size.y);
        picture->GetTransform()->SetLocalScale({s, s, 1});
    }
    if (HasSnow(id)) {
        GameObject* snow = GameObject::Create("Snow", root.GetTransform());
        auto* canvas = snow->AddComponent<Canvas>();
        canvas->SetSortingOrder(BackdropTuning::SNOW_SORTING_ORDER);
        canvas->SetTakesPointer(false);  // the flakes are never touched
        GameObject* area = GameObject::Create("Area", snow->GetTransform());
        RectTransform::Of(area)->Stretch();
        auto* snowfall = snow->AddComponent<SnowBackground>();
        snowfall->ImageSnow = Engine::Current().LoadPrefab(SNOWFLAKE_PREFAB);
        snowfall->Area = RectTransform::Of(area);
    }
}

}  // namespace

void RegisterBackdropTemplates() {
    Engine& engine = Engine::Current();
    // The lambda captures id by value, so each builder keeps its own number once the loop has
    // moved on.
    for (int id = 0; id < BackdropTuning::BACKDROP_COUNT; ++id)
        engine.RegisterPrefab(BackdropPrefabPath(id), "Background_" + std::to_string(id),
                              [id](GameObject& root) { BuildBackdrop(root, id); });
}

}  // namespace qv

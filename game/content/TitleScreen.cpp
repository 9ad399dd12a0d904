#include "game/content/TitleScreen.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/app/CanvasFit.h"
#include "game/content/UiKit.h"

namespace qv {
namespace {

/// The backdrop picture's size in design units (1024 × 1280 px at one pixel a unit), as wide as the play
/// scene's backdrops.
constexpr Vec2 BACKDROP_SIZE{1024, 1280};
/// The backdrop's canvas is drawn under the title's.
constexpr int BACKDROP_CANVAS_ORDER = -1;

}  // namespace

Transform* BuildTitleScreen() {
    // The backdrop has a canvas of its own that stays 1280 units tall, like the play camera's view: the
    // picture keeps its shape at every aspect and matches the play scene's backdrop that follows it.
    GameObject* backdropCanvas = GameObject::Create("BackdropCanvas");
    backdropCanvas->AddComponent<Canvas>()->SetSortingOrder(BACKDROP_CANVAS_ORDER);
    RectTransform* backdrop = ui::Fill("Backdrop", backdropCanvas->GetTransform());
    ui::Flat(backdrop, Color::Bytes(24, 28, 52));
    ui::Picture(ui::Node("Picture", backdrop->GetTransform(), {0.5f, 0.5f}, {0, 0}, BACKDROP_SIZE),
                TITLE_BACKDROP, Color::White(), false)
        ->SetPreserveAspect(false);

    GameObject* canvasObject = GameObject::Create("Canvas");
    CanvasFit::AddTo(*canvasObject);
    Transform* canvas = canvasObject->GetTransform();
    ui::Picture(ui::Node("Logo", canvas, {0.5f, 0.5f}, {0, 300}, {580, 190}), TITLE_LOGO, Color::White(),
                false);
    return canvas;
}

}  // namespace qv

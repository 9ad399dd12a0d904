#include "game/content/TitleScreen.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/app/CanvasFit.h"
#include "game/content/UiKit.h"

namespace qv {

Transform* BuildTitleScreen() {
    GameObject* canvasObject = GameObject::Create("Canvas");
    CanvasFit::AddTo(*canvasObject);
    Transform* canvas = canvasObject->GetTransform();
    RectTransform* backdrop = ui::Fill("Backdrop", canvas);
    ui::Flat(backdrop, Color::Bytes(24, 28, 52));
    // The backdrop fills the screen whatever its aspect; a child so the flat colour stays under it.
    ui::Picture(ui::Fill("Picture", backdrop->GetTransform()), TITLE_BACKDROP, Color::White(), false)
        ->SetPreserveAspect(false);
    ui::Picture(ui::Node("Logo", canvas, {0.5f, 0.5f}, {0, 300}, {580, 190}), TITLE_LOGO, Color::White(),
                false);
    return canvas;
}

}  // namespace qv

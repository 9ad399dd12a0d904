#pragma once
// The eight backdrop templates "Prefabs/Background/Background_0" … "_7": the baked picture sized to cover
// the camera's view at every portrait aspect the game supports, behind everything on the field.
#include <string>

namespace qv {

struct BackdropTuning {
    /// Number of backdrop templates (ids 0..7).
    static constexpr int BACKDROP_COUNT = 8;
    /// Sorting order of the backdrop picture: behind every other world sprite.
    static constexpr int SORTING_ORDER = -1000;
    /// World size the picture must cover: the camera's full height (2 × 6.4) at the widest aspect, 3:4.
    static constexpr float VIEW_HEIGHT = 12.8f;
    static constexpr float VIEW_WIDTH = VIEW_HEIGHT * 3.f / 4.f;
    /// Extra world units kept beyond each edge of the view, so a camera shake never shows the clear colour.
    static constexpr float EDGE_MARGIN = 0.3f;
    /// Sorting order of the snow layer of the winter backdrops: under the game's own canvas.
    static constexpr int SNOW_SORTING_ORDER = -1;
};

/// Resource path of backdrop template `id`.
std::string BackdropPrefabPath(int id);
/// Resource path of the picture of backdrop `id`.
std::string BackdropSpritePath(int id);
/// True for the winter backdrops (6, 7), whose templates carry a snow layer: a canvas child "Snow" with a
/// full-screen rectangle "Area" for the snowfall to fill.
constexpr bool HasSnow(int id) { return id == 6 || id == 7; }
/// Uniform scale at which a picture of w × h world units covers the view with its margins.
float BackdropCoverScale(float w, float h);

/// Registers the eight backdrop templates with the current engine.
void RegisterBackdropTemplates();

}  // namespace qv

#pragma once
// A floating damage number that rises from a boss's hit zone and vanishes.
#include "game/app/BaseController.h"

namespace qv {

class TextRenderer;

class TextBlood : public BaseController {
public:
    /// The world text that shows the number (template).
    Ref<TextRenderer> Label;

    /// Shows value near a world point, rising 1.8 units in 0.4–0.6 s, then removed; the text's scale is
    /// multiplied by scale.
    void StartEffect(int value, Vec3 position, float scale);
};

}  // namespace qv

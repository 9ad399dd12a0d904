#pragma once
// The floating "$" amount shown where the cannon picks up a coin: wobbles, blinks red and white, rises and
// goes.
#include "engine/core/Engine.h"

namespace qv {

class TextRenderer;

class TextCoin : public Behaviour {
public:
    /// The world-space text (template).
    Ref<TextRenderer> Label;
    /// Shows "$value" next to a world point, wobbling ±size sideways, rising 8 × size over 1.5–2 s, then
    /// destroys itself; the local scale is multiplied by `scale`.
    void StartEffect(int value, Vec3 position, float size, float scale);
    /// Whether the text is red now.
    bool Red() const { return _red; }

private:
    void Toggle();
    bool _red = false;
};

}  // namespace qv

#pragma once
// Clips the children of its object to its rectangle (drawing and pointer hits).
#include "engine/core/Component.h"

namespace qv {

/// The clip is the axis-aligned screen rectangle around this object's rectangle, intersected with any
/// mask above it. The object's own graphics are not clipped by it.
class RectMask : public Component {
public:
    uint8_t Roles() const override { return ROLE_MASK; }
};

}  // namespace qv

#pragma once
// Keeps the play field, its walls, the cannon's reach and the camera in agreement at every window shape.
// During a run (any status but START) the screen is held to the field's aspect, so a resized or
// full-screened window only gains bars: balls, walls and the cannon keep the places they were built for.
// Between runs the field follows the window: its extents, walls and the cannon's scale are worked out
// again for the new shape, with no ball on the field to be cut off.
#include "engine/core/Component.h"

namespace qv {

class FieldFit : public Behaviour {
public:
    /// Runs after the frame's status changes, before anything is drawn.
    void LateUpdate() override;
    void OnDestroy() override;

    /// The field's shape, half-width over half-height.
    static float FieldShape(float horzExtent, float vertExtent);

private:
    void Refit();
};

}  // namespace qv

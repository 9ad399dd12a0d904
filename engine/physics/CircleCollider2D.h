#pragma once
// A circle collider.
#include "engine/physics/Collider2D.h"

namespace qv {

/// Circle of Radius around Offset in the object's local units; its world radius is the radius times the
/// larger of the object's world x and y scales.
class CircleCollider2D : public Collider2D {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    /// Radius in world units at the current scale.
    float WorldRadius() const;
    Rect Bounds() const override;

protected:
    Geometry ComputeGeometry(const Affine2& toBody, float angleInBody, Vec3 scale) const override;

private:
    float _radius = 0.5f;
};

}  // namespace qv

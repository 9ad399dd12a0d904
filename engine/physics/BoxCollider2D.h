#pragma once
// A box collider.
#include "engine/physics/Collider2D.h"

namespace qv {

/// Rectangle of Size centred on Offset in the object's local units, turned with the object.
class BoxCollider2D : public Collider2D {
public:
    /// Width and height in local units (before the object's scale).
    Vec2 Size() const { return _size; }
    void SetSize(Vec2 size);
    Rect Bounds() const override;

protected:
    Geometry ComputeGeometry(const Affine2& toBody, float angleInBody, Vec3 scale) const override;

private:
    Vec2 _size{1, 1};
};

}  // namespace qv

#include "game/content/FieldBuilder.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/content/BallTemplates.h"
#include "game/content/Layers.h"
#include "game/core/FieldFit.h"
#include "game/core/FrameGame.h"

namespace qv {
namespace {

BoxCollider2D* AddBox(Transform* parent, const char* name, int layer, Vec3 position, Vec2 size,
                      PhysicsMaterial2D material) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetLayer(layer);
    go->GetTransform()->SetLocalPosition(position);
    auto* box = go->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    box->SetSharedMaterial(material);
    return box;
}

}  // namespace

FrameGame* BuildPlayField(Transform* parent) {
    // Walls throw balls back at the speed they came (bounciness mixes as the larger of the two sides), while
    // the ground keeps its own zero: the bounce kick alone decides how high a ball goes.
    const PhysicsMaterial2D kWall{.Friction = 0, .Bounciness = FieldTuning::WALL_BOUNCINESS};
    GameObject* root = GameObject::Create("FrameGame", parent);
    Transform* t = root->GetTransform();
    // The ground's top face is the line the backdrops draw their ground at; its box reaches the screen's
    // bottom edge. Widths and heights follow the screen in InitFrame.
    const float groundY = FieldTuning::GROUND_TOP - FieldTuning::GROUND_HEIGHT * 0.5f;
    BoxCollider2D* ground =
        AddBox(t, "Ground", Layers::GROUND, {0, groundY, 0}, {7.2f, FieldTuning::GROUND_HEIGHT},
               {.Friction = FieldTuning::GROUND_FRICTION, .Bounciness = 0});
    ground->GetGameObject()->SetTag(Tags::GROUND);
    BoxCollider2D* left =
        AddBox(t, "LeftFrame", Layers::WALL, {-4.1f, 0, 0}, {FieldTuning::WALL_WIDTH, 12.8f}, kWall);
    BoxCollider2D* right =
        AddBox(t, "RightFrame", Layers::WALL, {4.1f, 0, 0}, {FieldTuning::WALL_WIDTH, 12.8f}, kWall);

    auto* field = root->AddComponent<FrameGame>();
    field->Ground = ground;
    field->LeftFrame = left;
    field->RightFrame = right;
    field->ComputeExtents();
    field->InitFrame();
    root->AddComponent<FieldFit>();
    return field;
}

}  // namespace qv

#include "game/content/BallTemplates.h"

#include "engine/core/Engine.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "game/app/DATA_RESOURCES.h"
#include "game/content/Layers.h"
#include "game/core/Ball.h"
#include "game/core/Coin.h"
#include "game/effects/TextCoin.h"

namespace qv {
namespace {

// Every part of a ball shares one sorting order: parts are then drawn in creation order, so each ball's
// picture, eyes and number are drawn together and a later ball covers an earlier one whole.
constexpr int BALL_ORDER = 10;
constexpr int COIN_ORDER = 8;
constexpr int TEXT_COIN_ORDER = 30;

// Ball parts in the template's units: the body sprite is one unit across (radius 0.5, like the collider).
constexpr Vec3 EYE_POSITION{0, 0.18f, 0};
constexpr Vec3 LABEL_POSITION{0, -0.2f, 0};
/// World height of one line of the number at number scale 1 (the ball sets 0.2, 0.14 or 0.12 on top).
constexpr float LABEL_CHARACTER_SIZE = 1.7f;
/// Raster size of the number: sharp on the biggest balls, which show it about 110 px tall.
constexpr int LABEL_FONT_PX = 96;
constexpr Color INK{0.12f, 0.1f, 0.16f, 0.85f};

void BuildBall(GameObject& root) {
    root.SetTag(Tags::BALL);
    root.SetLayer(Layers::BALL);
    auto* body = root.AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);  // floats in through the wall until StartRig
    body->SetMass(FieldTuning::BALL_MASS);
    body->SetFreezeRotation(true);  // only the spin tween turns it
    auto* collider = root.AddComponent<CircleCollider2D>();
    collider->SetRadius(FieldTuning::BALL_RADIUS);
    collider->SetIsTrigger(true);
    collider->SetSharedMaterial(
        {.Friction = FieldTuning::BALL_FRICTION, .Bounciness = FieldTuning::BALL_BOUNCINESS});
    auto* ball = root.AddComponent<Ball>();
    ball->Body = body;
    ball->CircleCollider = collider;

    GameObject* picture = GameObject::Create("Picture", root.GetTransform());
    auto* pictureRenderer = picture->AddComponent<SpriteRenderer>();
    pictureRenderer->SetSprite("Images/Gameplay/Ball/ball_1");
    pictureRenderer->SetSortingOrder(BALL_ORDER);
    ball->Picture = pictureRenderer;

    GameObject* eye = GameObject::Create("Eye", root.GetTransform());
    eye->GetTransform()->SetLocalPosition(EYE_POSITION);
    auto* eyeRenderer = eye->AddComponent<SpriteRenderer>();
    eyeRenderer->SetSprite("Images/Gameplay/Ball/eye");
    eyeRenderer->SetSortingOrder(BALL_ORDER);
    ball->Eye = eyeRenderer;

    GameObject* label = GameObject::Create("Label", root.GetTransform());
    label->GetTransform()->SetLocalPosition(LABEL_POSITION);
    label->GetTransform()->SetLocalScale({0.2f, 0.2f, 1});
    auto* text = label->AddComponent<TextRenderer>();
    text->SetFontSize(LABEL_FONT_PX);
    text->SetCharacterSize(LABEL_CHARACTER_SIZE);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetRichText(false);
    text->SetColor(Color::White());
    text->SetEffect(TextEffect::Outline, INK, {0.07f, 0.07f});
    text->SetSortingOrder(BALL_ORDER);
    ball->Label = text;
}

void BuildCoin(GameObject& root) {
    root.SetLayer(Layers::COIN);
    auto* body = root.AddComponent<Rigidbody2D>();
    body->SetMass(FieldTuning::COIN_MASS);
    body->SetDrag(FieldTuning::COIN_DRAG);
    body->SetFreezeRotation(true);  // coins slide to rest face up
    auto* collider = root.AddComponent<CircleCollider2D>();
    collider->SetRadius(FieldTuning::COIN_RADIUS);
    collider->SetSharedMaterial(
        {.Friction = FieldTuning::COIN_FRICTION, .Bounciness = FieldTuning::COIN_BOUNCINESS});
    auto* coin = root.AddComponent<Coin>();
    coin->Body = body;
    coin->CircleCollider = collider;

    GameObject* picture = GameObject::Create("Picture", root.GetTransform());
    auto* renderer = picture->AddComponent<SpriteRenderer>();
    renderer->SetSprite("Images/GamePlay/coin1");
    renderer->SetSortingOrder(COIN_ORDER);
    coin->Picture = renderer;
}

void BuildTextCoin(GameObject& root) {
    auto* text = root.AddComponent<TextRenderer>();
    text->SetFontSize(64);
    // One unit tall at scale 1; the coin's scale (its world radius over 0.5) brings it to about 0.4 units.
    text->SetCharacterSize(1.f);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetRichText(false);
    text->SetColor(Color::White());
    // A thick edge: the text turns white and flies over snow and pale skies too.
    text->SetEffect(TextEffect::Outline, INK, {0.08f, 0.08f});
    text->SetSortingOrder(TEXT_COIN_ORDER);
    root.AddComponent<TextCoin>()->Label = text;
}

}  // namespace

void RegisterBallTemplates() {
    Engine& engine = Engine::Current();
    engine.RegisterPrefab(DATA_RESOURCES::PREFAB::BALL, "Ball", BuildBall);
    engine.RegisterPrefab(DATA_RESOURCES::PREFAB::COIN, "Coin", BuildCoin);
    engine.RegisterPrefab(DATA_RESOURCES::PREFAB::TEXT_COIN, "TextCoin", BuildTextCoin);
}

}  // namespace qv

/*
 * Places a dropped coin and turns the cannon's touch into money. InitCoin has to run first, since
 * Collect uses the value, size and field it stores. The trigger handler lets only colliders with
 * the cannon's tag through to Collect, which pays the saved balance and the run's count, shows a
 * text and takes the coin off the field's list.
 */
#include "game/core/Coin.h"

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/app/AudioController.h"
#include "game/app/DATA_RESOURCES.h"
#include "game/app/GameController.h"
#include "game/content/Layers.h"
#include "game/core/FrameGame.h"
#include "game/core/PlayController.h"
#include "game/core/Preference.h"
#include "game/effects/TextCoin.h"

#include <algorithm>

namespace qv {

void Coin::InitCoin(int value, Vec3 position, float size, FrameGame* frameGame) {
    Transform* t = GetTransform();
    t->SetPosition(position);
    _coinValue = value;
    _size = size;
    // Scales the template so that its collider radius becomes size: radius 0.5 and size 0.2 give a
    // scale of 0.4. Without a collider, 0.5 is assumed.
    const float r = CircleCollider ? CircleCollider->Radius() : 0.5f;
    const float k = size / r;
    t->SetLocalScale({k, k, k});
    const int fx = Random::Range(-200, 200);
    const int fy = Random::Range(0, 200);
    if (Rigidbody2D* body = Body.Get()) body->AddForce({static_cast<float>(fx), static_cast<float>(fy)});
    _frameGame = frameGame;
    if (SpriteRenderer* picture = Picture.Get())
        picture->SetSprite("Images/GamePlay/" + _sprite[static_cast<size_t>(Random::Range(0, 4))]);
}

void Coin::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->GetGameObject()->CompareTag(Tags::CANON)) return;
    Collect();
}

void Coin::Collect() {
    // Destroying is deferred to the end of the frame: without the flag a second contact in the same step
    // (another of the cannon's colliders) would pay the coin again.
    if (_collected) return;
    _collected = true;
    Preference::Instance().DataGame.AddCoins(_coinValue);
    // The balance is already paid at this point; a coin whose field is gone only skips the run's
    // count and the list below.
    FrameGame* field = _frameGame.Get();
    if (field)
        if (PlayController* pc = field->PlayController.Get())
            pc->CurrentCoin = DataGame::SaturatingAdd(pc->CurrentCoin, _coinValue);

    Transform* t = GetTransform();
    // Attached to the coin's parent, not to the coin, so the text outlives it.
    if (GameObject* text =
            Instantiate(Engine::Current().LoadPrefab(DATA_RESOURCES::PREFAB::TEXT_COIN), t->Parent()))
        if (TextCoin* effect = text->GetComponent<TextCoin>())
            effect->StartEffect(_coinValue, t->Position(), _size, t->LocalScale().x);

    Destroy(GetGameObject());
    if (field) {
        // The same pass sweeps out references that have gone empty.
        auto& coins = field->Coins;
        coins.erase(std::remove_if(coins.begin(), coins.end(),
                                   [this](const Ref<Coin>& c) { return c.Get() == this || !c; }),
                    coins.end());
    }
    if (AudioController* audio = GameController::AudioController())
        audio->PlayOneShot(DATA_RESOURCES::AUDIO::COIN_COLLECT);
}

}  // namespace qv

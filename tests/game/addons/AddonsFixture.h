#pragma once
// The add-ons' fixture: the weapons' bare play set-up with a boss hit zone maker and pool helpers.
#include "tests/game/weapons/WeaponsFixture.h"

#include "engine/physics/CircleCollider2D.h"
#include "game/content/AddonTemplates.h"
#include "game/weapons/Boss.h"
#include "game/weapons/BossHit.h"

namespace qv::test {

class AddonsFixture : public WeaponsFixture {
protected:
    /// A boss of 1000 hit points on the field with one hit zone (tag "bosshit") at a world point, out of
    /// the physics' reach.
    BossHit* MakeBossHit(Vec2 at = {0, 2}) {
        GameObject* bossObject = GameObject::Create("Boss", field->GetTransform());
        auto* boss = bossObject->AddComponent<Boss>();
        boss->OrigilHearth = 1000;
        boss->Hearth = 1000;
        GameObject* zone = GameObject::Create("BossHit", bossObject->GetTransform());
        zone->SetTag(Tags::BOSSHIT);
        zone->GetTransform()->SetPosition({at.x, at.y, 0});
        zone->SetLayer(Layers::PREVIEW);  // hit by hand only
        auto* hit = zone->AddComponent<BossHit>();
        hit->Boss = boss;
        hit->CircleCollider = zone->AddComponent<CircleCollider2D>();
        boss->BossHit = hit;
        return hit;
    }
    /// Moves a ball's centre just beyond the left edge by `beyond` radii (> 1: still entering).
    void PutAtLeftEdge(Ball* ball, float beyond) {
        const float r = ball->WorldRadius();
        ball->GetTransform()->SetPosition({-field->HorzExtent - r * beyond, 0, 0});
    }
    /// A ball the weapons' triggers and the laser's ray never meet (for driving the hit rules by hand).
    Ball* Untouchable(Vec2 at, int hearth) {
        Ball* ball = MakeBall(at, hearth, 0, false);
        ball->GetGameObject()->SetLayer(Layers::PREVIEW);
        return ball;
    }
    static bool InPool(const Component* c) {
        const auto* member = c->GetGameObject()->GetComponent<VeskPool::PoolMember>();
        return !c->GetGameObject()->ActiveSelf() && member && member->InPool;
    }
};

}  // namespace qv::test

#pragma once
// Owns every tween of one engine and advances them once per frame, after the routines.
#include "engine/core/Engine.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/Tweener.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace qv {

/// One per Engine, created on first use (Get). Tweens added during the update begin on the next one;
/// killed and finished tweens are purged after the update, so callbacks may add and kill freely.
class TweenSystem : public EngineSystem {
public:
    explicit TweenSystem(Engine& engine);
    ~TweenSystem() override;

    /// The current engine's tween system, added to it on first use.
    static TweenSystem& Get();
    /// The current engine's tween system if it has one (never creates it).
    static TweenSystem* Find();

    /// Takes ownership of a new tween; it starts at the next update.
    TweenHandle Add(std::unique_ptr<Tweener> tween);
    /// The tween a handle names while it is alive in any live tween system, else null.
    static Tweener* Resolve(const TweenHandle& handle);

    /// Kills (with complete = true: completes, then kills) every tween whose own target is exactly
    /// `target`; tweens inside sequences are left to their sequence. Returns how many.
    int KillTweensOf(const Object* target, bool complete = false);
    /// Kills every tween.
    void KillAll(bool complete = false);
    /// Tweens that are neither killed nor complete (tweens inside sequences are not counted).
    size_t LiveCount() const;

    void Update(float dt) override;
    /// Live count, then each live tween's clock, in creation order.
    void HashState(StateHasher& h) const override;

private:
    struct Slot {
        std::unique_ptr<Tweener> tween;
        uint32_t generation = 1;
    };
    void Purge();
    void Free(Tweener* tween);

    Engine& _engine;
    uint64_t _serial;
    std::vector<Slot> _slots;
    std::vector<uint32_t> _freeSlots;
    std::vector<Tweener*> _running;  // top-level tweens in creation order
    std::vector<Tweener*> _dead;     // scratch of Purge, kept to avoid allocating each frame
    bool _updating = false;
};

}  // namespace qv

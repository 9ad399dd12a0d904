#pragma once
// A timeline of tweens and callbacks: appended one after another, joined, or inserted at a time.
// The sequence drives its tweens from its own clock, so loops of a sequence (restart or yo-yo) replay
// them, and a long frame that crosses several of them plays each in turn with the carried time.
#include "engine/tween/TweenPool.h"
#include "engine/tween/Tweener.h"

#include <functional>
#include <vector>

namespace qv {

/// Owned by the TweenSystem; build it before it starts (additions to a started sequence are ignored).
/// Time inside a sequence is linear: its ease is not used. It ends quietly once its own target or the
/// target of any tween in it is destroyed.
class Sequence final : public Tweener {
public:
    Sequence();

    /// Adds a tween after everything so far. False (and nothing added) if it cannot be placed: it has
    /// started, is killed, already belongs to a sequence, is this sequence, or this one has started.
    bool Append(Tweener* tween);
    /// Adds a tween starting together with the tween added last.
    bool Join(Tweener* tween);
    /// Adds a tween starting at `time` seconds of the sequence.
    bool Insert(float time, Tweener* tween);
    /// Adds a tween at the beginning, moving everything else later by its length.
    bool Prepend(Tweener* tween);
    void AppendInterval(float seconds);
    void PrependInterval(float seconds);
    void AppendCallback(std::function<void()> fn);
    void InsertCallback(float time, std::function<void()> fn);

    bool TargetsAlive() const override;
    Sequence* AsSequence() override { return this; }
    /// The tweens in it, in the order they were added.
    std::vector<Tweener*> Children() const;
    /// Calls fn(Tweener*) for each tween in it, in the order they were added.
    template <class F>
    void ForEachChild(F&& fn) const {
        for (const Item& it : _items)
            if (it.tween) fn(it.tween);
    }

protected:
    void Evaluate(float legPos, bool mirrored) override;
    void ApplyRewind() override;
    void OnRestartLeg() override { ApplyRewind(); }

private:
    struct Item {
        Tweener* tween = nullptr;  // null for a callback
        std::function<void()> callback;
        float start = 0, length = 0;
        bool fired = false;  // callbacks: fired on the way forward
        float End() const { return start + length; }
    };
    bool CanTake(const Tweener* tween) const;
    // Most sequences hold a few items: room for them at once instead of growing one by one.
    void Reserve() {
        if (_items.capacity() == 0) _items.reserve(4);
    }
    void Place(float time, Tweener* tween);
    void MoveTo(float time);
    void MoveForward(float time);
    void MoveBackward(float time);

    std::vector<Item, detail::TweenPoolAllocator<Item>> _items;
    float _time = 0;       // position of the children on the timeline
    float _lastStart = 0;  // start of the tween added last (Join)
};

}  // namespace qv

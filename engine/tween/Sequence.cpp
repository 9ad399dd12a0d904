/*
 * Plays tweens and callbacks as items on one timeline, each with a start and, for tweens, a length
 * fixed when it is added. The building calls place items and stretch the duration; once the
 * sequence has started or is nested they change nothing. Playing moves _time to a target in steps
 * cut at item borders and drives the children to their local positions. A mirrored leg counts from
 * the end: 1 into a duration of 3 goes to 2.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace qv {

Sequence::Sequence() : Tweener(0) {
    SetEase(Ease::Linear);
    _hasChildren = true;
}

// ---------------------------------------------------------------- building

bool Sequence::CanTake(const Tweener* tween) const {
    // A parent stores this sequence's length when nesting it, so growing it afterwards would leave
    // that stored length too short.
    if (_initialized || _parent) {
        Log::Once("tween:sequence-started",
                  "tween added to a sequence that has started or is nested: skipped");
        return false;
    }
    if (!tween || tween == this || tween->_parent || tween->_initialized || !tween->IsActive()) {
        Log::Once("tween:sequence-child",
                  "tween that has started or is placed elsewhere: not added to a sequence");
        return false;
    }
    return true;
}

void Sequence::Place(float time, Tweener* tween) {
    if (tween->_loops < 0) tween->_loops = 1;  // an endless tween would never let the sequence go on
    Item item;
    item.tween = tween;
    item.start = time > 0 ? time : 0;
    // Has to follow the loop fix above, since the length is stored here and not measured again.
    item.length = tween->FullDuration();
    tween->_parent = this;
    Reserve();
    _items.push_back(std::move(item));
    _duration = std::max(_duration, _items.back().End());
    _lastStart = _items.back().start;
}

bool Sequence::Append(Tweener* tween) {
    if (!CanTake(tween)) return false;
    // After a 1 s tween and a 0.5 s interval this one starts at 1.5, and a Join that follows
    // starts there too.
    Place(_duration, tween);
    return true;
}

bool Sequence::Join(Tweener* tween) {
    if (!CanTake(tween)) return false;
    Place(_lastStart, tween);
    return true;
}

bool Sequence::Insert(float time, Tweener* tween) {
    if (!CanTake(tween)) return false;
    Place(time, tween);
    return true;
}

bool Sequence::Prepend(Tweener* tween) {
    if (!CanTake(tween)) return false;
    // Place does the same, but too late: the length is needed now to shift the others. Prepending
    // 0.5 s moves items at 0 and 1 to 0.5 and 1.5.
    if (tween->_loops < 0) tween->_loops = 1;
    float length = tween->FullDuration();
    for (Item& it : _items) it.start += length;
    _duration += length;
    Place(0, tween);
    return true;
}

void Sequence::AppendInterval(float seconds) {
    if (_initialized || _parent || !(seconds > 0)) return;
    _duration += seconds;
}

void Sequence::PrependInterval(float seconds) {
    if (_initialized || _parent || !(seconds > 0)) return;
    for (Item& it : _items) it.start += seconds;
    _duration += seconds;
    _lastStart += seconds;
}

void Sequence::AppendCallback(std::function<void()> fn) { InsertCallback(_duration, std::move(fn)); }

void Sequence::InsertCallback(float time, std::function<void()> fn) {
    if (_initialized || _parent || !fn) return;
    Item item;
    item.callback = std::move(fn);
    item.start = time > 0 ? time : 0;
    Reserve();
    _items.push_back(std::move(item));
    // _lastStart stays as it is, so a Join after a callback still pairs with the last placed
    // tween.
    _duration = std::max(_duration, _items.back().start);
}

bool Sequence::TargetsAlive() const {
    if (!Tweener::TargetsAlive()) return false;
    for (const Item& it : _items)
        if (it.tween && !it.tween->TargetsAlive()) return false;
    return true;
}

std::vector<Tweener*> Sequence::Children() const {
    std::vector<Tweener*> out;
    for (const Item& it : _items)
        if (it.tween) out.push_back(it.tween);
    return out;
}

// ---------------------------------------------------------------- playing

void Sequence::Evaluate(float legPos, bool mirrored) { MoveTo(mirrored ? _duration - legPos : legPos); }

void Sequence::ApplyRewind() {
    // Latest first, so an object moved by several children ends on the start of the earliest.
    for (size_t i = _items.size(); i-- > 0;) {
        Item& it = _items[i];
        if (it.tween)
            it.tween->ResetTimeline();
        else
            it.fired = false;
    }
    _time = 0;
}

void Sequence::MoveTo(float time) {
    if (time >= _time)
        MoveForward(time);
    else
        MoveBackward(time);
}

// Inputs: the target time. State: every child's own position, _time. The way is cut at each child's
// start and end, so children that follow each other hand over in order within one long step and a
// callback placed where a tween ends runs after that tween has finished (in the order they were added).
void Sequence::MoveForward(float time) {
    for (;;) {
        // Borders count only when strictly beyond _time, so the walk cannot stick on one: with
        // tweens over 0..1 and 1..2, a jump from 0 to 2 stops at 1 and then at 2.
        float stop = time;
        for (const Item& it : _items) {
            if (it.start > _time && it.start < stop) stop = it.start;
            float end = it.End();
            if (end > _time && end < stop) stop = end;
        }
        for (size_t i = 0; i < _items.size(); ++i) {
            Item& it = _items[i];
            if (stop < it.start) continue;
            if (!it.tween) {
                if (!it.fired) {
                    // Set before the call, so a move started from inside the callback finds it
                    // already fired.
                    it.fired = true;
                    it.callback();
                    if (Gone()) return;
                }
                continue;
            }
            // At or past the end the stored length is passed, because stop - start could miss it
            // by rounding.
            it.tween->DriveForward(stop >= it.End() ? it.length : stop - it.start);
            if (Gone()) return;
        }
        _time = stop;
        if (stop >= time) return;
    }
}

void Sequence::MoveBackward(float time) {
    for (;;) {
        float stop = time;
        for (const Item& it : _items) {
            if (it.start < _time && it.start > stop) stop = it.start;
            float end = it.End();
            if (end < _time && end > stop) stop = end;
        }
        // Reverse order, as in ApplyRewind: where several children move the same object, the
        // earliest added one writes last.
        for (size_t i = _items.size(); i-- > 0;) {
            Item& it = _items[i];
            if (!it.tween) {
                // The strict comparison means that stopping exactly on the callback does not run
                // it; going below its start does. Clearing the flag arms it for the next forward
                // pass.
                if (it.fired && stop < it.start) {
                    it.fired = false;
                    it.callback();
                    if (Gone()) return;
                }
                continue;
            }
            it.tween->DriveBack(stop <= it.start ? 0 : stop - it.start);
            if (Gone()) return;
        }
        _time = stop;
        if (stop <= time) return;
    }
}

}  // namespace qv

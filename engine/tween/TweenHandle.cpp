/*
 * Forwards handle calls to the tween behind the handle. Every call looks the tween up again
 * through TweenSystem::Resolve, so no pointer is kept between calls, and a handle whose tween is
 * gone falls through without effect. Options go through With and return the handle for chaining,
 * control calls return nothing, and the sequence builders add a second check that the tween is a
 * Sequence.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/tween/Sequence.h"
#include "engine/tween/TweenSystem.h"

namespace qv {

Tweener* TweenHandle::Get() const { return TweenSystem::Resolve(*this); }

bool TweenHandle::IsActive() const {
    Tweener* t = Get();
    return t && t->IsActive();
}
bool TweenHandle::IsPlaying() const {
    Tweener* t = Get();
    return t && t->IsPlaying();
}
// False also when the tween no longer exists, so a false result alone does not mean it is still
// running.
bool TweenHandle::IsComplete() const {
    Tweener* t = Get();
    return t && t->IsComplete();
}

// With runs the lambda before it returns, so capturing the parameters by reference is sound here
// and in the setters below.
TweenHandle& TweenHandle::SetDelay(float seconds) {
    return With([&](Tweener& t) { t.SetDelay(seconds); });
}
TweenHandle& TweenHandle::SetEase(Ease ease, float overshoot) {
    return With([&](Tweener& t) { t.SetEase(ease, overshoot); });
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    return With([&](Tweener& t) { t.SetLoops(loops, type); });
}
TweenHandle& TweenHandle::SetRelative(bool relative) {
    return With([&](Tweener& t) { t.SetRelative(relative); });
}
TweenHandle& TweenHandle::SetUpdate(bool unscaled) {
    return With([&](Tweener& t) { t.SetUnscaled(unscaled); });
}
TweenHandle& TweenHandle::SetTarget(Object* target) {
    return With([&](Tweener& t) { t.SetTarget(target); });
}
TweenHandle& TweenHandle::From(TweenValue value) {
    // The bool from SetFrom is dropped: a refused value leaves the chain going with no sign of it.
    return With([&](Tweener& t) { t.SetFrom(value); });
}
TweenHandle& TweenHandle::OnStart(std::function<void()> fn) {
    // The move happens only if the tween is found; otherwise `fn` is simply destroyed with the
    // parameter.
    return With([&](Tweener& t) { t.OnStart(std::move(fn)); });
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) {
    return With([&](Tweener& t) { t.OnUpdate(std::move(fn)); });
}
TweenHandle& TweenHandle::OnStepComplete(std::function<void()> fn) {
    return With([&](Tweener& t) { t.OnStepComplete(std::move(fn)); });
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    return With([&](Tweener& t) { t.OnComplete(std::move(fn)); });
}

void TweenHandle::Play() {
    if (Tweener* t = Get()) t->Play();
}
void TweenHandle::Pause() {
    if (Tweener* t = Get()) t->Pause();
}
void TweenHandle::Rewind() {
    if (Tweener* t = Get()) t->Rewind();
}
void TweenHandle::Restart() {
    if (Tweener* t = Get()) t->Restart();
}
void TweenHandle::Complete() {
    if (Tweener* t = Get()) t->Complete();
}
void TweenHandle::Kill(bool complete) {
    if (Tweener* t = Get()) t->Kill(complete);
}

// ---------------------------------------------------------------- sequences

Sequence* SequenceHandle::GetSequence() const {
    Tweener* t = Get();
    // A SequenceHandle can be built from any TweenHandle, so the tween behind it need not be a
    // sequence.
    return t ? t->AsSequence() : nullptr;
}

// An empty or outdated `tween` arrives in the sequence as null, and the bool result is dropped
// here. Builder calls must come before options such as SetLoops in a chain, because those return a
// plain TweenHandle, which has no Append.
SequenceHandle& SequenceHandle::Append(const TweenHandle& tween) {
    if (Sequence* s = GetSequence()) s->Append(tween.Get());
    return *this;
}
SequenceHandle& SequenceHandle::Join(const TweenHandle& tween) {
    if (Sequence* s = GetSequence()) s->Join(tween.Get());
    return *this;
}
SequenceHandle& SequenceHandle::Insert(float time, const TweenHandle& tween) {
    if (Sequence* s = GetSequence()) s->Insert(time, tween.Get());
    return *this;
}
SequenceHandle& SequenceHandle::Prepend(const TweenHandle& tween) {
    if (Sequence* s = GetSequence()) s->Prepend(tween.Get());
    return *this;
}
SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    if (Sequence* s = GetSequence()) s->AppendInterval(seconds);
    return *this;
}
SequenceHandle& SequenceHandle::PrependInterval(float seconds) {
    if (Sequence* s = GetSequence()) s->PrependInterval(seconds);
    return *this;
}
SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> fn) {
    if (Sequence* s = GetSequence()) s->AppendCallback(std::move(fn));
    return *this;
}
SequenceHandle& SequenceHandle::InsertCallback(float time, std::function<void()> fn) {
    if (Sequence* s = GetSequence()) s->InsertCallback(time, std::move(fn));
    return *this;
}

}  // namespace qv

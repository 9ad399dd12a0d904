#pragma once
// Binds a button's click to a member function of a component through a weak handle, so a click that
// comes after the component is gone does nothing.
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace qv {

/// Adds a click listener calling (owner->*action)() while owner exists; no-op for a null button.
template <class T>
void BindClick(Button* button, T* owner, void (T::*action)()) {
    if (!button) return;
    button->OnClick().AddListener([ref = Ref<T>(owner), action] {
        if (T* o = ref.Live()) (o->*action)();
    });
}

}  // namespace qv

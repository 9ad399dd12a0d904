#pragma once
// Base of the cannon's add-ons (rocket launcher, laser): an object the cannon shows while it fires and
// hides otherwise. The base does nothing else; the add-ons derive from it.
#include "game/app/BaseController.h"

namespace qv {

class CanonPlugin : public BaseController {
public:
    /// Activates the add-on's object when visible is true, deactivates it otherwise. Main thread.
    virtual void SetVisible(bool visible);
};

}  // namespace qv

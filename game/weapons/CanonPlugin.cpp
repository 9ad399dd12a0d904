/*
 * Switches an add-on's whole object on or off, not just its picture.
 */
#include "game/weapons/CanonPlugin.h"

namespace qv {

void CanonPlugin::SetVisible(bool visible) { GetGameObject()->SetActive(visible); }

}  // namespace qv

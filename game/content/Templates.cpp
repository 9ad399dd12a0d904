/*
 * Runs the six registration groups one after another, so the app has a single call to make and a
 * new group only needs adding here.
 */
#include "game/content/Templates.h"

#include "game/content/Backdrops.h"
#include "game/content/BallTemplates.h"
#include "game/content/BossTemplates.h"
#include "game/content/DialogTemplates.h"
#include "game/content/WeaponTemplates.h"
#include "game/content/WidgetTemplates.h"

namespace qv {

void RegisterTemplates() {
    RegisterBallTemplates();
    RegisterDialogTemplates();
    RegisterBackdropTemplates();
    RegisterWeaponTemplates();
    RegisterBossTemplates();
    RegisterWidgetTemplates();
}

}  // namespace qv

#include "game/content/Templates.h"

#include "game/content/Backdrops.h"
#include "game/content/BallTemplates.h"
#include "game/content/DialogTemplates.h"

namespace qv {

void RegisterTemplates() {
    RegisterBallTemplates();
    RegisterDialogTemplates();
    RegisterBackdropTemplates();
}

}  // namespace qv

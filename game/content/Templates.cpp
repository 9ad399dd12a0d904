#include "game/content/Templates.h"

namespace qv {

void RegisterTemplates() {
    // Template registrations of the content files go here, e.g. RegisterBallTemplate();
}

}  // namespace qv

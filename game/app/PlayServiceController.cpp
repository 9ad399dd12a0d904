/*
 * Forwards calls to the plugged-in provider, adding the matching leaderboard id to a posted score
 * or level.
 */
#include "game/app/PlayServiceController.h"

#include "game/app/AppContext.h"
#include "game/app/GPGSIds.h"

namespace qv {

void PlayServiceController::Awake() {
    // A provider set before Awake is kept; otherwise the one held by the app context is taken.
    if (!_provider) _provider = AppContext::Get().PlayServiceProviderToPlug;
}

void PlayServiceController::Signin() {
    if (_provider) _provider->Signin();
}
void PlayServiceController::PostScore(int score) {
    if (_provider) _provider->PostScore(GPGSIds::leaderboard_survival, score);
}
void PlayServiceController::PostLevel(int score) {
    if (_provider) _provider->PostLevel(GPGSIds::leaderboard_level, score);
}
void PlayServiceController::OpenLeaderBoard() {
    if (_provider) _provider->OpenLeaderBoard();
}

}  // namespace qv

#pragma once
// The games-service facade: sign-in and the two leaderboards. Without a provider nothing happens.
#include "engine/core/Engine.h"
#include "game/app/ServiceProviders.h"

#include <memory>

namespace qv {

class PlayServiceController : public Behaviour {
public:
    /// Plugs a provider in (null: none).
    void SetProvider(std::shared_ptr<PlayServiceProvider> provider) { _provider = std::move(provider); }
    PlayServiceProvider* Provider() const { return _provider.get(); }

    void Signin();
    /// Posts a survival score to the survival leaderboard.
    void PostScore(int score);
    /// Posts a level to the level leaderboard.
    void PostLevel(int score);
    /// Shows the service's leaderboard screen.
    void OpenLeaderBoard();

    void Awake() override;

private:
    std::shared_ptr<PlayServiceProvider> _provider;
};

}  // namespace qv

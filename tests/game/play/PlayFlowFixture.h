#pragma once
// The whole game (see AppFixture) opened on the play stage.
#include "game/app/AppFixture.h"
#include "game/app/GameController.h"
#include "game/app/ScreenManager.h"
#include "game/core/PlayController.h"

#include <string>

namespace qv::test {

class PlayFlow : public AppFixture {
protected:
    PlayController* play = nullptr;

    /// Starts the app and runs it until the play stage is open.
    void SetUp() override {
        StartApp();
        for (int i = 0; i < 240 && !Opened(); ++i) Frames(1);
        ASSERT_TRUE(Opened()) << "the play stage did not open";
        play = GameController::ScreenManager()->PlayController.Get();
    }

    DataGame& Data() { return Preference::Instance().DataGame; }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
    int Logged(const std::string& event) { return calls->Count("analytics.LogEvent(" + event + ")"); }

private:
    static bool Opened() {
        ScreenManager* screens = GameController::ScreenManager();
        return screens && !ScreenManager::isLoadScreen() && screens->stateGame == StateGame::PLAY &&
               screens->PlayController.Get();
    }
};

}  // namespace qv::test

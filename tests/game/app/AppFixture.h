#pragma once
// A whole app on an in-memory store and a standing test clock, with the facades' calls recorded.
#include "engine/platform/Clock.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "game/app/GameApp.h"
#include "game/app/RecordingProviders.h"
#include "game/core/Preference.h"

#include <gtest/gtest.h>

#include <memory>

namespace qv::test {

class AppFixture : public ::testing::Test {
protected:
    static constexpr float DT = 1.f / 60.f;

    std::shared_ptr<MemoryPreferenceStore> store = std::make_shared<MemoryPreferenceStore>();
    TestClock clock{Clock::Ticks(2025, 3, 14, 9, 30)};
    std::shared_ptr<RecordingProviders> calls = std::make_shared<RecordingProviders>();
    std::unique_ptr<GameApp> app;

    /// Stores a record whose FirstOpen is false, as an older install would have left it.
    void StoreRecordNotFirstOpen() {
        Preference stored(store);
        stored.DataGame.FirstOpen = false;
        ASSERT_TRUE(stored.SaveData());
    }

    void StartApp(GameAppConfig config = {}) {
        config.store = store;
        config.clock = &clock;
        config.PlugProviders(calls);
        app = std::make_unique<GameApp>(config);
    }

    /// Runs n frames of DT.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame(DT);
    }
    long FrameCount() { return app->GetEngine().FrameCount(); }

    /// The record as it was last written to the store.
    DataGame Stored() {
        Preference read(store);
        read.LoadData();
        return read.DataGame;
    }
};

}  // namespace qv::test

#pragma once
// Shared setup of the tween tests: an engine that accepts long frames, and a log of callbacks.
#include "engine/core/Engine.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qv {

inline EngineConfig LongFrames(uint64_t seed = 1) {
    EngineConfig c;
    c.seed = seed;
    c.maximumDeltaTime = 100.f;  // the tests choose their frame lengths themselves
    return c;
}

class TweenTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(LongFrames());
    std::vector<std::string> log;

    void Frame(float dt) { engine->Frame(dt); }
    /// A callback that appends `what` to the log.
    std::function<void()> Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
    TweenSystem& Tweens() { return TweenSystem::Get(); }
};

}  // namespace qv

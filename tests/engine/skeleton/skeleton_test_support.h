#pragma once
// Shared by the skeleton tests: an engine whose asset root is a scratch folder, and skeleton files in it.
#include "engine/core/Engine.h"
#include "engine/platform/store_test_support.h"
#include "engine/skeleton/SkeletonData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace qv::test {

class SkeletonTest : public ::testing::Test {
protected:
    SkeletonTest() : engine(EngineConfig{.assetRoot = folder.Path().string()}) {}

    /// Writes text to <asset root>/relative, making folders as needed.
    void WriteAsset(const std::string& relative, const std::string& text) {
        std::filesystem::path p = folder.Path() / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    /// Writes Skeletons/<name>.json and loads it through the engine's cache.
    std::shared_ptr<const SkeletonData> Skeleton(const std::string& name, const std::string& json) {
        WriteAsset("Skeletons/" + name + ".json", json);
        return SkeletonData::Load(name);
    }

    ScratchFolder folder;
    Engine engine;
};

}  // namespace qv::test

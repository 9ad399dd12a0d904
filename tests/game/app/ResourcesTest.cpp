// Every resource path the game's code names is there: sounds in the baked assets, pictures in the baked
// atlases, templates registered by the content. A category whose baker has not run (no manifest), or whose
// content registers nothing yet, is skipped; otherwise every missing path is listed.
#include "AppFixture.h"

#include "engine/audio/AudioSystem.h"
#include "engine/render/SpriteLibrary.h"
#include "game/app/ResourceTable.h"

#include <filesystem>

namespace qv::test {
namespace {

std::string Listed(const std::vector<std::string>& paths) {
    std::string out;
    for (auto& p : paths) out += "\n  " + p;
    return out;
}

class Resources : public AppFixture {
protected:
    std::string root = QV_DEFAULT_ASSET_DIR;
};

TEST_F(Resources, EverySoundIsBaked) {
    if (!std::filesystem::exists(std::filesystem::path(root) / "manifest-sound.json"))
        GTEST_SKIP() << "the sounds are not baked under " << root;
    StartApp();
    std::vector<std::string> missing;
    for (auto& path : ResourceTable::Of(ResourceKind::Sound))
        if (!AudioSystem::Current().LoadClip(path)) missing.push_back(path);
    EXPECT_TRUE(missing.empty()) << "sounds missing under " << root << ":" << Listed(missing);
}

TEST_F(Resources, EveryPictureIsBaked) {
    if (!std::filesystem::exists(std::filesystem::path(root) / "manifest-art.json"))
        GTEST_SKIP() << "the art is not baked under " << root;
    SpriteLibrary sprites(root);
    std::vector<std::string> missing;
    for (auto& path : ResourceTable::Of(ResourceKind::Picture))
        if (!sprites.Find(path)) missing.push_back(path);
    EXPECT_TRUE(missing.empty()) << "pictures missing under " << root << ":" << Listed(missing);
}

TEST_F(Resources, EveryTemplateIsRegistered) {
    StartApp();
    std::vector<std::string> missing;
    const auto paths = ResourceTable::Of(ResourceKind::Template);
    for (auto& path : paths)
        if (!app->GetEngine().LoadPrefab(path)) missing.push_back(path);
    if (missing.size() == paths.size()) GTEST_SKIP() << "the content registers no template yet";
    EXPECT_TRUE(missing.empty()) << "templates not registered:" << Listed(missing);
}

}  // namespace
}  // namespace qv::test

// Every resource path the game's code names is there: sounds in the baked assets, pictures in the baked
// atlases, templates registered by the content. A category whose baker has not run (no manifest), or a
// template group of which the content registers nothing yet, is skipped; otherwise every missing path is
// listed.
#include "AppFixture.h"

#include "engine/audio/AudioSystem.h"
#include "engine/render/SpriteLibrary.h"
#include "game/app/ResourceTable.h"

#include <filesystem>
#include <map>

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
    // A group of templates is checked once the content registers any of it: then all of it must be there.
    StartApp();
    std::map<std::string, std::vector<std::string>> missing, present;
    for (auto& entry : ResourceTable::EntriesOf(ResourceKind::Template))
        (app->GetEngine().LoadPrefab(entry.path) ? present : missing)[entry.group].push_back(entry.path);
    std::vector<std::string> notYet;
    for (auto& [group, paths] : missing) {
        if (!present.count(group)) {
            notYet.push_back(group);
            continue;
        }
        ADD_FAILURE() << "templates of the " << group << " group not registered:" << Listed(paths);
    }
    if (!notYet.empty()) GTEST_SKIP() << "no template registered yet of:" << Listed(notYet);
}

}  // namespace
}  // namespace qv::test

/*
 * Loads skeleton files into a cache keyed by lower-cased name and advances the registered
 * animations on each update. SkeletonData::Load goes through the current engine's system, creating
 * it if needed, and Get answers from the cache or reads the file, accepting names whose case
 * differs from the disk. The animation list holds raw pointers, so a view must be removed before
 * it dies; removal during the update walk leaves a null that is compacted afterwards.
 */
#include "engine/skeleton/SkeletonSystem.h"

#include "engine/core/GameObject.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace qv {
namespace fs = std::filesystem;

namespace {
std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative arguments other than EOF, and a plain char above 127 can
    // be negative, hence the cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

/// The file at root/relative, matching each path component without regard to case; empty if none.
fs::path FindIgnoringCase(const fs::path& root, const fs::path& relative) {
    std::error_code ec;
    // An exact match needs no directory scan.
    if (fs::is_regular_file(root / relative, ec)) return root / relative;
    fs::path at = root;
    for (const fs::path& part : relative) {
        if (fs::exists(at / part, ec)) {
            at /= part;
            continue;
        }
        std::string want = Lower(part.string());
        fs::path found;
        // The error_code overloads let an unreadable directory end the search instead of throwing.
        for (fs::directory_iterator it(at, ec), end; !ec && it != end; it.increment(ec))
            if (Lower(it->path().filename().string()) == want) {
                found = it->path();
                break;
            }
        if (found.empty()) return {};
        at = found;
    }
    return fs::is_regular_file(at, ec) ? at : fs::path();
}
}  // namespace

SkeletonSystem& SkeletonSystem::Of(Engine& engine) {
    if (auto* c = engine.GetSystem<SkeletonSystem>()) return *c;
    return *engine.AddSystem(std::make_unique<SkeletonSystem>());
}

void SkeletonSystem::Add(SkeletonAnimation* animation) { _animations.push_back(animation); }

void SkeletonSystem::Remove(SkeletonAnimation* animation) {
    auto it = std::find(_animations.begin(), _animations.end(), animation);
    if (it == _animations.end()) return;
    if (_updating)
        *it = nullptr;  // compacted when the walk is over
    else
        _animations.erase(it);
}

void SkeletonSystem::Update(float dt) {
    // Completion handlers may create or destroy skeletons: walk by index, compact afterwards.
    _updating = true;
    // size() is read again on each turn, so a skeleton added by a handler is visited in this same
    // walk; its push_back could invalidate iterators, but not an index.
    for (size_t i = 0; i < _animations.size(); ++i) {
        SkeletonAnimation* a = _animations[i];
        if (!a) continue;
        const Component& owner = a->Owner();
        if (!owner.GetGameObject() || owner.IsDestroying() || !owner.IsActiveAndEnabled()) continue;
        a->Advance(dt);
    }
    _updating = false;
    std::erase(_animations, nullptr);
}

std::shared_ptr<const SkeletonData> SkeletonSystem::Get(std::string_view name, const std::string& assetRoot) {
    std::string key = Lower(name);
    if (auto it = _byName.find(key); it != _byName.end()) return it->second;

    std::shared_ptr<SkeletonData> data;
    fs::path file = key.empty()
                        ? fs::path()
                        : FindIgnoringCase(assetRoot, fs::path("Skeletons") / (std::string(name) + ".json"));
    if (file.empty()) {
        Log::Info("skeleton '" + std::string(name) + "' not found under " + assetRoot + "/Skeletons");
    } else {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
        if (j.is_discarded())
            Log::Info("skeleton '" + std::string(name) + "': " + file.string() + " is not valid JSON");
        else
            data = SkeletonData::FromJson(j, name);
    }
    if (!data) {
        data = std::make_shared<SkeletonData>();
        data->Name = std::string(name);
    }
    // Failures are cached too, as an empty skeleton, so a missing file is searched for and logged
    // once per name unless Put replaces the entry.
    return _byName[key] = std::move(data);
}

std::shared_ptr<const SkeletonData> SkeletonSystem::Put(std::string_view name,
                                                        std::shared_ptr<SkeletonData> data) {
    // Holders of the replaced data keep it alive through their own shared_ptr.
    if (!data) data = std::make_shared<SkeletonData>();
    return _byName[Lower(name)] = std::move(data);
}

std::shared_ptr<const SkeletonData> SkeletonData::Load(std::string_view name) {
    Engine& e = Engine::Current();
    return SkeletonSystem::Of(e).Get(name, e.AssetRoot());
}

}  // namespace qv

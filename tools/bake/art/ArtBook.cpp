/*
 * Gathers sprites and skeletons in memory and writes them out in one pass at the end. Each sprite
 * goes to the packer of its atlas, while an index from lower-cased path to atlas name catches
 * duplicates and serves look-ups. Adding and looking up share one mutex. WriteAll does not hold it
 * itself, because Find and Atlases lock it and it is not recursive; call WriteAll once all adding
 * has finished.
 */
#include "tools/bake/art/ArtBook.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <stdexcept>

namespace qv::bake {

namespace fs = std::filesystem;

std::string Lower(const std::string& text) {
    std::string out = text;
    // The character is taken as unsigned because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

void ArtBook::Add(const std::string& atlas, Sprite sprite) {
    if (!sprite.Image) throw std::runtime_error("sprite " + sprite.Path + " has no picture");
    std::lock_guard lock(_mutex);
    const std::string key = Lower(sprite.Path);
    // The index spans all atlases, so a path is refused even when its twin sits in a different
    // atlas.
    if (_lowerToAtlas.count(key)) throw std::runtime_error("sprite path baked twice: " + sprite.Path);
    _lowerToAtlas[key] = atlas;
    // try_emplace builds a packer only for a new atlas name and otherwise returns the existing
    // one.
    _atlases.try_emplace(atlas, atlas).first->second.Add(std::move(sprite));
}

void ArtBook::AddSkeleton(const SkeletonBuilder& skeleton) {
    std::lock_guard lock(_mutex);
    if (!_skeletons.emplace(skeleton.Name(), skeleton.Document()).second) {
        throw std::runtime_error("skeleton baked twice: " + skeleton.Name());
    }
}

// The result points into the atlas's sprite vector, so a later Add to that atlas may invalidate
// it.
const Sprite* ArtBook::Find(const std::string& path) const {
    std::lock_guard lock(_mutex);
    auto it = _lowerToAtlas.find(Lower(path));
    if (it == _lowerToAtlas.end()) return nullptr;
    for (const Sprite& s : _atlases.at(it->second).Sprites()) {
        if (Lower(s.Path) == it->first) return &s;
    }
    return nullptr;
}

std::vector<const AtlasPacker*> ArtBook::Atlases() const {
    std::lock_guard lock(_mutex);
    std::vector<const AtlasPacker*> out;
    for (const auto& [name, atlas] : _atlases) out.push_back(&atlas);
    return out;
}

namespace {

// Empties a folder the art baker owns, so a renamed atlas or skeleton cannot linger from an earlier bake.
void ResetFolder(const fs::path& dir) {
    std::error_code ec;
    // A folder that does not exist is no error for remove_all, so a first bake passes too.
    fs::remove_all(dir, ec);
    if (ec) throw std::runtime_error("cannot clear " + dir.string() + ": " + ec.message());
    fs::create_directories(dir, ec);
    if (ec) throw std::runtime_error("cannot create " + dir.string() + ": " + ec.message());
}

void WriteJson(const fs::path& file, const Json& doc) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << doc.dump(1) << '\n';
    // Closing flushes the buffer, so the check after it also catches errors that appear only then,
    // as well as a failed open.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

void ArtBook::WriteAll(const fs::path& assetDir) const {
    auto exists = [this](const std::string& path) { return Find(path) != nullptr; };
    // Validation comes before any folder is cleared, so a bad skeleton leaves the earlier output
    // in place.
    for (const auto& [name, doc] : _skeletons) ValidateSkeleton(doc, exists);

    std::error_code ec;
    fs::create_directories(assetDir, ec);
    if (ec) throw std::runtime_error("cannot create " + assetDir.string() + ": " + ec.message());
    ResetFolder(assetDir / "atlases");
    ResetFolder(assetDir / "Skeletons");

    Json manifest;
    // The arrays are created up front so that an empty list is written as [] and not left out.
    manifest["sprites"] = Json::array();
    manifest["skeletons"] = Json::array();
    manifest["sounds"] = Json::array();
    std::vector<std::string> paths;
    for (const AtlasPacker* atlas : Atlases()) {
        atlas->Write(assetDir / "atlases");
        for (const Sprite& s : atlas->Sprites()) paths.push_back(s.Path);
    }
    // Paths arrive grouped by atlas; sorting makes the list independent of that grouping.
    std::sort(paths.begin(), paths.end());
    for (const std::string& p : paths) manifest["sprites"].push_back(p);
    for (const auto& [name, doc] : _skeletons) {
        WriteJson(assetDir / "Skeletons" / (name + ".json"), doc);
        manifest["skeletons"].push_back(name);
    }
    WriteJson(assetDir / "manifest-art.json", manifest);
}

}  // namespace qv::bake

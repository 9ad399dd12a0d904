#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tools/bake/art/AtlasPacker.h"
#include "tools/bake/art/SkeletonBuilder.h"
#include "tools/bake/art/Sprite.h"

namespace qv::bake {

/// Everything the art baker produces, collected before it is written: atlases by name and skeletons.
/// Adding is thread-safe, so the drawing modules may run side by side; output order never depends on timing.
class ArtBook {
public:
    /// Adds a sprite to the named atlas; throws when the path (ignoring case) is already taken.
    void Add(const std::string& atlas, Sprite sprite);
    /// Adds a skeleton; throws when the name is taken.
    void AddSkeleton(const SkeletonBuilder& skeleton);

    /// The sprite with this resource path, ignoring case, or null.
    const Sprite* Find(const std::string& path) const;
    /// All atlases, sorted by name.
    std::vector<const AtlasPacker*> Atlases() const;
    /// All skeleton documents by name.
    const std::map<std::string, Json>& Skeletons() const { return _skeletons; }

    /// Validates the skeletons against the sprites, then writes atlases/, Skeletons/ and manifest-art.json
    /// under `assetDir` (replacing what an earlier bake left in atlases/ and Skeletons/). Throws on failure.
    void WriteAll(const std::filesystem::path& assetDir) const;

private:
    mutable std::mutex _mutex;
    std::map<std::string, AtlasPacker> _atlases;
    std::map<std::string, std::string> _lowerToAtlas;  ///< lower-cased path → atlas name
    std::map<std::string, Json> _skeletons;
};

/// Lower-case copy of an ASCII string, as the game's resource look-up compares paths.
std::string Lower(const std::string& text);

}  // namespace qv::bake

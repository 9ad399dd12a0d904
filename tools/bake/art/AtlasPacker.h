#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/bake/art/Sprite.h"

namespace qv::bake {

/// Packs the sprites of one atlas into a single picture (at most MAX_SIZE square, PADDING transparent pixels
/// around each sprite) and writes it as horizontal strips `<name>-0.png`, `<name>-1.png` … with
/// `<name>.json`. The game decodes the strips of a page side by side, so a page is ready sooner.
class AtlasPacker {
public:
    static constexpr int MAX_SIZE = 2048;
    static constexpr int PADDING = 2;
    /// About this many bytes of RGBA pixels per strip: a strip decodes in a few milliseconds.
    static constexpr int STRIP_BYTES = 1 << 20;

    /// Heights of the strips a picture of width × height is written in (top to bottom, each a multiple of
    /// 4 rows except perhaps the last).
    static std::vector<int> StripHeights(int width, int height);

    /// Where one sprite landed in the atlas picture (top-left origin, without padding).
    struct Placement {
        int X = 0;
        int Y = 0;
    };

    explicit AtlasPacker(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }
    /// Adds a sprite; the atlas keeps its own copy of the metadata and shares the pixels.
    void Add(Sprite sprite) { _sprites.push_back(std::move(sprite)); }
    const std::vector<Sprite>& Sprites() const { return _sprites; }

    /// Packs and writes both files into `atlasDir`; throws std::runtime_error when the sprites do not fit
    /// or a file cannot be written.
    void Write(const std::filesystem::path& atlasDir) const;

private:
    /// Skyline placement of the padded sprites for a given atlas width; returns the height used, or -1 when
    /// they do not fit under MAX_SIZE. `order` lists sprite indices in placement order.
    int Pack(int width, const std::vector<size_t>& order, std::vector<Placement>& out) const;

    std::string _name;
    std::vector<Sprite> _sprites;
};

}  // namespace qv::bake

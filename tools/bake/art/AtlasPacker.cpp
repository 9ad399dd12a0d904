/*
 * Arranges the sprites of one atlas in a single picture and writes it as PNG strips with a JSON
 * description. Write fixes a placement order, has Pack try it at several widths and keeps the
 * result with the smallest area. It then draws the sprites and cuts the picture at the heights
 * StripHeights gives. Placements are stored by sprite index, so the packing order and the path
 * order can both use them. Every sprite must have an image.
 */
#include "tools/bake/art/AtlasPacker.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace qv::bake {

namespace {

// One flat stretch of the skyline: from X, W pixels wide, with Y as the first free row. The
// segments run left to right without gaps and together span the atlas width.
struct Segment {
    int X = 0;
    int Y = 0;
    int W = 0;
};

double Round4(double v) { return std::nearbyint(v * 10000.0) / 10000.0; }

}  // namespace

// Puts each sprite where its bottom edge ends highest, and leftmost on a tie. At width 100, a
// padded 60 × 40 sprite lands at (0, 0). A padded 40 × 30 one would end at row 70 below it but at
// row 30 beside it, so it goes to (60, 0).
int AtlasPacker::Pack(int width, const std::vector<size_t>& order, std::vector<Placement>& out) const {
    out.assign(_sprites.size(), Placement{});
    std::vector<Segment> skyline{Segment{0, 0, width}};
    int used = 0;
    for (size_t index : order) {
        const int w = _sprites[index].Image->Width() + 2 * PADDING;
        const int h = _sprites[index].Image->Height() + 2 * PADDING;
        int bestTop = std::numeric_limits<int>::max(), bestX = 0, bestY = 0;
        // The segment count serves as the mark for "no place found".
        size_t bestSegment = skyline.size();
        for (size_t i = 0; i < skyline.size(); ++i) {
            const int x = skyline[i].X;
            // Segments are sorted by X, so every later start would leave even less room.
            if (x + w > width) break;
            int y = 0, covered = 0;
            for (size_t j = i; j < skyline.size() && covered < w; ++j) {
                // A sprite wider than one segment rests on the lowest-reaching of those it spans,
                // the one with the greatest Y.
                y = std::max(y, skyline[j].Y);
                covered += skyline[j].W;
            }
            if (y + h < bestTop) {
                bestTop = y + h, bestX = x, bestY = y, bestSegment = i;
            }
        }
        if (bestSegment == skyline.size() || bestTop > MAX_SIZE) return -1;
        // Only the stored position skips the padding; the skyline and the used height work with
        // padded sizes.
        out[index] = Placement{bestX + PADDING, bestY + PADDING};
        used = std::max(used, bestTop);
        // Raise the skyline under the new rectangle and trim what it covers.
        std::vector<Segment> next;
        bool inserted = false;
        for (const Segment& s : skyline) {
            const int s0 = s.X, s1 = s.X + s.W;
            if (s1 <= bestX) {
                next.push_back(s);
                continue;
            }
            if (s0 < bestX) next.push_back(Segment{s0, s.Y, bestX - s0});
            // The new segment is inserted once, at the first old segment that is not wholly to its
            // left, which keeps the list sorted by X.
            if (!inserted) {
                next.push_back(Segment{bestX, bestTop, w});
                inserted = true;
            }
            if (s0 >= bestX + w) {
                next.push_back(s);
            } else if (s1 > bestX + w) {
                // The part that sticks out on the right keeps its old height: a 60 px sprite on a
                // segment from 0 to 100 leaves 60 to 100.
                next.push_back(Segment{bestX + w, s.Y, s1 - bestX - w});
            }
        }
        if (!inserted) next.push_back(Segment{bestX, bestTop, w});
        skyline.clear();
        for (const Segment& s : next) {
            // Neighbours of equal height are joined, so the list stays short and still covers the
            // full width.
            if (!skyline.empty() && skyline.back().Y == s.Y) {
                skyline.back().W += s.W;
            } else {
                skyline.push_back(s);
            }
        }
    }
    return used;
}

// Rounds up twice. A 1000 × 700 picture has 2,800,000 bytes, which needs 3 strips; 700 / 3 gives
// 234 rows, raised to 236, so the heights are 236, 236 and 228.
std::vector<int> AtlasPacker::StripHeights(int width, int height) {
    const long long bytes = 4LL * width * height;
    const int strips = static_cast<int>(std::max(1LL, (bytes + STRIP_BYTES - 1) / STRIP_BYTES));
    const int even = (height + strips - 1) / strips;
    const int rows = (even + 3) / 4 * 4;
    std::vector<int> out;
    for (int y = 0; y < height; y += rows) out.push_back(std::min(rows, height - y));
    return out;
}

void AtlasPacker::Write(const std::filesystem::path& atlasDir) const {
    // An atlas without sprites writes no files at all.
    if (_sprites.empty()) return;
    // Tallest first, then widest, then by path: a stable order gives the same atlas on every run.
    std::vector<size_t> order(_sprites.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const Sprite& sa = _sprites[a];
        const Sprite& sb = _sprites[b];
        if (sa.Image->Height() != sb.Image->Height()) return sa.Image->Height() > sb.Image->Height();
        if (sa.Image->Width() != sb.Image->Width()) return sa.Image->Width() > sb.Image->Width();
        return sa.Path < sb.Path;
    });
    int widest = 0;
    long long area = 0;
    for (const Sprite& s : _sprites) {
        widest = std::max(widest, s.Image->Width() + 2 * PADDING);
        area += static_cast<long long>(s.Image->Width() + 2 * PADDING) * (s.Image->Height() + 2 * PADDING);
    }
    // Try widths in steps of 64 px and keep the one that wastes the least area.
    long long bestArea = std::numeric_limits<long long>::max();
    int bestWidth = 0, bestHeight = 0;
    std::vector<Placement> best, trial;
    // No atlas can be narrower than its widest sprite. From there the width moves to the next
    // multiple of 64: 300, 320, 384 and so on. If the widest sprite exceeds MAX_SIZE, the loop
    // never runs.
    for (int width = widest; width <= MAX_SIZE;
         width = width == widest ? (widest + 64) / 64 * 64 : width + 64) {
        // Even a perfect packing could not hold the total area at this width, so the trial is
        // skipped.
        if (static_cast<long long>(width) * MAX_SIZE < area) continue;
        int height = Pack(width, order, trial);
        if (height < 0) continue;
        // MAX_SIZE is itself a multiple of 4, so rounding up cannot push the height past it.
        height = (height + 3) / 4 * 4;
        const long long used = static_cast<long long>(width) * height;
        // Prefer squarer atlases on ties so neither side runs towards the limit.
        if (used < bestArea ||
            (used == bestArea && std::abs(width - height) < std::abs(bestWidth - bestHeight))) {
            // The placements are copied because the next call to Pack overwrites the trial.
            bestArea = used, bestWidth = width, bestHeight = height, best = trial;
        }
    }
    if (bestWidth == 0) {
        throw std::runtime_error("atlas '" + _name + "' does not fit in " + std::to_string(MAX_SIZE) + "x" +
                                 std::to_string(MAX_SIZE) + " pixels; split it");
    }
    Canvas atlas(bestWidth, bestHeight);
    nlohmann::ordered_json sprites = nlohmann::ordered_json::array();
    std::vector<size_t> byPath = order;
    std::sort(byPath.begin(), byPath.end(),
              [&](size_t a, size_t b) { return _sprites[a].Path < _sprites[b].Path; });
    for (size_t index : order) {
        const Sprite& s = _sprites[index];
        cairo_set_source_surface(atlas.Cr(), s.Image->Surface(), best[index].X, best[index].Y);
        // The SOURCE operator copies colour and alpha instead of blending, and the rectangle
        // limits the copy to this sprite's area.
        cairo_set_operator(atlas.Cr(), CAIRO_OPERATOR_SOURCE);
        cairo_rectangle(atlas.Cr(), best[index].X, best[index].Y, s.Image->Width(), s.Image->Height());
        cairo_fill(atlas.Cr());
    }
    // Entries are listed by path, so a sprite that changes size does not reorder the list.
    for (size_t index : byPath) {
        const Sprite& s = _sprites[index];
        nlohmann::ordered_json entry;
        entry["path"] = s.Path;
        entry["x"] = best[index].X;
        entry["y"] = best[index].Y;
        entry["w"] = s.Image->Width();
        entry["h"] = s.Image->Height();
        entry["pivot"] = {Round4(s.PivotX), Round4(s.PivotY)};
        entry["ppu"] = Round4(s.Ppu);
        entry["border"] = {s.Border[0], s.Border[1], s.Border[2], s.Border[3]};
        sprites.push_back(std::move(entry));
    }
    nlohmann::ordered_json strips = nlohmann::ordered_json::array();
    int y = 0;
    // The number of strips written so far names the next file, and y carries the first row of the
    // next strip.
    for (int h : StripHeights(bestWidth, bestHeight)) {
        const std::string file = _name + "-" + std::to_string(strips.size()) + ".png";
        atlas.WritePng(atlasDir / file, y, h);
        strips.push_back({{"image", file}, {"h", h}});
        y += h;
    }
    nlohmann::ordered_json doc;
    doc["width"] = bestWidth;
    doc["height"] = bestHeight;
    doc["strips"] = std::move(strips);
    doc["sprites"] = std::move(sprites);
    const std::filesystem::path jsonFile = atlasDir / (_name + ".json");
    std::ofstream out(jsonFile, std::ios::binary | std::ios::trunc);
    out << doc.dump(1) << '\n';
    out.close();
    if (!out) throw std::runtime_error("cannot write " + jsonFile.string());
}

}  // namespace qv::bake

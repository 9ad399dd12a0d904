#pragma once
// An atlas page stored as horizontal PNG strips, decoded side by side into one buffer: a page is ready in
// the time of its slowest strip instead of the sum of them.
#include <cstdint>
#include <string>
#include <vector>

namespace qv {

struct PageStrip {
    std::string path;  // the strip's PNG file
    int height = 0;    // its rows; its width is the page's
};

/// Decodes PNG `path` into w × h RGBA bytes at `out`; false (with the reason in `why`) when it cannot be read
/// or is not exactly w × h. Safe on any thread: it logs nothing.
bool DecodePngInto(const std::string& path, int w, int h, uint8_t* out, std::string& why);

/// The w × h page made of the strips, top to bottom, decoded on worker threads (one after another in a
/// build without threads); empty when any strip fails or the strips do not make h rows. Safe on any thread.
std::vector<uint8_t> DecodePageStrips(const std::vector<PageStrip>& strips, int w, int h);

}  // namespace qv

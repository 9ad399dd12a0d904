/*
 * Checks that the strips add up to exactly h rows, gives each its own slice of one page buffer,
 * then decodes them concurrently where threads exist. The slices do not overlap, so the decoders
 * need no lock. The result is all or nothing: one failed strip gives an empty vector.
 */
#include "engine/render/PageStrips.h"

#include <png.h>

#include <future>
#include <system_error>

namespace qv {

bool DecodePngInto(const std::string& path, int w, int h, uint8_t* out, std::string& why) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        why = png.message;
        png_image_free(&png);
        return false;
    }
    // Checked before any pixel is written, because out has room for w × h only and a larger
    // picture would overrun it.
    if (static_cast<int>(png.width) != w || static_cast<int>(png.height) != h) {
        why = "the picture is " + std::to_string(png.width) + " x " + std::to_string(png.height) + ", not " +
              std::to_string(w) + " x " + std::to_string(h);
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    if (png_image_finish_read(&png, nullptr, out, 0, nullptr)) return true;
    why = png.message;
    png_image_free(&png);
    return false;
}

std::vector<uint8_t> DecodePageStrips(const std::vector<PageStrip>& strips, int w, int h) {
    if (w <= 0 || h <= 0 || strips.empty()) return {};
    std::vector<uint8_t*> at;
    size_t rows = 0;
    std::vector<uint8_t> page(static_cast<size_t>(w) * h * 4);
    for (const PageStrip& s : strips) {
        if (s.height <= 0 || rows + s.height > static_cast<size_t>(h)) return {};
        // Four bytes per pixel: at width 1024, a strip starting at row 256 begins at byte
        // 1,048,576.
        at.push_back(page.data() + rows * w * 4);
        rows += s.height;
    }
    if (rows != static_cast<size_t>(h)) return {};
    auto decode = [&](size_t i) {
        std::string why;
        return DecodePngInto(strips[i].path, w, strips[i].height, at[i], why);
    };
    bool ok = true;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    for (size_t i = 0; i < strips.size(); ++i) ok = decode(i) && ok;
#else
    std::vector<std::future<bool> > others;
    for (size_t i = 1; i < strips.size(); ++i) {
        try {
            others.push_back(std::async(std::launch::async, decode, i));
        } catch (const std::system_error&) {  // no thread to be had: decode it here
            ok = decode(i) && ok;
        }
    }
    // The caller takes strip 0 only after starting the others, so its work overlaps theirs.
    ok = decode(0) && ok;
    // get() stands before && so that every worker is waited for even after a failure; they write
    // into page.
    for (auto& f : others) ok = f.get() && ok;
#endif
    if (!ok) return {};
    return page;
}

}  // namespace qv

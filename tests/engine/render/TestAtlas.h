/*
 * Paints a 128 by 64 picture in memory, saves it as a PNG next to a JSON description under a new
 * asset root, and returns that root for a test to load sprites from. The painted rectangles and
 * the JSON's numbers have to be changed together. PixelAt and Near then check colours in a frame
 * read back, and the stream operator prints them when a check fails.
 */
#pragma once
// A small atlas written into a fresh temporary asset root, so render and UI tests need no baked art.
//   Images/Test/White  40×40 white          Images/Test/Red   40×40 red
//   Images/Test/Panel  30×30 sliced, border 10 px blue around a green centre
#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace qv::test {

inline std::string MakeTestAssetRoot(const std::string& name) {
    namespace fs = std::filesystem;
    // The process id keeps test programs running side by side apart; within one process the same
    // name gives the same folder, emptied first.
    fs::path root = fs::temp_directory_path() / ("qv_render_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "atlases");
    const int W = 128, H = 64;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
    auto put = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        // RGBA32 means this byte order on either endianness; rows are stepped by pitch, which may
        // exceed 4 * W.
        uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        p[0] = r, p[1] = g, p[2] = b, p[3] = a;
    };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) put(x, y, 0, 0, 0, 0);
    for (int y = 2; y < 42; ++y)
        for (int x = 2; x < 42; ++x) put(x, y, 255, 255, 255, 255);
    for (int y = 2; y < 42; ++y)
        for (int x = 46; x < 86; ++x) put(x, y, 255, 0, 0, 255);
    for (int y = 2; y < 32; ++y)
        for (int x = 90; x < 120; ++x) {
            // Panel starts at (90, 2), so its 10 px border leaves x 100 to 109 and y 12 to 21.
            bool centre = x >= 100 && x < 110 && y >= 12 && y < 22;
            put(x, y, 0, centre ? 255 : 0, centre ? 0 : 255, 255);
        }
    IMG_SavePNG(s, (root / "atlases" / "test.png").c_str());
    SDL_FreeSurface(s);
    std::ofstream(root / "atlases" / "test.json") << R"({ "image": "test.png", "sprites": [
      { "path": "Images/Test/White", "x": 2, "y": 2, "w": 40, "h": 40, "pivot": [0.5, 0.5], "ppu": 100 },
      { "path": "Images/Test/Red", "x": 46, "y": 2, "w": 40, "h": 40 },
      { "path": "Images/Test/Panel", "x": 90, "y": 2, "w": 30, "h": 30, "border": [10, 10, 10, 10] } ] })";
    return root.string();
}

struct Rgba {
    int r, g, b, a;
};
inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

/// Pixel of a read-back frame (x right, y down from the top-left).
inline Rgba PixelAt(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Alpha is not compared: colours differing only there count as near.
inline bool Near(Rgba a, Rgba b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

}  // namespace qv::test

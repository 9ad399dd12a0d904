#include "engine/render/SpriteLibrary.h"

#include "engine/core/Log.h"
#include "engine/render/PageStrips.h"

#include <SDL.h>
#include <png.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <cstring>
#include <filesystem>
#include <fstream>

namespace qv {
namespace {
// ASCII only, like the C locale the game runs in: resource paths are ASCII.
constexpr unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(Fold(static_cast<unsigned char>(c)));
    return out;
}

// Fold on eight bytes at once ('a' - 'A' added to every byte from 'A' to 'Z'), so hashing and comparing a
// path costs a few steps per word rather than per character.
constexpr uint64_t FoldWord(uint64_t w) {
    constexpr uint64_t ONES = 0x0101010101010101ull, HIGH = 0x8080808080808080ull;
    const uint64_t low = w & ~HIGH;                         // each byte below 128, so no carry leaves it
    const uint64_t atLeastA = low + ONES * (0x80 - 'A');    // high bit: byte >= 'A'
    const uint64_t aboveZ = low + ONES * (0x80 - 'Z' - 1);  // high bit: byte > 'Z'
    const uint64_t upper = atLeastA & ~aboveZ & ~w & HIGH;  // high bit: an ASCII capital
    return w | (upper >> 2);                                // 0x80 >> 2 is the case bit
}

/// The eight bytes at p, folded.
uint64_t Folded8(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return FoldWord(w);
}

/// A string under eight bytes as one folded, zero-padded word.
uint64_t FoldedShort(std::string_view s) {
    uint64_t w = 0;
    for (size_t i = 0; i < s.size(); ++i) w |= uint64_t{static_cast<unsigned char>(s[i])} << (8 * i);
    return FoldWord(w);
}
}  // namespace

// A path is taken a word at a time, the part left over as its last eight bytes (overlapping the word
// before, alike for every path of that length); a path under eight bytes is one padded word.
size_t SpriteLibrary::PathHash::operator()(std::string_view path) const noexcept {
    const size_t n = path.size();
    uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    auto mix = [&h](uint64_t w) {
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    };
    if (n < 8) {
        mix(FoldedShort(path));
        return static_cast<size_t>(h);
    }
    size_t i = 0;
    for (; i + 8 <= n; i += 8) mix(Folded8(path.data() + i));
    if (i != n) mix(Folded8(path.data() + n - 8));
    return static_cast<size_t>(h);
}

bool SpriteLibrary::PathEqual::operator()(std::string_view a, std::string_view b) const noexcept {
    const size_t n = a.size();
    if (n != b.size()) return false;
    if (n < 8) return FoldedShort(a) == FoldedShort(b);
    size_t i = 0;
    for (; i + 8 <= n; i += 8)
        if (Folded8(a.data() + i) != Folded8(b.data() + i)) return false;
    return i == n || Folded8(a.data() + n - 8) == Folded8(b.data() + n - 8);
}

SpriteLibrary::SpriteLibrary(const std::string& assetRoot) {
#if defined(__GLIBC__)
    // Pages come and go (decoded on use, let go when idle): with glibc's sliding mmap threshold a freed
    // page raises the threshold and the next pages land in the heap, which never shrinks. A fixed
    // threshold keeps every page-sized buffer in its own mapping, returned to the system when freed.
    // Pages decode on short-lived worker threads, and each thread would get a malloc arena of its own that
    // stays with the process; their few allocations share two.
    static const bool fixedThreshold =
        mallopt(M_MMAP_THRESHOLD, 1 << 20) == 1 && mallopt(M_ARENA_MAX, 2) == 1;
    (void)fixedThreshold;
#endif
    _placeholderTexture = MakeCheckerTexture();
    _placeholder.path = "(missing)";
    _placeholder.texture = _placeholderTexture.get();
    _placeholder.w = _placeholderTexture->Width();
    _placeholder.h = _placeholderTexture->Height();
    _placeholder.placeholder = true;

    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path dir = fs::path(assetRoot) / "atlases";
    if (!fs::is_directory(dir, ec)) {
        Log::Once("atlases:" + dir.string(), "render: no atlas folder at " + dir.string());
        return;
    }
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());  // a fixed order, so a path baked twice resolves the same way
    for (auto& f : files) LoadAtlas(f.string());
}

SpriteLibrary* SpriteLibrary::Current() {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return nullptr;
    if (auto* lib = e->GetSystem<SpriteLibrary>()) return lib;
    return e->AddSystem(std::make_unique<SpriteLibrary>(e->AssetRoot()));
}

namespace {
// The strips of a page stored in several PNGs ("strips": [{"image", "h"}], "width", "height"); false when
// there are none or they do not make the page.
bool ReadStrips(const nlohmann::json& j, const std::filesystem::path& dir, int& w, int& h,
                std::vector<PageStrip>& out) try {
    const auto& strips = j.value("strips", nlohmann::json::array());
    if (!strips.is_array() || strips.empty()) return false;
    w = j.value("width", 0);
    h = j.value("height", 0);
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
    int rows = 0;
    for (const auto& s : strips) {
        if (!s.is_object() || !s.contains("image") || !s["image"].is_string()) return false;
        const int sh = s.value("h", 0);
        if (sh <= 0 || sh > h - rows) return false;
        out.push_back({(dir / s["image"].get<std::string>()).string(), sh});
        rows += sh;
    }
    return rows == h;
} catch (const nlohmann::json::exception&) {
    return false;  // a number where a name belongs, or the other way round
}

// The page an atlas description names (strips or one picture), not yet decoded; null when missing.
std::unique_ptr<Texture> OpenPage(const nlohmann::json& j, const std::string& jsonPath) {
    namespace fs = std::filesystem;
    // A page in strips tells its size in its description, a PNG page in its header; the pixels are
    // decoded when something first draws from the page.
    const fs::path dir = fs::path(jsonPath).parent_path();
    int pageW = 0, pageH = 0;
    std::vector<PageStrip> strips;
    if (ReadStrips(j, dir, pageW, pageH, strips)) {
        const std::string name = strips.front().path;
        return std::make_unique<Texture>(
            pageW, pageH, [strips, pageW, pageH] { return DecodePageStrips(strips, pageW, pageH); }, name);
    }
    if (j.contains("strips")) return nullptr;
    const std::string imagePath =
        (dir / j.value("image", fs::path(jsonPath).stem().string() + ".png")).string();
    if (!SpriteLibrary::PngSize(imagePath, pageW, pageH)) return SpriteLibrary::LoadImage(imagePath);
    return std::make_unique<Texture>(
        pageW, pageH,
        [imagePath, pageW, pageH] {
            std::vector<uint8_t> px;
            int w = 0, h = 0;
            std::string error;
            if (SpriteLibrary::DecodeImage(imagePath, w, h, px, &error) && w == pageW && h == pageH)
                return px;
            return std::vector<uint8_t>{};  // the texture logs it and shows magenta
        },
        imagePath);
}
}  // namespace

bool SpriteLibrary::LoadAtlas(const std::string& jsonPath) {
    std::ifstream in(jsonPath);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Info("render: unreadable atlas " + jsonPath);
        return false;
    }
    std::unique_ptr<Texture> texture = OpenPage(j, jsonPath);
    if (!texture) {
        Log::Info("render: no picture for the atlas " + jsonPath + " (its sprites are missing)");
        return false;
    }
    const auto& sprites = j.value("sprites", nlohmann::json::array());
    for (const auto& s : sprites) {
        if (!s.is_object() || !s.contains("path") || !s["path"].is_string()) continue;
        try {
            auto sp = std::make_unique<Sprite>();
            sp->path = s["path"].get<std::string>();
            sp->texture = texture.get();
            sp->x = s.value("x", 0);
            sp->y = s.value("y", 0);
            sp->w = s.value("w", 0);
            sp->h = s.value("h", 0);
            // Keep the rectangle inside the page: a bad entry must not sample outside the texture.
            sp->x = std::clamp(sp->x, 0, texture->Width());
            sp->y = std::clamp(sp->y, 0, texture->Height());
            sp->w = std::clamp(sp->w, 0, texture->Width() - sp->x);
            sp->h = std::clamp(sp->h, 0, texture->Height() - sp->y);
            if (s.contains("pivot") && s["pivot"].is_array() && s["pivot"].size() == 2)
                sp->pivot = {s["pivot"][0].get<float>(), s["pivot"][1].get<float>()};
            float ppu = s.value("ppu", 100.f);
            sp->pixelsPerUnit = ppu > 0 ? ppu : 100.f;
            if (s.contains("border") && s["border"].is_array() && s["border"].size() == 4)
                for (int i = 0; i < 4; ++i) sp->border[i] = std::max(0.f, s["border"][i].get<float>());
            _sprites[Lower(sp->path)] = std::move(sp);
        } catch (const nlohmann::json::exception&) {
            Log::Info("render: bad sprite entry in " + jsonPath);
        }
    }
    _textures.push_back(std::move(texture));
    return true;
}

const Sprite* SpriteLibrary::Find(std::string_view path) const {
    auto it = _sprites.find(path);
    if (it == _sprites.end()) return nullptr;
    NoteScene();
    // Asked for means about to be drawn: a page not in memory starts decoding now (or once allowed).
    const Texture* page = it->second->texture;
    if (!page->Resident()) {
        if (_prefetch)
            page->Prefetch();
        else
            _asked.insert(page);
    }
    return it->second.get();
}

void SpriteLibrary::NoteScene() const {
    const Engine* e = Engine::CurrentOrNull();
    const Scene* scene = e ? const_cast<Engine*>(e)->Scenes().ActiveScene() : nullptr;
    if (scene == _scene) return;
    const bool first = _scene == nullptr;
    _scene = scene;
    if (first || !_prefetch) return;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return;  // no workers to decode them again ahead of their first draw: keep them
#else
    // A new scene is being built (a scene changes at the end of a frame, its drawing done): the pages of
    // the one that went are let go before the new one's start decoding beside them. What the new scene
    // asks for decodes again on workers; a page only a kept object draws decodes when next drawn.
    for (const auto& t : _textures) t->ReleasePixels();
#endif
}

size_t SpriteLibrary::ResidentBytes() const {
    size_t n = 0;
    for (const auto& t : _textures)
        if (t->Resident()) n += static_cast<size_t>(t->Width()) * t->Height() * 4;
    return n;
}

void SpriteLibrary::SetPrefetch(bool on) {
    _prefetch = on;
    if (!on) return;
    for (const Texture* page : _asked) page->Prefetch();
    _asked.clear();
}

const Sprite* SpriteLibrary::Load(std::string_view path) const {
    if (const Sprite* s = Find(path)) return s;
    Log::Once("sprite:" + Lower(path),
              "render: missing sprite " + std::string(path) + " (placeholder drawn)");
    return &_placeholder;
}

bool SpriteLibrary::PngSize(const std::string& path, int& w, int& h) {
    // Signature, then the IHDR chunk: length, type, width and height big-endian.
    unsigned char head[24];
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    static const unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(head, SIGNATURE, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
    auto be32 = [&](int at) {
        return (uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) | (uint32_t{head[at + 2]} << 8) |
               uint32_t{head[at + 3]};
    };
    uint32_t pw = be32(16), ph = be32(20);
    if (pw == 0 || ph == 0 || pw > 16384 || ph > 16384) return false;
    w = static_cast<int>(pw);
    h = static_cast<int>(ph);
    return true;
}

bool SpriteLibrary::DecodeImage(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgbaOut,
                                std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        else
            Log::Info(why);
        return false;
    };
    {
        // PNGs straight into the page's own buffer: no decoded surface beside it (that doubled a page's
        // memory while it loaded, and the copy cost time).
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        if (png_image_begin_read_from_file(&png, path.c_str())) {
            png.format = PNG_FORMAT_RGBA;
            rgbaOut.resize(PNG_IMAGE_SIZE(png));
            if (png_image_finish_read(&png, nullptr, rgbaOut.data(), 0, nullptr)) {
                w = static_cast<int>(png.width);
                h = static_cast<int>(png.height);
                return true;
            }
            std::string why = png.message;
            png_image_free(&png);
            std::vector<uint8_t>().swap(rgbaOut);
            return fail("render: cannot decode image " + path + ": " + why);
        }
        png_image_free(&png);
    }
    return fail("render: cannot read image " + path + ": not a PNG");
}

std::unique_ptr<Texture> SpriteLibrary::LoadImage(const std::string& path) {
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    if (!DecodeImage(path, w, h, pixels)) return nullptr;
    return std::make_unique<Texture>(w, h, std::move(pixels));
}

std::unique_ptr<Texture> SpriteLibrary::MakeCheckerTexture() {
    constexpr int SIZE = 64, CELL = 8;
    std::vector<uint8_t> px(SIZE * SIZE * 4);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            bool magenta = ((x / CELL) + (y / CELL)) % 2 == 0;
            uint8_t* p = &px[(static_cast<size_t>(y) * SIZE + x) * 4];
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    return std::make_unique<Texture>(SIZE, SIZE, std::move(px));
}

}  // namespace qv

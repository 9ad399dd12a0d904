#include "engine/render/SpriteLibrary.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace qv {
namespace {
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

SpriteLibrary::SpriteLibrary(const std::string& assetRoot) {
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

bool SpriteLibrary::LoadAtlas(const std::string& jsonPath) {
    namespace fs = std::filesystem;
    std::ifstream in(jsonPath);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Info("render: unreadable atlas " + jsonPath);
        return false;
    }
    std::string image = j.value("image", fs::path(jsonPath).stem().string() + ".png");
    auto texture = LoadImage((fs::path(jsonPath).parent_path() / image).string());
    if (!texture) return false;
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
    auto it = _sprites.find(Lower(path));
    return it == _sprites.end() ? nullptr : it->second.get();
}

const Sprite* SpriteLibrary::Load(std::string_view path) const {
    if (const Sprite* s = Find(path)) return s;
    Log::Once("sprite:" + Lower(path),
              "render: missing sprite " + std::string(path) + " (placeholder drawn)");
    return &_placeholder;
}

std::unique_ptr<Texture> SpriteLibrary::LoadImage(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) {
        Log::Info("render: cannot load image " + path + ": " + IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!rgba) {
        Log::Info("render: cannot convert image " + path + ": " + SDL_GetError());
        return nullptr;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int row = 0; row < rgba->h; ++row)
        std::memcpy(pixels.data() + static_cast<size_t>(row) * rgba->w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(row) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    auto tex = std::make_unique<Texture>(rgba->w, rgba->h, std::move(pixels));
    SDL_FreeSurface(rgba);
    return tex;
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

/*
 * Chooses one font file at construction and opens it lazily at each pixel size asked for, with all
 * sizes placing their glyphs in the shared _atlas. An empty _path marks the cache as unusable,
 * whether no file was found or SDL_ttf failed to start, and Get then returns null. Current
 * attaches the cache to the running engine, so a second call finds the same one.
 */
#include "engine/render/FontCache.h"

#include "engine/core/Log.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

namespace qv {

std::string FontCache::ResolveFontPath(const std::string& preferred) {
    namespace fs = std::filesystem;
    // The error_code overloads make a missing or unreadable path count as absent instead of
    // throwing.
    std::error_code ec;
    if (!preferred.empty() && fs::is_regular_file(preferred, ec)) return preferred;
    const char* fallbacks[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                               "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    for (const char* f : fallbacks)
        if (fs::is_regular_file(f, ec)) return f;
    std::vector<std::string> found;
    if (fs::is_directory("/usr/share/fonts", ec))
        for (auto it = fs::recursive_directory_iterator("/usr/share/fonts", ec);
             it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (ec) break;
            std::string ext = it->path().extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            if (ext == ".ttf" && it->is_regular_file(ec)) found.push_back(it->path().string());
        }
    // Directory order is unspecified; sorting makes the choice repeatable for the same set of
    // files.
    std::sort(found.begin(), found.end());
    return found.empty() ? std::string() : found.front();
}

FontCache::FontCache(const std::string& preferredPath) {
    _path = ResolveFontPath(preferredPath);
    if (_path.empty()) {
        Log::Once("font:none", "render: no font found; text is not drawn");
        return;
    }
    if (_path != preferredPath)
        Log::Once("font:fallback:" + preferredPath,
                  "render: font " + preferredPath + " missing, using " + _path);
    if (TTF_Init() != 0) {
        Log::Once("font:init", std::string("render: SDL_ttf failed: ") + TTF_GetError());
        _path.clear();
        return;
    }
    _ttfReady = true;
}

FontCache::~FontCache() {
    // Fonts must be closed while SDL_ttf is still running; left to member destruction, they would
    // go after TTF_Quit.
    _fonts.clear();
    if (_ttfReady) TTF_Quit();
}

FontCache* FontCache::Current() {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return nullptr;
    if (auto* c = e->GetSystem<FontCache>()) return c;
    return e->AddSystem(std::make_unique<FontCache>());
}

Font* FontCache::Get(int pixelSize) {
    if (_path.empty()) return nullptr;
    // Clamped before the lookup, so sizes 256 and 300 share one entry.
    pixelSize = std::clamp(pixelSize, 1, 256);
    auto it = _fonts.find(pixelSize);
    if (it != _fonts.end()) return it->second.get();
    TTF_Font* f = TTF_OpenFont(_path.c_str(), pixelSize);
    if (!f) {
        Log::Once("font:open:" + _path, "render: cannot open font " + _path + ": " + TTF_GetError());
        // The stored null makes later requests for this size return at once instead of reopening
        // the file.
        _fonts[pixelSize] = nullptr;
        return nullptr;
    }
    return (_fonts[pixelSize] = std::make_unique<Font>(f, pixelSize, &_atlas)).get();
}

int FontCache::PageCount() const { return _atlas.PageCount(); }

}  // namespace qv

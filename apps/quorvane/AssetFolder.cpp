#include "AssetFolder.h"

#include <SDL.h>

#include <filesystem>

namespace qv {

std::string InstalledAssetFolder() {
#ifdef QV_ASSETS_FROM_BIN
    char* base = SDL_GetBasePath();  // the binary's folder, with a trailing slash
    if (!base) return {};
    const std::filesystem::path folder = std::filesystem::path(base) / QV_ASSETS_FROM_BIN;
    SDL_free(base);
    std::error_code ec;
    // The art manifest is the one file every baked asset folder has.
    if (std::filesystem::is_regular_file(folder / "manifest-art.json", ec))
        return folder.lexically_normal().string();
#endif
    return {};
}

}  // namespace qv

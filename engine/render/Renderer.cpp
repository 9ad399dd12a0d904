/*
 * Ties each texture to its copy in one backend at a time, turns colours into bytes and writes the
 * target out as a PNG. The link is kept on both sides: the texture holds its owner, handle and
 * uploaded version, and the renderer holds a set of the textures it owns. Handle makes or
 * refreshes the link on demand, while Forget and ForgetAllTextures undo it.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <png.h>

#include <cmath>
#include <cstring>

namespace qv {

// Backends pass Vertex arrays to SDL through a reinterpret_cast, so size and field offsets have to
// agree.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "Vertex must match SDL_Vertex");
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color), "Vertex must match SDL_Vertex");
static_assert(offsetof(Vertex, uv) == offsetof(SDL_Vertex, tex_coord), "Vertex must match SDL_Vertex");

Color32 Color32::From(const Color& c) {
    auto to8 = [](float v) {
        // Clamping comes first so that the cast stays within a byte; 0.5 gives 127.5, which rounds
        // to 128.
        float s = std::nearbyint((v < 0 ? 0 : (v > 1 ? 1 : v)) * 255.f);
        return static_cast<uint8_t>(s);
    };
    return {to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
}

Renderer::~Renderer() {
    // A backend that did not call ForgetAllTextures leaves its handles to die with it; unhook them.
    for (const Texture* t : _textures) {
        t->_owner = nullptr;
        t->_handle = nullptr;
    }
}

void* Renderer::Handle(const Texture* texture) {
    if (!texture) return nullptr;
    if (texture->_owner != this) {
        if (texture->_owner) texture->_owner->Forget(texture);
        texture->_handle = CreateBackendTexture(*texture);
        // The texture stays unowned after a failure, so the next call tries again.
        if (!texture->_handle) return nullptr;
        texture->_owner = this;
        texture->_uploadedVersion = texture->_version;
        _textures.insert(texture);
        ++_uploads;
    } else if (texture->_uploadedVersion != texture->_version) {
        UpdateBackendTexture(texture->_handle, *texture);
        texture->_uploadedVersion = texture->_version;
        ++_uploads;
    }
    // Cleared only after the update above, since a backend may read the changed range during it.
    texture->_changedFrom = texture->_changedTo = 0;
    return texture->_handle;
}

void Renderer::Forget(const Texture* texture) {
    if (texture->_owner != this) return;
    if (texture->_handle) DestroyBackendTexture(texture->_handle);
    texture->_handle = nullptr;
    texture->_owner = nullptr;
    _textures.erase(texture);
}

void Renderer::ForgetAllTextures() {
    // Forget is not called here because it erases from the set being walked.
    for (const Texture* t : _textures) {
        if (t->_handle) DestroyBackendTexture(t->_handle);
        t->_handle = nullptr;
        t->_owner = nullptr;
    }
    _textures.clear();
}

bool Renderer::SavePng(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadPixels(rgba, w, h)) {
        Log::Info("render: cannot read back the frame for " + path);
        return false;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(w);
    png.height = static_cast<png_uint_32>(h);
    png.format = PNG_FORMAT_RGBA;
    const bool ok = png_image_write_to_file(&png, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
    if (!ok) Log::Info("render: cannot write " + path + ": " + png.message);
    png_image_free(&png);
    return ok;
}

}  // namespace qv

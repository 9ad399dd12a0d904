#include "engine/render/SdlRenderer.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>

namespace qv {

namespace {
// A texture as the software target holds it: the engine's own RGBA pixels (no copy), their opacity runs,
// and an SDL copy made only when SDL has to draw triangles with it.
struct SoftTexture {
    const Texture* texture;
    OpacityMap opacity;
    SDL_Texture* sdl = nullptr;
    bool sdlStale = true;
    long lastUsed = 0;  // frame (clear) count when last drawn
    long keptUsed = 0;  // frame count when last drawn from the blitter's kept copy, its pixels unread
};
}  // namespace

namespace {
// Whether the window is better drawn by the engine's blitter than by an "accelerated" renderer. Without a
// GPU device node the GL renderer is Mesa's CPU rasteriser: ~150 ms to start and ~100 MB more memory.
// SDL_RENDER_DRIVER set by the user decides ("software" picks the blitter, any other name SDL's).
bool PreferBlitter() {
    if (const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER); driver && *driver)
        return SDL_strcasecmp(driver, "software") == 0;
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    return !std::filesystem::exists("/dev/dri", ec) && !std::filesystem::exists("/dev/nvidia0", ec);
#else
    return false;
#endif
}
}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::CreateForWindowSurface(SDL_Window* window) {
    if (!window) return nullptr;
    // SDL would otherwise back the window surface with a GL texture, the very cost this path avoids.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* ws = SDL_GetWindowSurface(window);
    if (!ws) {
        Log::Info(std::string("render: no window surface: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->_window = window;
    r->_windowSurface = true;
    if (!r->MakeSoftware(ws->w, ws->h)) return nullptr;
    Log::Info("render: window drawn by the engine's blitter");
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateForWindow(SDL_Window* window) {
    if (!window) return nullptr;
    if (PreferBlitter())
        if (auto r = CreateForWindowSurface(window)) return r;
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->_window = window;
    r->_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!r->_renderer) r->_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r->_renderer) {
        Log::Info(std::string("render: no renderer for the window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r->_renderer, &info);
    r->_linear = (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    // A GPU renderer takes RGBA bytes as they are; SDL's software blitter is fast only with ARGB8888.
    for (Uint32 i = 0; r->_linear && i < info.num_texture_formats; ++i)
        if (info.texture_formats[i] == SDL_PIXELFORMAT_RGBA32) r->_rgbaTextures = true;
    SDL_SetRenderDrawBlendMode(r->_renderer, SDL_BLENDMODE_BLEND);
    Log::Info(std::string("render: window renderer ") + (info.name ? info.name : "?"));
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateSoftware(int width, int height) {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    if (!r->MakeSoftware(width, height)) return nullptr;
    return r;
}

namespace {
// 32-bit layouts the blitter draws in: RGBA bytes (the textures' own) or BGRA (red and blue traded).
bool DrawableFormat(Uint32 format, bool& bgra) {
    bgra = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
    return bgra || format == SDL_PIXELFORMAT_RGBA32 || format == SDL_PIXELFORMAT_BGR888;
}
}  // namespace

SDL_Surface* SdlRenderer::WindowTarget(int w, int h, bool& bgra) const {
    if (!_windowSurface) return nullptr;
    SDL_Surface* ws = SDL_GetWindowSurface(_window);  // made anew after the window is resized
    if (!ws || SDL_MUSTLOCK(ws) || !DrawableFormat(ws->format->format, bgra)) return nullptr;
    const Viewport v = LetterboxViewport(ws->w, ws->h, CurrentLockedAspect());
    if (v.w != w || v.h != h) return nullptr;
    return ws;
}

bool SdlRenderer::MakeSoftware(int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    _raster.Settle();  // into the old surface, before it goes
    // Straight into the window's own surface where it has a layout the blitter draws in and the game's
    // size (no second 3.7 MB picture and no copy at each present); else RGBA bytes, the layout textures
    // keep, copied to the window at present.
    bool bgra = false;
    SDL_Surface* window = WindowTarget(w, h, bgra);
    SDL_Surface* surface = nullptr;
    if (window) {
        const Viewport v = LetterboxViewport(window->w, window->h, CurrentLockedAspect());
        surface = SDL_CreateRGBSurfaceWithFormatFrom(
            static_cast<uint8_t*>(window->pixels) + static_cast<size_t>(v.y) * window->pitch + v.x * 4, w, h,
            32, window->pitch, window->format->format);
    } else {
        bgra = false;
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    }
    if (!surface) {
        Log::Info(std::string("render: cannot make a target surface: ") + SDL_GetError());
        return false;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Log::Info(std::string("render: cannot make a software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return false;
    }
    ForgetAllTextures();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
    _renderer = renderer;
    _surface = surface;
    _drawnInto = window;
    _clipEmpty = false;
    _sdlPending = false;
    _raster.SetTarget(surface->pixels, w, h, surface->pitch, bgra);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    return true;
}

SdlRenderer::~SdlRenderer() {
    ForgetAllTextures();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
}

Viewport SdlRenderer::WindowViewport() const {
    int w = 1, h = 1;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return LetterboxViewport(w, h, CurrentLockedAspect());
}

int SdlRenderer::OutputWidth() const {
    if (_surface) return _surface->w;
    return WindowViewport().w;
}

int SdlRenderer::OutputHeight() const {
    if (_surface) return _surface->h;
    return WindowViewport().h;
}

void SdlRenderer::Resize(int w, int h) {
    if (_window && !_windowSurface) return;  // the window's renderer follows the window
    w = std::max(1, w);
    h = std::max(1, h);
    if (_surface && _surface->w == w && _surface->h == h) return;
    MakeSoftware(w, h);  // on failure the old target stays
}

void SdlRenderer::ReleaseIdleTextures() {
    // Pages drawn from a file (a backdrop of an earlier level, the title screen's) are let go after a while
    // unused; they decode again if they come back. Their opacity runs stay: the file has not changed.
    for (void* handle : _softTextures) {
        auto* soft = static_cast<SoftTexture*>(handle);
        const long idle = soft->keptUsed > soft->lastUsed ? KEPT_IDLE_FRAMES : IDLE_FRAMES;
        if (_frames - soft->lastUsed < idle) continue;
        soft->texture->ReleasePixels();
        if (soft->sdl) {
            FlushSdl();
            SDL_DestroyTexture(soft->sdl);
            soft->sdl = nullptr;
        }
    }
}

void SdlRenderer::FlushSdl() {
    if (!_sdlPending) return;
    SDL_RenderFlush(_renderer);
    _sdlPending = false;
}

void SdlRenderer::Clear(Color color) {
    Color32 c = Color32::From(color);
    SDL_RenderSetClipRect(_renderer, nullptr);
    _clipEmpty = false;
    if (_surface) {
        FlushSdl();
        _raster.Settle();  // a frame drawn without Finish: done before idle pages may be let go below
        if (_windowSurface) {
            // The window's surface moves when the window is resized: draw into the new one.
            bool bgra = false;
            if (WindowTarget(_surface->w, _surface->h, bgra) != _drawnInto)
                MakeSoftware(_surface->w, _surface->h);
        }
        _raster.SetClip(nullptr);
        _raster.Clear(c);
        if (++_frames % IDLE_CHECK_FRAMES == 0) ReleaseIdleTextures();
        return;
    }
    // Bars outside the game's viewport stay black; drawing and clipping are relative to the viewport.
    const Viewport v = WindowViewport();
    SDL_RenderSetViewport(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    const SDL_Rect view{v.x, v.y, v.w, v.h};
    SDL_RenderSetViewport(_renderer, &view);
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, 255);
    SDL_Rect all{0, 0, v.w, v.h};
    SDL_RenderFillRect(_renderer, &all);
}

void SdlRenderer::DrawGeometry(const Texture* texture, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount) {
    if (_clipEmpty || vertexCount <= 0) return;
    ++_drawCalls;
    if (!_surface) {
        SDL_Texture* t = texture ? static_cast<SDL_Texture*>(Handle(texture)) : nullptr;
        SDL_RenderGeometry(_renderer, t, reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount, indices,
                           indexCount);
        return;
    }
    auto* soft = texture ? static_cast<SoftTexture*>(Handle(texture)) : nullptr;
    if (texture && !soft) return;
    SoftCorner corners[4];
    Color32 color;
    // A still backdrop comes from the blitter's kept copy without reading its page, and does not count as
    // a use of the page: a page drawn only this way is let go soon (KEPT_IDLE_FRAMES).
    if (soft && indexCount == 6 &&
        SoftRaster::FindParallelogram(vertices, vertexCount, indices, corners, color)) {
        if (_raster.DrawKept(soft, &soft->opacity, corners, color)) {
            soft->keptUsed = _frames;
            return;
        }
        // Moved (a camera shake) while its page is away: the page decodes aside and the kept picture stands
        // in until it is back, so the frame never waits for a decode. Without threads it decodes here.
        const Texture* page = soft->texture;
        if (!page->Resident()) {
            page->Prefetch();
            if (page->Decoding() && !page->Ready() &&
                _raster.DrawKept(soft, &soft->opacity, corners, color, true)) {
                soft->keptUsed = _frames;
                return;
            }
        }
    }
    if (soft) soft->lastUsed = _frames;
    SoftImage image;
    if (soft)
        image = {reinterpret_cast<const uint32_t*>(soft->texture->Pixels().data()), soft->texture->Width(),
                 soft->texture->Height(), &soft->opacity, soft};
    // Runs of quads go to the blitter; whatever lies between them goes to SDL, in order.
    int other = 0, i = 0;
    auto inRange = [&](const int* t) {
        return t[0] >= 0 && t[0] < vertexCount && t[1] >= 0 && t[1] < vertexCount && t[2] >= 0 &&
               t[2] < vertexCount;
    };
    for (; i + 3 <= indexCount;) {
        const bool quad = i + 6 <= indexCount &&
                          SoftRaster::FindParallelogram(vertices, vertexCount, indices + i, corners, color);
        // Untextured triangles of any shape (a beam narrowing and fading along its length) are drawn here
        // too; only textured triangles that pair into no parallelogram are left to SDL.
        const bool flat = !quad && !soft && inRange(indices + i);
        if (!quad && !flat) {
            i += 3;
            continue;
        }
        if (other < i) DrawSdlTriangles(texture, vertices, vertexCount, indices + other, i - other);
        FlushSdl();
        if (quad)
            _raster.DrawParallelogram(soft ? &image : nullptr, corners, color);
        else
            _raster.DrawTriangle(vertices, indices + i);
        i += quad ? 6 : 3;
        other = i;
    }
    if (other < indexCount)
        DrawSdlTriangles(texture, vertices, vertexCount, indices + other, indexCount - other);
}

void SdlRenderer::DrawSdlTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                                   const int* indices, int indexCount) {
    SDL_Texture* t = nullptr;
    if (texture) {
        auto* soft = static_cast<SoftTexture*>(Handle(texture));
        if (!soft) return;
        soft->lastUsed = _frames;
        if (!soft->sdl) {
            soft->sdl = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                          texture->Width(), texture->Height());
            if (!soft->sdl) {
                Log::Once("texture-create",
                          std::string("render: cannot create a texture: ") + SDL_GetError());
                return;
            }
            SDL_SetTextureBlendMode(soft->sdl, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(soft->sdl, SDL_ScaleModeNearest);
            soft->sdlStale = true;
        }
        if (soft->sdlStale) {
            SDL_UpdateTexture(soft->sdl, nullptr, texture->Pixels().data(), texture->Width() * 4);
            soft->sdlStale = false;
        }
        t = soft->sdl;
    }
    _raster.Settle();
    SDL_RenderGeometry(_renderer, t, reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount, indices,
                       indexCount);
    _sdlPending = true;
}

void SdlRenderer::Finish() {
    if (!_surface) return;
    FlushSdl();
    _raster.Settle();
}

void SdlRenderer::SetClip(const PixelRect* rect) {
    if (_surface) _raster.SetClip(rect);
    if (!rect) {
        _clipEmpty = false;
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    // SDL reads an empty rectangle as "no clip"; nothing may be drawn instead.
    _clipEmpty = rect->w <= 0 || rect->h <= 0;
    if (_clipEmpty) return;
    SDL_Rect r{rect->x, rect->y, rect->w, rect->h};
    SDL_RenderSetClipRect(_renderer, &r);
}

void SdlRenderer::Present() {
    if (!_window) return;
    if (!_windowSurface) {
        SDL_RenderPresent(_renderer);
        return;
    }
    FlushSdl();
    _raster.Settle();
    SDL_Surface* ws = SDL_GetWindowSurface(_window);  // made anew after the window is resized
    if (!ws) {
        Log::Once("window-surface", std::string("render: no window surface: ") + SDL_GetError());
        return;
    }
    const Viewport v = LetterboxViewport(ws->w, ws->h, CurrentLockedAspect());
    if (ws == _drawnInto) {
        // Drawn in place: only the bars beside the game's part are filled.
        const SDL_Rect bars[4] = {{0, 0, ws->w, v.y},
                                  {0, v.y + v.h, ws->w, ws->h - v.y - v.h},
                                  {0, v.y, v.x, v.h},
                                  {v.x + v.w, v.y, ws->w - v.x - v.w, v.h}};
        for (const SDL_Rect& bar : bars)
            if (bar.w > 0 && bar.h > 0) SDL_FillRect(ws, &bar, SDL_MapRGB(ws->format, 0, 0, 0));
        SDL_UpdateWindowSurface(_window);
        return;
    }
    if (v.w != ws->w || v.h != ws->h) SDL_FillRect(ws, nullptr, SDL_MapRGB(ws->format, 0, 0, 0));
    const int w = std::min(v.w, _surface->w), h = std::min(v.h, _surface->h);
    const Uint32 format = ws->format->format;
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
        // RGBA bytes to the usual X11/desktop layout: swap red and blue, a loop the compiler vectorises.
        // In bands on the drawing threads: a whole frame is 3.7 MB to read and write.
        if (SDL_MUSTLOCK(ws)) SDL_LockSurface(ws);
        BandPool::ForBands(_raster.Pool(), h, [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                const auto* src = reinterpret_cast<const uint32_t*>(
                    static_cast<const uint8_t*>(_surface->pixels) + static_cast<size_t>(y) * _surface->pitch);
                auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(ws->pixels) +
                                                        static_cast<size_t>(y + v.y) * ws->pitch) +
                            v.x;
                for (int x = 0; x < w; ++x) {
                    uint32_t p = src[x];
                    dst[x] = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
                }
            }
        });
        if (SDL_MUSTLOCK(ws)) SDL_UnlockSurface(ws);
    } else {
        SDL_Rect all{0, 0, w, h};
        SDL_Rect to{v.x, v.y, w, h};
        SDL_SetSurfaceBlendMode(_surface, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(_surface, &all, ws, &to);
    }
    SDL_UpdateWindowSurface(_window);
}

bool SdlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (_surface) _raster.Settle();
    width = OutputWidth();
    height = OutputHeight();
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    SDL_Rect all{0, 0, width, height};
    return SDL_RenderReadPixels(_renderer, &all, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
}

namespace {
// The software blitter has fast paths for ARGB8888 onto ARGB8888 only; convert once when uploading.
void ToArgb(const Texture& texture, std::vector<uint32_t>& out) {
    const auto& px = texture.Pixels();
    out.resize(px.size() / 4);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = (uint32_t{px[i * 4 + 3]} << 24) | (uint32_t{px[i * 4]} << 16) |
                 (uint32_t{px[i * 4 + 1]} << 8) | uint32_t{px[i * 4 + 2]};
}
}  // namespace

void* SdlRenderer::CreateBackendTexture(const Texture& texture) {
    if (_surface) {
        auto* soft = new SoftTexture{&texture};
        soft->opacity.Build(texture.Pixels().data(), texture.Width(), texture.Height());
        soft->lastUsed = _frames;
        _softTextures.push_back(soft);
        return soft;
    }
    SDL_Texture* t =
        SDL_CreateTexture(_renderer, _rgbaTextures ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_ARGB8888,
                          SDL_TEXTUREACCESS_STATIC, texture.Width(), texture.Height());
    if (!t) {
        Log::Once("texture-create", std::string("render: cannot create a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, _linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    UpdateBackendTexture(t, texture);
    return t;
}

void SdlRenderer::UpdateBackendTexture(void* handle, const Texture& texture) {
    if (_surface) {
        auto* soft = static_cast<SoftTexture*>(handle);
        // Drawing put off reads texels and runs as they are when it is carried out; both stay in step.
        soft->opacity.Rebuild(texture.Pixels().data(), texture.Width(), texture.Height(),
                              texture.ChangedFrom(), texture.ChangedTo());
        soft->sdlStale = true;
        return;
    }
    if (_rgbaTextures) {
        SDL_UpdateTexture(static_cast<SDL_Texture*>(handle), nullptr, texture.Pixels().data(),
                          texture.Width() * 4);
    } else {
        ToArgb(texture, _convert);
        SDL_UpdateTexture(static_cast<SDL_Texture*>(handle), nullptr, _convert.data(), texture.Width() * 4);
        std::vector<uint32_t>().swap(_convert);  // uploads are rare; a page-sized buffer is not worth keeping
    }
    // The window's renderer holds its own copy now; a page read from a file can be read again if needed.
    texture.ReleasePixels();
}

void SdlRenderer::DestroyBackendTexture(void* handle) {
    if (_surface) {
        auto* soft = static_cast<SoftTexture*>(handle);
        _raster.Settle();  // drawing put off reads its texels and opacity runs
        if (soft->sdl) {
            FlushSdl();
            SDL_DestroyTexture(soft->sdl);
        }
        _raster.ForgetKept(soft);
        std::erase(_softTextures, soft);
        delete soft;
        return;
    }
    SDL_DestroyTexture(static_cast<SDL_Texture*>(handle));
}

}  // namespace qv

/*
 * Holds RGBA pixels that are either given at once or produced later by a loader. Prefetch may
 * start the loader on another thread, Load takes its result or runs it on the spot, and
 * ReleasePixels drops what the loader can make again. Row changes are gathered into one range
 * alongside a version count.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <chrono>

namespace qv {

Texture::Texture(int width, int height)
    : _width(width < 1 ? 1 : width),
      _height(height < 1 ? 1 : height),
      _pixels(static_cast<size_t>(_width) * _height * 4, 0) {}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : _width(width < 1 ? 1 : width), _height(height < 1 ? 1 : height), _pixels(std::move(rgba)) {
    _pixels.resize(static_cast<size_t>(_width) * _height * 4, 0);
}

Texture::Texture(int width, int height, Loader load, std::string name)
    : _width(width < 1 ? 1 : width),
      _height(height < 1 ? 1 : height),
      _resident(false),
      _load(std::move(load)),
      _name(std::move(name)) {}

void Texture::Prefetch() const {
    // A valid future means that a load is already under way, so a second call starts nothing.
    if (_resident || !_load || _pending.valid()) return;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A build without threads cannot decode aside (std::async would abort): decode when first drawn.
    return;
#else
    _pending = std::async(std::launch::async, _load);
#endif
}

bool Texture::Ready() const {
    if (_resident) return true;
    return _pending.valid() && _pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void Texture::Load() const {
    // get() waits for an unfinished load and leaves the future invalid, so a later Prefetch can
    // start anew after a release.
    if (_pending.valid())
        _pixels = _pending.get();
    else
        _pixels = _load ? _load() : std::vector<uint8_t>{};
    const size_t size = static_cast<size_t>(_width) * _height * 4;
    if (_pixels.empty()) {
        Log::Once("texture-load:" + _name, "render: cannot read the pixels of " +
                                               (_name.empty() ? "a texture" : _name) + " (drawn magenta)");
        _pixels.assign(size, 255);
        // Clearing every fourth byte from index 1 zeroes green, leaving 255, 0, 255, 255.
        for (size_t i = 1; i < size; i += 4) _pixels[i] = 0;
    }
    _pixels.resize(size, 0);
    _resident = true;
}

void Texture::MarkRowsDirty(int y0, int y1) {
    ++_version;
    y0 = std::clamp(y0, 0, _height);
    y1 = std::clamp(y1, y0, _height);
    // An empty range means nothing is marked yet. Otherwise the two are joined with the gap
    // between them: 2..5 and 10..12 become 2..12.
    if (_changedFrom >= _changedTo) {
        _changedFrom = y0;
        _changedTo = y1;
    } else {
        _changedFrom = std::min(_changedFrom, y0);
        _changedTo = std::max(_changedTo, y1);
    }
}

void Texture::ReleasePixels() const {
    // Pixels without a loader could not be recovered, so they stay.
    if (!_load || !_resident) return;
    std::vector<uint8_t>().swap(_pixels);
    _resident = false;
}

Texture::~Texture() {
    if (_owner) _owner->Forget(this);
}

}  // namespace qv

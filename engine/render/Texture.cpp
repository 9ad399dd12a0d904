#include "engine/render/Texture.h"

#include "engine/render/Renderer.h"

namespace qv {

Texture::Texture(int width, int height)
    : _width(width < 1 ? 1 : width),
      _height(height < 1 ? 1 : height),
      _pixels(static_cast<size_t>(_width) * _height * 4, 0) {}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : _width(width < 1 ? 1 : width), _height(height < 1 ? 1 : height), _pixels(std::move(rgba)) {
    _pixels.resize(static_cast<size_t>(_width) * _height * 4, 0);
}

Texture::Texture(int width, int height, Loader load)
    : _width(width < 1 ? 1 : width),
      _height(height < 1 ? 1 : height),
      _resident(false),
      _load(std::move(load)) {}

void Texture::Load() const {
    _pixels = _load ? _load() : std::vector<uint8_t>{};
    _pixels.resize(static_cast<size_t>(_width) * _height * 4, 0);
    _resident = true;
}

void Texture::ReleasePixels() const {
    if (!_load || !_resident) return;
    std::vector<uint8_t>().swap(_pixels);
    _resident = false;
}

Texture::~Texture() {
    if (_owner) _owner->Forget(this);
}

}  // namespace qv

/*
 * Wraps a Cairo image surface and its drawing context as one movable owner, writes it out as PNG,
 * and blurs surfaces in place. The constructor either yields a usable surface and context or
 * throws, and Release is the single teardown path that the destructor and move assignment share.
 * Both WritePng overloads flush pending drawing before the pixels are read. Blur only resolves its
 * default sizes and hands over to BlurSurface, which also takes surfaces that no Canvas owns and
 * runs BoxPass over rows, then columns.
 */
#include "tools/bake/art/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace qv::bake {

Canvas::Canvas(int width, int height) : _width(std::max(width, 1)), _height(std::max(height, 1)) {
    _surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, _width, _height);
    if (cairo_surface_status(_surface) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot create a " + std::to_string(_width) + "x" + std::to_string(_height) +
                                 " picture: " + cairo_status_to_string(cairo_surface_status(_surface)));
    }
    _cr = cairo_create(_surface);
    cairo_set_antialias(_cr, CAIRO_ANTIALIAS_BEST);
    cairo_set_line_join(_cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(_cr, CAIRO_LINE_CAP_ROUND);
}

// Leaves the source with null pointers, so its destructor frees nothing; its width and height stay
// behind unchanged.
Canvas::Canvas(Canvas&& other) noexcept
    : _surface(std::exchange(other._surface, nullptr)),
      _cr(std::exchange(other._cr, nullptr)),
      _width(other._width),
      _height(other._height) {}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
    if (this != &other) {
        // The old pair must be freed before the pointers are overwritten, and the self-check above
        // keeps this from destroying the very picture being assigned.
        Release();
        _surface = std::exchange(other._surface, nullptr);
        _cr = std::exchange(other._cr, nullptr);
        _width = other._width;
        _height = other._height;
    }
    return *this;
}

Canvas::~Canvas() { Release(); }

// Nulling both pointers makes a second call harmless and lets a moved-from canvas be destroyed.
void Canvas::Release() {
    if (_cr) cairo_destroy(_cr);
    if (_surface) cairo_surface_destroy(_surface);
    _cr = nullptr;
    _surface = nullptr;
}

void Canvas::WritePng(const std::filesystem::path& file) const {
    cairo_surface_flush(_surface);
    cairo_status_t status = cairo_surface_write_to_png(_surface, file.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + file.string() + ": " + cairo_status_to_string(status));
    }
}

void Canvas::WritePng(const std::filesystem::path& file, int y, int rows) const {
    // The range must lie wholly inside the picture: with 100 rows, y = 90 and rows = 10 passes,
    // while rows = 11 throws.
    if (y < 0 || rows < 1 || y + rows > _height)
        throw std::runtime_error("cannot write rows " + std::to_string(y) + "+" + std::to_string(rows) +
                                 " of a " + std::to_string(_height) + "-row picture to " + file.string());
    cairo_surface_flush(_surface);
    const int stride = cairo_image_surface_get_stride(_surface);
    // A view onto the canvas's own memory, starting y rows down and keeping the full stride, so no
    // pixels are copied. It must be destroyed before the canvas is.
    cairo_surface_t* part = cairo_image_surface_create_for_data(
        cairo_image_surface_get_data(_surface) + static_cast<size_t>(y) * stride, CAIRO_FORMAT_ARGB32, _width,
        rows, stride);
    const cairo_status_t status = cairo_surface_write_to_png(part, file.c_str());
    cairo_surface_destroy(part);
    if (status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + file.string() + ": " + cairo_status_to_string(status));
    }
}

void Canvas::Blur(double radius, int x, int y, int w, int h) {
    // A negative size means "up to the far edge": on a 200 px wide canvas, x = 50 gives w = 150.
    if (w < 0) w = _width - x;
    if (h < 0) h = _height - y;
    BlurSurface(_surface, radius, x, y, w, h);
}

namespace {

// One running-sum box pass over `count` samples spaced `stride` apart; edges clamp.
void BoxPass(std::uint8_t* data, int count, int stride, int radius, std::vector<int>& scratch) {
    if (count <= 1 || radius <= 0) return;
    // The samples are copied first because the output overwrites the input, and the sliding sum
    // still needs the old values.
    scratch.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        scratch[static_cast<size_t>(i)] = data[static_cast<ptrdiff_t>(i) * stride];
    const int window = radius * 2 + 1;
    auto at = [&](int i) { return scratch[static_cast<size_t>(std::clamp(i, 0, count - 1))]; };
    int sum = 0;
    for (int i = -radius; i <= radius; ++i) sum += at(i);
    for (int i = 0; i < count; ++i) {
        // Adding half the window rounds to nearest: radius 1 gives a window of 3, and a sum of 11
        // becomes (11 + 1) / 3 = 4.
        data[static_cast<ptrdiff_t>(i) * stride] = static_cast<std::uint8_t>((sum + window / 2) / window);
        // Slides the window by one sample, so the cost per sample doesn't depend on the radius.
        sum += at(i + radius + 1) - at(i - radius);
    }
}

}  // namespace

void BlurSurface(cairo_surface_t* surface, double radius, int x, int y, int w, int h) {
    if (radius < 0.5) return;
    // Pending drawing has to reach memory before the bytes are touched directly; the mark_dirty at
    // the end tells Cairo that they changed.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // An A8 surface has one byte per pixel and is blurred as such; anything else is treated as
    // four interleaved bytes.
    const int channels = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8 ? 1 : 4;
    std::uint8_t* data = cairo_image_surface_get_data(surface);
    // The rectangle is cut to the surface, so a partly outside one blurs its visible part and an
    // empty one returns early.
    const int x0 = std::clamp(x, 0, width), y0 = std::clamp(y, 0, height);
    const int x1 = std::clamp(x + w, 0, width), y1 = std::clamp(y + h, 0, height);
    if (x1 <= x0 || y1 <= y0) return;
    // Three box passes of half the radius each reach about 1.5 radii: a soft, gaussian-like falloff.
    const int box = std::max(1, static_cast<int>(std::lround(radius / 2.0)));
    // Shared by all the passes, so the buffer isn't allocated anew for each row and column.
    std::vector<int> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        // Each BoxPass sees just the span inside the rectangle, so pixels outside neither change
        // nor bleed in; the rectangle's edge pixels are repeated instead. With radius 6, box is 3
        // and three passes reach 9 pixels.
        for (int row = y0; row < y1; ++row) {
            for (int c = 0; c < channels; ++c) {
                BoxPass(data + static_cast<ptrdiff_t>(row) * stride + x0 * channels + c, x1 - x0, channels,
                        box, scratch);
            }
        }
        for (int col = x0; col < x1; ++col) {
            for (int c = 0; c < channels; ++c) {
                BoxPass(data + static_cast<ptrdiff_t>(y0) * stride + col * channels + c, y1 - y0, stride, box,
                        scratch);
            }
        }
    }
    cairo_surface_mark_dirty(surface);
}

}  // namespace qv::bake

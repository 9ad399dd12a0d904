#pragma once

#include <cairo.h>

#include <filesystem>

namespace qv::bake {

/// An ARGB32 Cairo image surface with its drawing context; owns both. Pixels start transparent.
class Canvas {
public:
    /// A transparent picture of width × height pixels (both at least 1).
    Canvas(int width, int height);
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas();

    /// The drawing context; valid while the canvas lives.
    cairo_t* Cr() const { return _cr; }
    /// The pixels (premultiplied ARGB32); valid while the canvas lives.
    cairo_surface_t* Surface() const { return _surface; }
    int Width() const { return _width; }
    int Height() const { return _height; }

    /// Writes the picture as a straight-alpha RGBA PNG; throws std::runtime_error when it cannot.
    void WritePng(const std::filesystem::path& file) const;
    /// Writes rows y … y + rows − 1 alone, the same way.
    void WritePng(const std::filesystem::path& file, int y, int rows) const;

    /// Box-blurs (three passes, close to a gaussian) the pixels inside the device rectangle, all channels.
    void Blur(double radius, int x = 0, int y = 0, int w = -1, int h = -1);

private:
    void Release();

    cairo_surface_t* _surface = nullptr;
    cairo_t* _cr = nullptr;
    int _width = 0;
    int _height = 0;
};

/// Blurs the premultiplied pixels of an image surface (A8 or ARGB32) inside a device rectangle.
void BlurSurface(cairo_surface_t* surface, double radius, int x, int y, int w, int h);

}  // namespace qv::bake

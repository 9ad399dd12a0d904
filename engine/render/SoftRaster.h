#pragma once
// Textured parallelograms drawn straight into a 32-bit RGBA buffer: the software target's own blitter.
// Every sprite, glyph, image and line the engine draws is a parallelogram (two triangles sharing a
// diagonal), so one tight loop covers the whole frame; opaque runs are copied, empty runs are skipped.
// Drawing calls are recorded and carried out at Settle, in horizontal bands shared out over a few threads:
// each pixel is written by one thread, in the calls' order, so the picture does not depend on the bands.
#include "engine/core/Math.h"
#include "engine/render/BandPool.h"
#include "engine/render/Renderer.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace qv {

static_assert(std::endian::native == std::endian::little, "pixels are read as little-endian RGBA words");

/// What the texels of an image's rows hold, in runs of RUN texels: drawing copies opaque runs whole and
/// skips empty ones.
struct OpacityMap {
    static constexpr int RUN = 16;
    enum : uint8_t { EMPTY = 0, OPAQUE = 1, MIXED = 2 };
    int runsPerRow = 0;
    std::vector<uint8_t> runs;
    /// Per row, runsPerRow + 1 counts: opaqueBefore[r] = opaque runs among the row's first r runs.
    std::vector<uint16_t> opaqueBefore;
    /// Bumped by every Build, so what was learnt from an older map is not trusted.
    uint32_t generation = 0;
    /// Scans w × h RGBA bytes (rows top to bottom).
    void Build(const uint8_t* rgba, int w, int h);
    /// Scans rows [y0, y1) again (the rest unchanged); the whole image if the map was of another size.
    void Rebuild(const uint8_t* rgba, int w, int h, int y0, int y1);
    uint8_t At(int x, int y) const { return runs[static_cast<size_t>(y) * runsPerRow + x / RUN]; }
};

/// An image to sample: RGBA bytes (as little-endian words), rows top to bottom; opacity may be null.
/// source names the picture across frames when its texels may move (a page let go and decoded again);
/// null means the texels pointer names it.
struct SoftImage {
    const uint32_t* texels = nullptr;
    int width = 0, height = 0;
    const OpacityMap* opacity = nullptr;
    const void* source = nullptr;
};

/// A corner in target pixels (origin top-left, y down) with its texture coordinate (0..1, v down).
struct SoftCorner {
    Vec2 position;
    Vec2 uv;
};

/// Draws into a caller-owned RGBA buffer. Colours are straight alpha; blending is "source over".
/// What is drawn reaches the buffer at Settle; until then the buffer must stay, and so must the texels
/// each drawing reads (the rest of its image may change: a glyph added to a page).
class SoftRaster {
public:
    SoftRaster();
    /// Drops drawing not yet carried out (the buffer may be gone).
    ~SoftRaster();
    SoftRaster(const SoftRaster&) = delete;
    SoftRaster& operator=(const SoftRaster&) = delete;

    /// Carries out what was drawn into the old buffer, then takes the new one (w × h pixels, rows
    /// pitchBytes apart), which must outlive the next Settle. Resets the clip. bgra: the buffer holds
    /// blue, green, red, alpha bytes (a window's usual layout) instead of red, green, blue, alpha.
    void SetTarget(void* pixels, int w, int h, int pitchBytes, bool bgra = false);
    /// The threads that carry out the drawing (null: the calling thread alone); the process's shared pool
    /// by default. The pool must outlive this raster.
    void UsePool(BandPool* pool) { _pool = pool; }
    BandPool* Pool() const { return _pool; }
    /// Limits drawing to a rectangle of target pixels; null removes the limit.
    void SetClip(const PixelRect* rect);
    /// Fills the whole target (the clip does not apply) with an opaque colour. The fill is skipped when the
    /// first draw after it covers the target opaquely.
    void Clear(Color32 color);
    /// Carries out everything drawn so far; call before anything other than this class touches the pixels,
    /// and before an image drawn since the last Settle goes away.
    void Settle();
    /// Draws the parallelogram c[0], c[1], c[2], c[3] (in order round it, c[0] + c[2] = c[1] + c[3]):
    /// every pixel whose centre falls inside takes the nearest texel of image (null: flat colour)
    /// multiplied by color, blended over the target.
    void DrawParallelogram(const SoftImage* image, const SoftCorner c[4], Color32 color);
    /// Draws the parallelogram from the kept backdrop when it is the same picture (source, opacity) drawn
    /// the same way as the kept one, first in the frame and unclipped: then the picture's texels are not
    /// needed at all, so their page may be let go. False (nothing drawn) otherwise. standIn: drawn the
    /// same way or not (moved by a camera shake), the kept picture stands in for it.
    bool DrawKept(const void* source, const OpacityMap* opacity, const SoftCorner c[4], Color32 color,
                  bool standIn = false);
    /// Drops the kept backdrop if it was drawn from source (a picture going away, whose name may be reused).
    void ForgetKept(const void* source);
    /// Draws the untextured triangle (v[i[0]], v[i[1]], v[i[2]]) (target pixels), its corners' colours
    /// blended across it, over the target: every pixel whose centre falls inside. Shapes that are no
    /// parallelogram (a beam wider at one end, colour fading along it) come this way.
    void DrawTriangle(const Vertex* v, const int* i);

    /// Finds the parallelogram made by the triangles (i[0], i[1], i[2]) and (i[3], i[4], i[5]) when they
    /// share a diagonal, have one colour and map the texture affinely; writes its corners in order round
    /// it. False when the two triangles are anything else (they are then drawn as triangles).
    static bool FindParallelogram(const Vertex* vertices, int vertexCount, const int* i, SoftCorner out[4],
                                  Color32& color);

private:
    struct Quad;
    struct Triangle;
    struct Command;
    uint32_t* Row(int y) const {
        return reinterpret_cast<uint32_t*>(_pixels + static_cast<size_t>(y) * _pitch);
    }
    uint8_t* _pixels = nullptr;
    int _width = 0, _height = 0, _pitch = 0;
    bool _bgra = false;
    PixelRect _clip{};
    BandPool* _pool = nullptr;
    bool Opaque(const SoftImage& image, int loX, int hiX, int loY, int hiY);
    /// The rows whose centres lie within [minY, maxY] and the clip; false when there are none.
    bool ClippedRows(double minY, double maxY, int& y0, int& y1) const;
    /// Records the put-off clear's fill, when there is one.
    void ResolveClear();
    /// Carries out rows [y0, y1) of every recorded command, in order.
    void DrawBand(int y0, int y1, uint32_t* scratch);
    /// The pixels of row y whose centres lie inside the quad.
    static void QuadSpan(const Quad& q, int y, bool xOnly, int& xs, int& xe);
    void DrawQuadRows(const Quad& q, int y0, int y1, uint32_t* scratch) const;
    void DrawTriangleRows(const Triangle& t, int y0, int y1) const;
    std::vector<Command> _commands;
    std::vector<Quad> _quads;
    std::vector<Triangle> _triangles;
    bool _clearPending = false;
    uint32_t _clearWord = 0;
    // The first picture of the frame when it covers the whole target opaquely (a backdrop): what it drew,
    // kept once the same picture came twice running, so a still backdrop costs one copy a frame.
    struct BaseKey {
        const void* source = nullptr;
        const OpacityMap* map = nullptr;
        uint32_t generation = 0;
        SoftCorner corners[4]{};
        Color32 color{};
        bool SamePicture(const BaseKey& o) const;
        bool operator==(const BaseKey& o) const;
    };
    enum class BaseState { NONE, SEEN, KEPT };
    BaseKey _baseKey;
    BaseState _baseState = BaseState::NONE;
    std::vector<uint32_t> _base;
    struct OpaqueMemo {
        const OpacityMap* map = nullptr;
        uint32_t generation = 0;
        int loX = 0, hiX = 0, loY = 0, hiY = 0;
        bool opaque = false;
    } _opaqueMemo;
};

}  // namespace qv

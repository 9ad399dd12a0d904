#pragma once
// Textured parallelograms drawn straight into a 32-bit RGBA buffer: the software target's own blitter.
// Every sprite, glyph, image and line the engine draws is a parallelogram (two triangles sharing a
// diagonal), so one tight loop covers the whole frame; opaque runs are copied, empty runs are skipped.
#include "engine/core/Math.h"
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
class SoftRaster {
public:
    /// The buffer (w × h pixels, rows pitchBytes apart) must outlive the drawing calls. Resets the clip.
    void SetTarget(void* pixels, int w, int h, int pitchBytes);
    /// Limits drawing to a rectangle of target pixels; null removes the limit.
    void SetClip(const PixelRect* rect);
    /// Fills the whole target (the clip does not apply) with an opaque colour. The fill is put off until
    /// something reads or draws the target, and skipped when the first draw covers it all opaquely.
    void Clear(Color32 color);
    /// Carries out a put-off clear; call before anything other than this class touches the pixels.
    void Settle();
    /// Draws the parallelogram c[0], c[1], c[2], c[3] (in order round it, c[0] + c[2] = c[1] + c[3]):
    /// every pixel whose centre falls inside takes the nearest texel of image (null: flat colour)
    /// multiplied by color, blended over the target.
    void DrawParallelogram(const SoftImage* image, const SoftCorner c[4], Color32 color);
    /// Draws the parallelogram from the kept backdrop when it is the same picture (source, opacity) drawn
    /// the same way as the kept one, first in the frame and unclipped: then the picture's texels are not
    /// needed at all, so their page may be let go. False (nothing drawn) otherwise.
    bool DrawKept(const void* source, const OpacityMap* opacity, const SoftCorner c[4], Color32 color);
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
    uint32_t* Row(int y) const {
        return reinterpret_cast<uint32_t*>(_pixels + static_cast<size_t>(y) * _pitch);
    }
    uint8_t* _pixels = nullptr;
    int _width = 0, _height = 0, _pitch = 0;
    PixelRect _clip{};
    std::vector<uint32_t> _scratch;  // one row of gathered texels
    bool Opaque(const SoftImage& image, int loX, int hiX, int loY, int hiY);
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
        bool operator==(const BaseKey& o) const;
    };
    enum class BaseState { NONE, SEEN, KEPT };
    BaseKey _baseKey;
    BaseState _baseState = BaseState::NONE;
    std::vector<uint32_t> _base;
    void CopyBase();
    struct OpaqueMemo {
        const OpacityMap* map = nullptr;
        uint32_t generation = 0;
        int loX = 0, hiX = 0, loY = 0, hiY = 0;
        bool opaque = false;
    } _opaqueMemo;
};

}  // namespace qv

#include "engine/render/SoftRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv {

void OpacityMap::Build(const uint8_t* rgba, int w, int h) {
    runsPerRow = (w + RUN - 1) / RUN;
    runs.assign(static_cast<size_t>(runsPerRow) * h, EMPTY);
    opaqueBefore.assign((static_cast<size_t>(runsPerRow) + 1) * h, 0);
    Rebuild(rgba, w, h, 0, h);
}

void OpacityMap::Rebuild(const uint8_t* rgba, int w, int h, int y0, int y1) {
    if (runsPerRow != (w + RUN - 1) / RUN || runs.size() != static_cast<size_t>(runsPerRow) * h) {
        Build(rgba, w, h);
        return;
    }
    ++generation;
    const size_t stride = static_cast<size_t>(runsPerRow) + 1;
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y) {
        const uint8_t* row = rgba + static_cast<size_t>(y) * w * 4;
        uint8_t* kinds = &runs[static_cast<size_t>(y) * runsPerRow];
        uint16_t* before = &opaqueBefore[static_cast<size_t>(y) * stride];
        for (int r = 0; r < runsPerRow; ++r) {
            bool anyOpaque = false, anyEmpty = false, anyPartial = false;
            for (int x = r * RUN, end = std::min(w, x + RUN); x < end; ++x) {
                uint8_t a = row[x * 4 + 3];
                anyOpaque |= a == 255;
                anyEmpty |= a == 0;
                anyPartial |= a != 0 && a != 255;
            }
            kinds[r] = anyPartial || (anyOpaque && anyEmpty) ? MIXED : (anyOpaque ? OPAQUE : EMPTY);
            before[r + 1] = static_cast<uint16_t>(before[r] + (kinds[r] == OPAQUE));
        }
    }
}

namespace {

// x·m/255 rounded to nearest, exact for 8-bit inputs.
inline uint32_t Mul255(uint32_t x, uint32_t m) {
    uint32_t t = x * m + 128;
    return (t + (t >> 8)) >> 8;
}

struct Modulator {
    uint32_t r = 255, g = 255, b = 255, a = 255;
    uint32_t operator()(uint32_t s) const {
        return Mul255(s & 0xFFu, r) | Mul255((s >> 8) & 0xFFu, g) << 8 | Mul255((s >> 16) & 0xFFu, b) << 16 |
               Mul255(s >> 24, a) << 24;
    }
};

// Source over destination with straight alpha, two channels per multiply: R and B in one word, G and A in
// the other (the source's alpha lane taken as 255 so the result's alpha is a + dA·(1 − a)).
inline void Over(uint32_t& d, uint32_t s) {
    uint32_t a = s >> 24;
    if (a == 0) return;
    if (a == 255) {
        d = s;
        return;
    }
    uint32_t ia = 255 - a, dv = d;
    uint32_t rb = (s & 0xFF00FFu) * a + (dv & 0xFF00FFu) * ia + 0x800080u;
    rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    uint32_t ga = (((s >> 8) & 0xFFu) | 0xFF0000u) * a + ((dv >> 8) & 0xFF00FFu) * ia + 0x800080u;
    ga = (ga + ((ga >> 8) & 0xFF00FFu)) & 0xFF00FF00u;
    d = rb | ga;
}

// Red and blue traded: texels are RGBA bytes, a window's surface is often BGRA.
inline uint32_t SwapRB(uint32_t p) { return (p & 0xFF00FF00u) | (p & 0xFFu) << 16 | (p >> 16 & 0xFFu); }

void SwapCopy(uint32_t* d, const uint32_t* s, int n) {
    for (int i = 0; i < n; ++i) d[i] = SwapRB(s[i]);
}

template <bool MOD>
inline uint32_t Fetch(uint32_t s, const Modulator& m) {
    if constexpr (MOD) return m(s);
    return s;
}

#if defined(__SSE2__)
// Two pixels as eight 16-bit lanes: x·y/255 rounded, exact for 8-bit inputs.
inline __m128i Div255(__m128i t) {
    t = _mm_add_epi16(t, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

template <bool MOD>
inline __m128i OverPair(__m128i s, __m128i d, __m128i mod) {
    if constexpr (MOD) s = Div255(_mm_mullo_epi16(s, mod));
    const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return Div255(_mm_add_epi16(_mm_mullo_epi16(_mm_or_si128(s, alphaLanes), a), _mm_mullo_epi16(d, ia)));
}

template <bool MOD>
inline __m128i ModPair(__m128i s, __m128i mod) {
    if constexpr (MOD) return Div255(_mm_mullo_epi16(s, mod));
    return s;
}

inline __m128i SwapRB(__m128i v) {
    const __m128i ga = _mm_set1_epi32(static_cast<int>(0xFF00FF00u)), low = _mm_set1_epi32(0xFF);
    return _mm_or_si128(_mm_and_si128(v, ga), _mm_or_si128(_mm_slli_epi32(_mm_and_si128(v, low), 16),
                                                           _mm_and_si128(_mm_srli_epi32(v, 16), low)));
}
#endif

// n source texels (already in order) over n target pixels: four at a time where the CPU has SSE2; groups
// of four wholly empty texels are skipped and wholly opaque ones stored without blending. SWAP: the target
// is BGRA (m already in its order).
template <bool MOD, bool SWAP>
void BlendSpan(uint32_t* d, const uint32_t* s, int n, const Modulator& m) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i mod = _mm_set_epi16(
        static_cast<short>(m.a), static_cast<short>(m.b), static_cast<short>(m.g), static_cast<short>(m.r),
        static_cast<short>(m.a), static_cast<short>(m.b), static_cast<short>(m.g), static_cast<short>(m.r));
    for (; i + 4 <= n; i += 4) {
        uint32_t any = s[i] | s[i + 1] | s[i + 2] | s[i + 3], all = s[i] & s[i + 1] & s[i + 2] & s[i + 3];
        if ((any >> 24) == 0) continue;
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if constexpr (SWAP) sv = SwapRB(sv);
        if ((all >> 24) == 255 && (!MOD || m.a == 255)) {
            if constexpr (MOD)
                sv = _mm_packus_epi16(ModPair<MOD>(_mm_unpacklo_epi8(sv, zero), mod),
                                      ModPair<MOD>(_mm_unpackhi_epi8(sv, zero), mod));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sv);
            continue;
        }
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i lo = OverPair<MOD>(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero), mod);
        __m128i hi = OverPair<MOD>(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero), mod);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) Over(d[i], Fetch<MOD>(SWAP ? SwapRB(s[i]) : s[i], m));
}

// One translucent colour over n pixels (a dimming veil, a flat panel): the source's share is worked out
// once, so each pixel costs one multiply-add per channel.
void BlendConstant(uint32_t* d, int n, uint32_t s) {
    const uint32_t a = s >> 24, ia = 255 - a;
    if (a == 0) return;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // Source lanes times alpha (its alpha lane taken as 255, as in Over), plus the rounding bias.
    const short sr = static_cast<short>((s & 0xFF) * a), sg = static_cast<short>(((s >> 8) & 0xFF) * a),
                sb = static_cast<short>(((s >> 16) & 0xFF) * a), sa = static_cast<short>(255 * a);
    const __m128i share = _mm_add_epi16(_mm_set_epi16(sa, sb, sg, sr, sa, sb, sg, sr), _mm_set1_epi16(128));
    const __m128i keep = _mm_set1_epi16(static_cast<short>(ia));
    auto pair = [&](__m128i dst) {
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(dst, keep), share);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    for (; i + 4 <= n; i += 4) {
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i lo = pair(_mm_unpacklo_epi8(dv, zero)), hi = pair(_mm_unpackhi_epi8(dv, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) Over(d[i], s);
}

// Texels tx0 … tx0 + n − 1 of one image row onto n target pixels, one to one.
template <bool MOD, bool SWAP>
void CopyRow(uint32_t* d, const uint32_t* s, int n, int tx0, const uint8_t* runs, const Modulator& m) {
    if (!runs) {
        BlendSpan<MOD, SWAP>(d, s, n, m);
        return;
    }
    constexpr int RUN = OpacityMap::RUN;
    int i = 0;
    while (i < n) {
        int r = (tx0 + i) / RUN;
        uint8_t kind = runs[r];
        int end = (r + 1) * RUN - tx0;
        while (end < n && runs[(tx0 + end) / RUN] == kind) end += RUN;
        end = std::min(end, n);
        if (kind == OpacityMap::OPAQUE && !MOD && SWAP)
            SwapCopy(d + i, s + i, end - i);
        else if (kind == OpacityMap::OPAQUE && !MOD)
            std::memcpy(d + i, s + i, static_cast<size_t>(end - i) * 4);
        else if (kind != OpacityMap::EMPTY)
            BlendSpan<MOD, SWAP>(d + i, s + i, end - i, m);
        i = end;
    }
}

// One image row, stepped in 16.16 fixed point (scaled or mirrored copies), gathered into out.
// (Texels are clamped only on rows whose ends fall outside the quad's texel rectangle, which rounding
// at the quad's edges can cause; elsewhere the stepping stays inside by construction.)
template <bool CLAMP>
void StepRowT(uint32_t* out, const uint32_t* s, int n, int32_t u, int32_t du, int lo, int hi) {
    for (int i = 0; i < n; ++i, u += du) out[i] = s[CLAMP ? std::clamp(u >> 16, lo, hi) : u >> 16];
}

inline bool Inside(int32_t start, int32_t step, int n, int lo, int hi) {
    const int64_t last = (int64_t{start} + int64_t{step} * (n - 1)) >> 16;
    const int first = start >> 16;
    return first >= lo && first <= hi && last >= lo && last <= hi;
}

void StepRow(uint32_t* out, const uint32_t* s, int n, int32_t u, int32_t du, int lo, int hi) {
    if (Inside(u, du, n, lo, hi))
        StepRowT<false>(out, s, n, u, du, lo, hi);
    else
        StepRowT<true>(out, s, n, u, du, lo, hi);
}

// Any direction through the image (rotated or sheared copies), gathered into out.
template <bool CLAMP>
void WalkRowT(uint32_t* out, const SoftImage& img, int n, int32_t u, int32_t du, int32_t v, int32_t dv,
              int loX, int hiX, int loY, int hiY) {
    const uint32_t* texels = img.texels;
    const size_t width = static_cast<size_t>(img.width);
    for (int i = 0; i < n; ++i, u += du, v += dv) {
        int tx = CLAMP ? std::clamp(u >> 16, loX, hiX) : u >> 16;
        int ty = CLAMP ? std::clamp(v >> 16, loY, hiY) : v >> 16;
        out[i] = texels[static_cast<size_t>(ty) * width + static_cast<size_t>(tx)];
    }
}

void WalkRow(uint32_t* out, const SoftImage& img, int n, int32_t u, int32_t du, int32_t v, int32_t dv,
             int loX, int hiX, int loY, int hiY) {
    if (Inside(u, du, n, loX, hiX) && Inside(v, dv, n, loY, hiY))
        WalkRowT<false>(out, img, n, u, du, v, dv, loX, hiX, loY, hiY);
    else
        WalkRowT<true>(out, img, n, u, du, v, dv, loX, hiX, loY, hiY);
}

// True when texels x0 … x1 of row y are all opaque (whole runs read from the map, cut runs texel by texel).
bool RangeOpaque(const SoftImage& image, int y, int x0, int x1) {
    const OpacityMap* o = image.opacity;
    if (!o || o->runs.empty() || x1 < x0) return false;
    constexpr int RUN = OpacityMap::RUN;
    const uint32_t* row = image.texels + static_cast<size_t>(y) * image.width;
    // Whole runs inside [x0, x1] by the per-row count of opaque runs; the cut runs at both ends by texel.
    const int firstRun = (x0 + RUN - 1) / RUN, endRun = (x1 + 1) / RUN;
    if (firstRun >= endRun) {
        for (int x = x0; x <= x1; ++x)
            if ((row[x] >> 24) != 255) return false;
        return true;
    }
    const uint16_t* before = &o->opaqueBefore[static_cast<size_t>(y) * (o->runsPerRow + 1)];
    if (before[endRun] - before[firstRun] != endRun - firstRun) return false;
    for (int x = x0; x < firstRun * RUN; ++x)
        if ((row[x] >> 24) != 255) return false;
    for (int x = endRun * RUN; x <= x1; ++x)
        if ((row[x] >> 24) != 255) return false;
    return true;
}

// Narrows [lo, hi) to the x where a + b·x lies in [0, 1).
void Limit(double a, double b, double& lo, double& hi) {
    if (b > 0) {
        lo = std::max(lo, -a / b);
        hi = std::min(hi, (1 - a) / b);
    } else if (b < 0) {
        lo = std::max(lo, (1 - a) / b);
        hi = std::min(hi, -a / b);
    } else if (a < 0 || a >= 1) {
        hi = lo;
    }
}

// 16.16 fixed point, rounded (inputs far outside any texture are clamped first).
inline int32_t Fixed(double v) {
    constexpr double LIMIT = 1 << 30;
    const double f = std::clamp(v * 65536.0, -LIMIT, LIMIT);
    return static_cast<int32_t>(static_cast<int64_t>(f + (LIMIT + 0.5)) - static_cast<int64_t>(LIMIT));
}

bool Close(Vec2 a, Vec2 b, float eps) { return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps; }

}  // namespace

// A parallelogram as worked out when it was drawn: everything its rows need, in target pixels.
struct SoftRaster::Quad {
    SoftImage image;  // texels null: a flat colour
    int y0 = 0, y1 = 0, cx0 = 0, cx1 = 0;
    bool upright = false;
    int xs = 0, xe = 0;  // an upright quad's span, the same on every row
    double ox = 0, oy = 0, sdx = 0, sdy = 0, tdx = 0, tdy = 0;
    double uO = 0, vO = 0, udx = 0, udy = 0, vdx = 0, vdy = 0;  // texel coordinates at pixel (0, 0)'s centre
    int32_t du = 0, dv = 0;
    int loX = 0, hiX = 0, loY = 0, hiY = 0;
    Color32 color;
    bool modulated = false;
};

struct SoftRaster::Triangle {
    int y0 = 0, y1 = 0, cx0 = 0, cx1 = 0;
    double ox = 0, oy = 0, sdx = 0, sdy = 0, tdx = 0, tdy = 0;
    float cr[3]{}, cg[3]{}, cb[3]{}, ca[3]{};  // corner 0's channel and its changes towards corners 1, 2
    float dr = 0, dg = 0, db = 0, da = 0;      // per pixel to the right
};

struct SoftRaster::Command {
    enum Kind : uint8_t { FILL, COPY_BASE, KEEP_BASE, QUAD, TRIANGLE };
    Kind kind;
    int y0, y1;      // the rows it touches
    uint32_t index;  // into _quads or _triangles; FILL: the colour
};

SoftRaster::SoftRaster() : _pool(&BandPool::Shared()) {}

SoftRaster::~SoftRaster() = default;

void SoftRaster::SetTarget(void* pixels, int w, int h, int pitchBytes, bool bgra) {
    Settle();
    _bgra = bgra;
    _pixels = static_cast<uint8_t*>(pixels);
    _width = w;
    _height = h;
    _pitch = pitchBytes;
    _clip = {0, 0, w, h};
    _clearPending = false;
    std::vector<uint32_t>().swap(_base);
    _baseKey = {};
    _baseState = BaseState::NONE;
}

void SoftRaster::SetClip(const PixelRect* rect) {
    if (!rect) {
        _clip = {0, 0, _width, _height};
        return;
    }
    int x0 = std::max(0, rect->x), y0 = std::max(0, rect->y);
    int x1 = std::min(_width, rect->x + rect->w), y1 = std::min(_height, rect->y + rect->h);
    _clip = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void SoftRaster::Clear(Color32 c) {
    _clearWord = uint32_t{c.r} | uint32_t{c.g} << 8 | uint32_t{c.b} << 16 | 0xFF000000u;
    if (_bgra) _clearWord = SwapRB(_clearWord);
    _clearPending = true;
}

void SoftRaster::ResolveClear() {
    if (!_clearPending) return;
    _clearPending = false;
    _commands.push_back({Command::FILL, 0, _height, _clearWord});
}

void SoftRaster::Settle() {
    ResolveClear();
    if (_commands.empty()) return;
    if (_pixels)
        BandPool::ForBands(_pool, _height, [this](int y0, int y1) {
            thread_local std::vector<uint32_t> scratch;  // one row of gathered texels
            if (scratch.size() < static_cast<size_t>(_width)) scratch.resize(static_cast<size_t>(_width));
            DrawBand(y0, y1, scratch.data());
        });
    _commands.clear();
    _quads.clear();
    _triangles.clear();
}

void SoftRaster::DrawBand(int y0, int y1, uint32_t* scratch) {
    const size_t rowBytes = static_cast<size_t>(_width) * 4;
    for (const Command& c : _commands) {
        const int a = std::max(y0, c.y0), b = std::min(y1, c.y1);
        if (a >= b) continue;
        switch (c.kind) {
            case Command::FILL:
                for (int y = a; y < b; ++y) std::fill_n(Row(y), _width, c.index);
                break;
            case Command::COPY_BASE:
                for (int y = a; y < b; ++y)
                    std::memcpy(Row(y), &_base[static_cast<size_t>(y) * _width], rowBytes);
                break;
            case Command::KEEP_BASE:
                for (int y = a; y < b; ++y)
                    std::memcpy(&_base[static_cast<size_t>(y) * _width], Row(y), rowBytes);
                break;
            case Command::QUAD:
                DrawQuadRows(_quads[c.index], a, b, scratch);
                break;
            case Command::TRIANGLE:
                DrawTriangleRows(_triangles[c.index], a, b);
                break;
        }
    }
}

bool SoftRaster::ClippedRows(double minY, double maxY, int& y0, int& y1) const {
    const int cy0 = _clip.y, cy1 = _clip.y + _clip.h;
    y0 = std::max(cy0, static_cast<int>(std::ceil(std::clamp(minY, cy0 - 1.0, cy1 + 1.0) - 0.5)));
    y1 = std::min(cy1, static_cast<int>(std::ceil(std::clamp(maxY, cy0 - 1.0, cy1 + 1.0) - 0.5)));
    return y0 < y1;
}

bool SoftRaster::Opaque(const SoftImage& image, int loX, int hiX, int loY, int hiY) {
    const OpacityMap* o = image.opacity;
    if (!o || o->runs.empty()) return false;
    if (_opaqueMemo.map == o && _opaqueMemo.generation == o->generation && _opaqueMemo.loX == loX &&
        _opaqueMemo.hiX == hiX && _opaqueMemo.loY == loY && _opaqueMemo.hiY == hiY)
        return _opaqueMemo.opaque;
    bool opaque = true;
    for (int y = loY; y <= hiY && opaque; ++y) opaque = RangeOpaque(image, y, loX, hiX);
    _opaqueMemo = {o, o->generation, loX, hiX, loY, hiY, opaque};
    return opaque;
}
bool SoftRaster::FindParallelogram(const Vertex* vertices, int vertexCount, const int* i, SoftCorner out[4],
                                   Color32& color) {
    for (int k = 0; k < 6; ++k)
        if (i[k] < 0 || i[k] >= vertexCount) return false;
    if (i[0] == i[1] || i[1] == i[2] || i[0] == i[2] || i[3] == i[4] || i[4] == i[5] || i[3] == i[5])
        return false;
    // The shared diagonal a–b, the first triangle's third corner p and the second's q.
    int shared[2], count = 0, p = -1;
    for (int k = 0; k < 3; ++k) {
        bool inSecond = i[k] == i[3] || i[k] == i[4] || i[k] == i[5];
        if (!inSecond)
            p = i[k];
        else if (count < 2)
            shared[count++] = i[k];
        else
            return false;
    }
    if (count != 2 || p < 0) return false;
    int q = -1;
    for (int k = 3; k < 6; ++k)
        if (i[k] != shared[0] && i[k] != shared[1]) q = i[k];
    if (q < 0) return false;
    const Vertex &va = vertices[shared[0]], &vb = vertices[shared[1]], &vp = vertices[p], &vq = vertices[q];
    auto same = [](Color32 x, Color32 y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; };
    if (!same(va.color, vb.color) || !same(va.color, vp.color) || !same(va.color, vq.color)) return false;
    // Diagonals of a parallelogram halve each other, in the target and in the texture alike.
    if (!Close(va.position + vb.position, vp.position + vq.position, 0.01f)) return false;
    if (!Close(va.uv + vb.uv, vp.uv + vq.uv, 1e-5f)) return false;
    out[0] = {va.position, va.uv};
    out[1] = {vp.position, vp.uv};
    out[2] = {vb.position, vb.uv};
    out[3] = {vq.position, vq.uv};
    color = va.color;
    return true;
}

void SoftRaster::DrawParallelogram(const SoftImage* image, const SoftCorner c[4], Color32 color) {
    if (!_pixels || _clip.w <= 0 || _clip.h <= 0 || color.a == 0) return;
    if (image && (!image->texels || image->width <= 0 || image->height <= 0)) return;
    Quad q;
    q.ox = c[0].position.x;
    q.oy = c[0].position.y;
    const double ox = q.ox, oy = q.oy;
    const double e1x = c[1].position.x - ox, e1y = c[1].position.y - oy;
    const double e2x = c[3].position.x - ox, e2y = c[3].position.y - oy;
    const double det = e1x * e2y - e1y * e2x;
    if (std::fabs(det) < 1e-9) return;

    double minY = c[0].position.y, maxY = minY;
    for (int k = 1; k < 4; ++k) {
        minY = std::min<double>(minY, c[k].position.y);
        maxY = std::max<double>(maxY, c[k].position.y);
    }
    q.cx0 = _clip.x;
    q.cx1 = _clip.x + _clip.w;
    if (!ClippedRows(minY, maxY, q.y0, q.y1)) return;

    // s and t place a point along the edges c0→c1 and c0→c3 (0..1 inside); texels follow them affinely.
    q.sdx = e2y / det;
    q.sdy = -e2x / det;
    q.tdx = -e1y / det;
    q.tdy = e1x / det;
    const double W = image ? image->width : 1, H = image ? image->height : 1;
    const double u0 = c[0].uv.x * W, du1 = (c[1].uv.x - c[0].uv.x) * W, du2 = (c[3].uv.x - c[0].uv.x) * W;
    const double v0 = c[0].uv.y * H, dv1 = (c[1].uv.y - c[0].uv.y) * H, dv2 = (c[3].uv.y - c[0].uv.y) * H;
    q.udx = q.sdx * du1 + q.tdx * du2;
    q.vdx = q.sdx * dv1 + q.tdx * dv2;
    q.udy = q.sdy * du1 + q.tdy * du2;
    q.vdy = q.sdy * dv1 + q.tdy * dv2;
    q.du = Fixed(q.udx);
    q.dv = Fixed(q.vdx);

    // Texels stay inside the quad's own texture rectangle (atlas neighbours never bleed in).
    double uMin = u0, uMax = u0, vMin = v0, vMax = v0;
    for (int k = 1; k < 4; ++k) {
        uMin = std::min<double>(uMin, c[k].uv.x * W);
        uMax = std::max<double>(uMax, c[k].uv.x * W);
        vMin = std::min<double>(vMin, c[k].uv.y * H);
        vMax = std::max<double>(vMax, c[k].uv.y * H);
    }
    auto texelRange = [](double lo, double hi, int size, int& first, int& last) {
        first = std::clamp(static_cast<int>(std::floor(lo + 1e-3)), 0, size - 1);
        last = std::clamp(static_cast<int>(std::ceil(hi - 1e-3)) - 1, first, size - 1);
    };
    if (image) {
        q.image = *image;
        texelRange(uMin, uMax, image->width, q.loX, q.hiX);
        texelRange(vMin, vMax, image->height, q.loY, q.hiY);
    }
    q.color = color;
    q.modulated = image && !(color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255);

    q.upright = (e1y == 0 && e2x == 0) || (e1x == 0 && e2y == 0);
    q.xs = q.xe = q.cx0;
    if (q.upright) QuadSpan(q, q.y0, true, q.xs, q.xe);
    bool keepBase = false;
    if (_clearPending) {
        // A picture that covers the whole target with opaque pixels (a backdrop) makes the clear moot.
        const bool covers = q.upright && q.y0 == 0 && q.y1 == _height && q.xs == 0 && q.xe == _width &&
                            _clip.x == 0 && _clip.y == 0 && _clip.w == _width && _clip.h == _height &&
                            color.a == 255 && (!image || Opaque(*image, q.loX, q.hiX, q.loY, q.hiY));
        if (covers)
            _clearPending = false;
        else
            ResolveClear();
        // The same backdrop frame after frame: from the second time on it is kept as drawn, and copied.
        if (covers && image) {
            const BaseKey key{image->source ? image->source : image->texels,
                              image->opacity,
                              image->opacity ? image->opacity->generation : 0,
                              {c[0], c[1], c[2], c[3]},
                              color};
            if (key == _baseKey && _baseState == BaseState::KEPT) {
                _commands.push_back({Command::COPY_BASE, 0, _height, 0});
                return;
            }
            if (key == _baseKey) {
                keepBase = true;
            } else {
                _baseKey = key;
                _baseState = BaseState::SEEN;
            }
        }
    }
    // Texel coordinates at the centre of pixel (0, 0).
    q.uO = u0 + (-ox + 0.5) * q.udx + (-oy + 0.5) * q.udy;
    q.vO = v0 + (-ox + 0.5) * q.vdx + (-oy + 0.5) * q.vdy;
    _commands.push_back({Command::QUAD, q.y0, q.y1, static_cast<uint32_t>(_quads.size())});
    _quads.push_back(q);
    if (keepBase) {
        _base.resize(static_cast<size_t>(_width) * _height);
        _commands.push_back({Command::KEEP_BASE, 0, _height, 0});
        _baseState = BaseState::KEPT;
    }
}

void SoftRaster::QuadSpan(const Quad& q, int y, bool xOnly, int& xs, int& xe) {
    const double yc = y + 0.5 - q.oy;
    const double sA = -q.ox * q.sdx + yc * q.sdy, tA = -q.ox * q.tdx + yc * q.tdy;  // s, t at x = 0
    double lo = q.cx0 - 1.0, hi = q.cx1 + 1.0;
    if (!xOnly || q.sdx != 0) Limit(sA, q.sdx, lo, hi);
    if (!xOnly || q.tdx != 0) Limit(tA, q.tdx, lo, hi);
    xs = xe = q.cx0;
    if (!(lo < hi)) return;
    xs = std::max(q.cx0, static_cast<int>(std::ceil(lo - 0.5)));
    xe = std::min(q.cx1, static_cast<int>(std::ceil(hi - 0.5)));
}

void SoftRaster::DrawQuadRows(const Quad& q, int y0, int y1, uint32_t* scratch) const {
    const SoftImage* image = q.image.texels ? &q.image : nullptr;
    const Color32 color = q.color;
    // Colours in the target's order; texels are traded as they are read.
    const bool swap = _bgra;
    const uint8_t red = swap ? color.b : color.r, blue = swap ? color.r : color.b;
    const Modulator m{red, color.g, blue, color.a};
    const uint32_t flat =
        uint32_t{red} | uint32_t{color.g} << 8 | uint32_t{blue} << 16 | uint32_t{color.a} << 24;
    const int32_t du = q.du, dv = q.dv;
    const int loX = q.loX, hiX = q.hiX, loY = q.loY, hiY = q.hiY;
    int xs = q.xs, xe = q.xe;
    for (int y = y0; y < y1; ++y) {
        if (!q.upright) QuadSpan(q, y, false, xs, xe);
        const int n = xe - xs;
        if (n <= 0) continue;
        uint32_t* d = Row(y) + xs;
        if (!image) {
            if (color.a == 255) {
                std::fill_n(d, n, flat);
            } else {
                BlendConstant(d, n, flat);
            }
            continue;
        }
        const int32_t u = Fixed(q.uO + xs * q.udx + y * q.udy), v = Fixed(q.vO + xs * q.vdx + y * q.vdy);
        const uint32_t* src = scratch;
        int tx0 = 0;
        const uint8_t* runs = nullptr;
        if (dv == 0) {
            const int ty = std::clamp(v >> 16, loY, hiY);
            const uint32_t* srow = image->texels + static_cast<size_t>(ty) * image->width;
            tx0 = u >> 16;
            const int64_t txLast = (int64_t{u} + int64_t{du} * (n - 1)) >> 16;
            if (du == 65536 && tx0 >= loX && txLast <= hiX) {
                src = srow + tx0;
                const OpacityMap* o = image->opacity;
                if (o && !o->runs.empty()) runs = &o->runs[static_cast<size_t>(ty) * o->runsPerRow];
            } else {
                // An opaque stretch of an unmodulated picture (a scaled backdrop) goes straight to the
                // target.
                const int a = std::clamp(std::min<int64_t>(tx0, txLast), int64_t{loX}, int64_t{hiX}),
                          b = std::clamp(std::max<int64_t>(tx0, txLast), int64_t{loX}, int64_t{hiX});
                if (!q.modulated && RangeOpaque(*image, ty, a, b)) {
                    StepRow(d, srow, n, u, du, loX, hiX);
                    if (swap) SwapCopy(d, d, n);
                    continue;
                }
                StepRow(scratch, srow, n, u, du, loX, hiX);
            }
        } else {
            WalkRow(scratch, *image, n, u, du, v, dv, loX, hiX, loY, hiY);
        }
        if (swap)
            q.modulated ? CopyRow<true, true>(d, src, n, tx0, runs, m)
                        : CopyRow<false, true>(d, src, n, tx0, runs, m);
        else
            q.modulated ? CopyRow<true, false>(d, src, n, tx0, runs, m)
                        : CopyRow<false, false>(d, src, n, tx0, runs, m);
    }
}

void SoftRaster::DrawTriangle(const Vertex* v, const int* i) {
    if (!_pixels || _clip.w <= 0 || _clip.h <= 0) return;
    const Vertex &p0 = v[i[0]], &p1 = v[i[1]], &p2 = v[i[2]];
    if (p0.color.a == 0 && p1.color.a == 0 && p2.color.a == 0) return;
    Triangle t;
    t.ox = p0.position.x;
    t.oy = p0.position.y;
    const double ox = t.ox, oy = t.oy;
    const double e1x = p1.position.x - ox, e1y = p1.position.y - oy;
    const double e2x = p2.position.x - ox, e2y = p2.position.y - oy;
    const double det = e1x * e2y - e1y * e2x;
    if (std::fabs(det) < 1e-9) return;
    const double minY = std::min({oy, double{p1.position.y}, double{p2.position.y}});
    const double maxY = std::max({oy, double{p1.position.y}, double{p2.position.y}});
    t.cx0 = _clip.x;
    t.cx1 = _clip.x + _clip.w;
    if (!ClippedRows(minY, maxY, t.y0, t.y1)) return;
    ResolveClear();

    // Barycentric weights of corners 1 and 2 (s, t) are affine in the pixel position; corner 0 has 1 − s − t.
    t.sdx = e2y / det;
    t.sdy = -e2x / det;
    t.tdx = -e1y / det;
    t.tdy = e1x / det;
    auto channel = [&](uint8_t Color32::*c, float out[3]) {
        const float c0 = static_cast<float>(p0.color.*c);
        out[0] = c0;
        out[1] = static_cast<float>(p1.color.*c) - c0;
        out[2] = static_cast<float>(p2.color.*c) - c0;
    };
    channel(_bgra ? &Color32::b : &Color32::r, t.cr);  // in the target's order
    channel(&Color32::g, t.cg);
    channel(_bgra ? &Color32::r : &Color32::b, t.cb);
    channel(&Color32::a, t.ca);
    auto step = [&](const float c[3]) { return static_cast<float>(c[1] * t.sdx + c[2] * t.tdx); };
    t.dr = step(t.cr);
    t.dg = step(t.cg);
    t.db = step(t.cb);
    t.da = step(t.ca);
    _commands.push_back({Command::TRIANGLE, t.y0, t.y1, static_cast<uint32_t>(_triangles.size())});
    _triangles.push_back(t);
}

void SoftRaster::DrawTriangleRows(const Triangle& t, int y0, int y1) const {
    auto at = [](const float c[3], double s, double u) { return c[0] + c[1] * s + c[2] * u; };
    auto byte = [](float x) { return static_cast<uint32_t>(std::clamp(x, 0.f, 255.f) + 0.5f); };
    const int cx0 = t.cx0, cx1 = t.cx1;
    for (int y = y0; y < y1; ++y) {
        const double yc = y + 0.5 - t.oy;
        // s, t at x = 0 on this row
        const double sA = -t.ox * t.sdx + yc * t.sdy, tA = -t.ox * t.tdx + yc * t.tdy;
        double lo = cx0 - 1.0, hi = cx1 + 1.0;
        Limit(sA, t.sdx, lo, hi);
        Limit(tA, t.tdx, lo, hi);
        Limit(1 - sA - tA, -t.sdx - t.tdx, lo, hi);
        if (!(lo < hi)) continue;
        const int xs = std::max(cx0, static_cast<int>(std::ceil(lo - 0.5)));
        const int xe = std::min(cx1, static_cast<int>(std::ceil(hi - 0.5)));
        if (xs >= xe) continue;
        const double s = sA + (xs + 0.5) * t.sdx, u = tA + (xs + 0.5) * t.tdx;
        float r = static_cast<float>(at(t.cr, s, u)), g = static_cast<float>(at(t.cg, s, u));
        float b = static_cast<float>(at(t.cb, s, u)), a = static_cast<float>(at(t.ca, s, u));
        uint32_t* d = Row(y);
        for (int x = xs; x < xe; ++x) {
            Over(d[x], byte(r) | byte(g) << 8 | byte(b) << 16 | byte(a) << 24);
            r += t.dr;
            g += t.dg;
            b += t.db;
            a += t.da;
        }
    }
}

bool SoftRaster::DrawKept(const void* source, const OpacityMap* opacity, const SoftCorner c[4], Color32 color,
                          bool standIn) {
    // The kept picture was first of its frame, covered the whole target opaquely and was unclipped; the
    // same corners and colour over the same opacity runs cover it the same way, so only the frame's state
    // needs checking here.
    if (!_pixels || !_clearPending || _baseState != BaseState::KEPT || !source) return false;
    if (_clip.x != 0 || _clip.y != 0 || _clip.w != _width || _clip.h != _height) return false;
    const BaseKey key{source, opacity, opacity ? opacity->generation : 0, {c[0], c[1], c[2], c[3]}, color};
    if (standIn ? !key.SamePicture(_baseKey) : !(key == _baseKey)) return false;
    _clearPending = false;
    _commands.push_back({Command::COPY_BASE, 0, _height, 0});
    return true;
}

void SoftRaster::ForgetKept(const void* source) {
    if (_baseState == BaseState::NONE || _baseKey.source != source) return;
    Settle();  // recorded copies may still read the kept picture
    std::vector<uint32_t>().swap(_base);
    _baseKey = {};
    _baseState = BaseState::NONE;
}

bool SoftRaster::BaseKey::SamePicture(const BaseKey& o) const {
    return source == o.source && map == o.map && generation == o.generation;
}

bool SoftRaster::BaseKey::operator==(const BaseKey& o) const {
    if (!SamePicture(o)) return false;
    if (color.r != o.color.r || color.g != o.color.g || color.b != o.color.b || color.a != o.color.a)
        return false;
    for (int k = 0; k < 4; ++k)
        if (!(corners[k].position == o.corners[k].position) || !(corners[k].uv == o.corners[k].uv))
            return false;
    return true;
}

}  // namespace qv

// The software target's blitter against a plain per-pixel reference, quad detection, and its interplay with
// SDL's triangles in one batch.
#include "engine/render/SdlRenderer.h"
#include "engine/render/SoftRaster.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace qv {
namespace {

// The texture page is TW by TH texels and the target W by H pixels; both are stored without row
// padding, so y * width + x finds a pixel.
constexpr int TW = 64, TH = 48, W = 160, H = 120;

// Gradients in colour (neighbouring texels differ by at most 2) and alpha in bands: opaque, a ramp, empty
// and opaque again, so every kind of opacity run shows up.
std::vector<uint8_t> TestTexels() {
    std::vector<uint8_t> px(TW * TH * 4);
    for (int y = 0; y < TH; ++y)
        for (int x = 0; x < TW; ++x) {
            // The colour formulas stay within a byte over the whole page: red ends at 40 + 2 * 63
            // = 166, green at 200 - 2 * 47 = 106 and blue at 90 + 63 + 47 = 200. A wrap would put
            // a jump between neighbours and break the tolerance of 2 used in the comparison.
            uint8_t* p = &px[(y * TW + x) * 4];
            p[0] = static_cast<uint8_t>(40 + 2 * x);
            p[1] = static_cast<uint8_t>(200 - 2 * y);
            p[2] = static_cast<uint8_t>(90 + x + y);
            // Columns 0 to 23 are opaque. The ramp runs from 255 at column 24 through 239 at
            // column 25 to 15 at column 39, columns 40 to 47 are empty, and 48 onwards are opaque
            // again.
            p[3] = x < 24 ? 255 : x < 40 ? static_cast<uint8_t>(255 - (x - 24) * 16) : x < 48 ? 0 : 255;
        }
    return px;
}

// Red is the lowest byte and alpha the highest. Red and green vary with the position, so pixel
// (10, 20) holds red 30, green 100, blue 77, and a stray write is unlikely to match what was
// there. Alpha is 255, which lets the reference expect an opaque result.
uint32_t Background(int x, int y) {
    return uint32_t(x * 3 % 256) | uint32_t(y * 5 % 256) << 8 | 77u << 16 | 0xFF000000u;
}

// One picture to draw: centre is in target pixels with y down, size is the extent before turning,
// and color tints the texels or, untextured, is the fill itself. The default columns 2 to 62 with
// the rows 4 to 44 set in Corners make a 60 by 40 sprite, so a size of {60, 40} is one to one.
struct Case {
    const char* name;
    Vec2 centre, size;
    float degrees;
    bool flipX;
    Color32 color;
    bool textured;
    PixelRect clip;                   // w == 0: none
    float texelX0 = 2, texelX1 = 62;  // the sprite's columns in the page
};

// The expected picture, pixel by pixel in doubles; pixels whose centre lies within a hair of an edge or of
// a texel boundary are left out (either answer is right there).
struct Reference {
    // Corner 0 is the origin, corner 1 lies along s and corner 3 along t. Corner 2 is not read, as
    // in a parallelogram it follows from the others.
    SoftCorner c[4];
    const std::vector<uint8_t>* texels;
    Color32 color;
    bool textured;
    // false: ambiguous; otherwise inside tells whether the pixel is drawn and rgba its expected value.
    bool Evaluate(int x, int y, uint32_t dst, bool& inside, int rgba[4]) const {
        // A pixel is judged by its centre, hence the 0.5.
        double px = x + 0.5 - c[0].position.x, py = y + 0.5 - c[0].position.y;
        double e1x = c[1].position.x - c[0].position.x, e1y = c[1].position.y - c[0].position.y;
        double e2x = c[3].position.x - c[0].position.x, e2y = c[3].position.y - c[0].position.y;
        // Solves p = s * e1 + t * e2 by Cramer's rule. For the whole-pixel case corner 0 is (50,
        // 80), e1 is (60, 0) and e2 is (0, -40), so det is -2400. Pixel (50, 79) gives p = (0.5,
        // -0.5), s = 1/120 and t = 1/80: inside, in the sprite's lower-left corner. A shape
        // without area would make det 0.
        double det = e1x * e2y - e1y * e2x;
        double s = (px * e2y - py * e2x) / det, t = (py * e1x - px * e1y) / det;
        // The margin is a fraction of the side, not a pixel distance: 1e-3 of a 60 pixel side is
        // 0.06 pixels.
        auto nearEdge = [](double v) { return std::fabs(v) < 1e-3 || std::fabs(v - 1) < 1e-3; };
        if (nearEdge(s) || nearEdge(t)) return false;
        inside = s > 0 && s < 1 && t > 0 && t < 1;
        if (!inside) return true;
        double src[4] = {color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0};
        if (textured) {
            // Texture coordinates follow the same s and t. In the example above u = 2 + 60/120 =
            // 2.5 and v = 44 - 40/80 = 43.5, so texel (2, 43) is taken, with no blending between
            // neighbours.
            double u = (c[0].uv.x + s * (c[1].uv.x - c[0].uv.x) + t * (c[3].uv.x - c[0].uv.x)) * TW;
            double v = (c[0].uv.y + s * (c[1].uv.y - c[0].uv.y) + t * (c[3].uv.y - c[0].uv.y)) * TH;
            auto nearTexelEdge = [](double w) { return std::fabs(w - std::round(w)) < 1e-3; };
            if (nearTexelEdge(u) || nearTexelEdge(v)) return false;
            int tx = std::clamp(static_cast<int>(std::floor(u)), 0, TW - 1);
            int ty = std::clamp(static_cast<int>(std::floor(v)), 0, TH - 1);
            const uint8_t* p = &(*texels)[(ty * TW + tx) * 4];
            // The tint scales alpha as well as colour, so a translucent tint over a half-clear
            // texel becomes clearer still.
            for (int k = 0; k < 4; ++k) src[k] *= p[k] / 255.0;
        }
        double d[3] = {(dst & 0xFF) / 255.0, (dst >> 8 & 0xFF) / 255.0, (dst >> 16 & 0xFF) / 255.0};
        // Blends with straight alpha: white at alpha 128 over a blue of 77 gives 255 * 0.502 + 77
        // * 0.498, about 166.
        for (int k = 0; k < 3; ++k)
            rgba[k] = static_cast<int>(std::lround((src[k] * src[3] + d[k] * (1 - src[3])) * 255));
        // The background is opaque, and blending over it has to leave it so.
        rgba[3] = 255;
        return true;
    }
};

// Fills out with the case's four corners in the order Reference and DrawParallelogram both work
// from, so the two are given identical geometry.
void Corners(const Case& k, SoftCorner out[4]) {
    // Lower-left, lower-right, upper-right, upper-left of the sprite (y up), then to target pixels (y down).
    const float rad = k.degrees * kPi / 180.f, cs = std::cos(rad), sn = std::sin(rad);
    const Vec2 local[4] = {{-k.size.x / 2, -k.size.y / 2},
                           {k.size.x / 2, -k.size.y / 2},
                           {k.size.x / 2, k.size.y / 2},
                           {-k.size.x / 2, k.size.y / 2}};
    float u0 = k.texelX0 / TW, u1 = k.texelX1 / TW, v0 = 4.f / TH,
          v1 = 44.f / TH;  // a sprite inside the page
    // Mirroring swaps the texture columns and leaves the corners where they are.
    if (k.flipX) std::swap(u0, u1);
    // Row 0 of the texture is its top, so the lower corners get the larger v.
    const Vec2 uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    for (int i = 0; i < 4; ++i) {
        // Turned with y up, then y is subtracted to go to the target's y down, so positive degrees
        // turn anticlockwise on screen. In the quarter turn the lower-left corner (-30, -20)
        // becomes (20, -30) and lands at (100, 90.3).
        Vec2 p{local[i].x * cs - local[i].y * sn, local[i].x * sn + local[i].y * cs};
        out[i] = {{k.centre.x + p.x, k.centre.y - p.y}, uv[i]};
    }
}

// Draws each case over the known background and checks the target against Reference, pixel by
// pixel, both where the picture should be and where nothing may change.
TEST(SoftRasterTest, MatchesAPerPixelReference) {
    const Color32 white{255, 255, 255, 255};
    // Values after the clip replace the sprite's columns: 3 to 23 lies wholly in the opaque band,
    // while the default 2 to 62 crosses the ramp and the empty band too. The case half off the
    // target spans x -20 to 40 and y -15 to 25.
    const Case cases[] = {
        {"one to one, whole pixels", {80, 60}, {60, 40}, 0, false, white, true, {}},
        {"one to one, tinted", {80, 60}, {60, 40}, 0, false, {200, 120, 255, 255}, true, {}},
        {"one to one, translucent tint", {80, 60}, {60, 40}, 0, false, {255, 255, 255, 128}, true, {}},
        {"one to one, off the pixel grid", {80.3f, 59.8f}, {60, 40}, 0, false, white, true, {}},
        {"scaled up", {80, 60}, {150, 100}, 0, false, white, true, {}},
        {"scaled down, tinted", {70.2f, 50.7f}, {37, 23}, 0, false, {90, 255, 160, 255}, true, {}},
        {"mirrored", {81, 61}, {60, 40}, 0, true, white, true, {}},
        {"turned 30 degrees", {80, 60}, {90, 60}, 30, false, white, true, {}},
        {"turned a quarter", {80, 60.3f}, {60, 40}, 90, false, {255, 200, 200, 255}, true, {}},
        {"half off the target", {10, 5}, {60, 40}, 0, false, white, true, {}},
        {"clipped", {80, 60}, {150, 100}, 12, false, white, true, {30, 20, 70, 50}},
        {"scaled, opaque columns only", {80.4f, 60.2f}, {70, 50}, 0, false, white, true, {}, 3, 23},
        {"scaled, opaque columns, mirrored", {80.4f, 60.2f}, {70, 50}, 0, true, white, true, {}, 3, 23},
        {"flat colour", {80, 60}, {50, 30}, 20, false, {10, 200, 30, 255}, false, {}},
        {"flat translucent colour", {80, 60}, {50, 30}, 0, false, {250, 20, 30, 100}, false, {}},
    };
    const std::vector<uint8_t> texels = TestTexels();
    OpacityMap opacity;
    // Built from the final texels; a later change to them would need a new Build, or the opacity
    // runs would no longer describe the picture.
    opacity.Build(texels.data(), TW, TH);
    // Views the RGBA bytes as 32-bit words, with red lowest on a little-endian machine, the layout
    // Background uses. Texels and opacity are passed by pointer and must outlive the drawing.
    SoftImage image{reinterpret_cast<const uint32_t*>(texels.data()), TW, TH, &opacity};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<uint32_t> target(W * H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) target[y * W + x] = Background(x, y);
        SoftRaster raster;
        // The last argument is the row length in bytes, not in pixels.
        raster.SetTarget(target.data(), W, H, W * 4);
        if (k.clip.w > 0) raster.SetClip(&k.clip);
        Reference ref{{}, &texels, k.color, k.textured};
        Corners(k, ref.c);
        raster.DrawParallelogram(k.textured ? &image : nullptr, ref.c, k.color);
        // Drawing may still be pending until Settle, so the target is read only after it.
        raster.Settle();
        int checked = 0, drawn = 0, wrong = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                bool inside = false;
                int want[4];
                uint32_t before = Background(x, y);
                // Pixels too close to an edge or texel boundary are skipped, as rounding may
                // rightly go either way there.
                if (!ref.Evaluate(x, y, before, inside, want)) continue;
                bool clipped = k.clip.w > 0 && (x < k.clip.x || x >= k.clip.x + k.clip.w || y < k.clip.y ||
                                                y >= k.clip.y + k.clip.h);
                uint32_t got = target[y * W + x];
                ++checked;
                // Outside the shape or the clip the pixel must be untouched to the bit; no
                // tolerance applies.
                if (!inside || clipped) {
                    // The count goes up only for a bad pixel. The first five each report a failure
                    // and the rest are counted silently, so one broken case does not flood the
                    // log.
                    if (got != before && wrong++ < 5) ADD_FAILURE() << "drawn outside at " << x << "," << y;
                    continue;
                }
                ++drawn;
                int have[4] = {int(got & 0xFF), int(got >> 8 & 0xFF), int(got >> 16 & 0xFF), int(got >> 24)};
                bool near = true;
                // Two steps per channel allow for rounding and, as neighbouring colours differ by
                // at most 2, for a texel picked one over. Alpha is compared as well.
                for (int c = 0; c < 4; ++c) near = near && std::abs(have[c] - want[c]) <= 2;
                if (!near && wrong++ < 5)
                    ADD_FAILURE() << "at " << x << "," << y << " got " << have[0] << "," << have[1] << ","
                                  << have[2] << "," << have[3] << " want " << want[0] << "," << want[1] << ","
                                  << want[2] << "," << want[3];
            }
        // Counts what the reference expects to be drawn, so a case whose shape falls off the
        // target or is clipped away cannot pass by comparing nothing.
        EXPECT_GT(drawn, 100) << "checked " << checked;
    }
}

// Two triangles may be drawn as one parallelogram only if positions, texture coordinates and
// colours all allow it. Each refused case breaks one condition and keeps the others as they were.
TEST(SoftRasterTest, TellsQuadsFromOtherTriangles) {
    auto vertex = [](float x, float y, float u, float v, uint8_t g = 255) {
        return Vertex{{x, y}, {255, g, 255, 255}, {u, v}};
    };
    // Lower-left, lower-right, upper-right, upper-left as the draw context sends them.
    const Vertex quad[4] = {vertex(0, 10, 0, 1), vertex(10, 10, 1, 1), vertex(10, 0, 1, 0),
                            vertex(0, 0, 0, 0)};
    // Opposite corners sum to (8, 10) and (12, 10), so this is no parallelogram; for the quad
    // above both sums are (10, 10).
    const Vertex trapezoid[4] = {vertex(0, 10, 0, 1), vertex(10, 10, 1, 1), vertex(8, 0, 1, 0),
                                 vertex(2, 0, 0, 0)};
    // The positions are the quad's, but the u of opposite corners sums to 0.7 and 1, so one linear
    // mapping cannot cover both triangles.
    const Vertex bentUv[4] = {vertex(0, 10, 0, 1), vertex(10, 10, 1, 1), vertex(10, 0, 0.7f, 0),
                              vertex(0, 0, 0, 0)};
    // Only the last vertex has another green; a parallelogram carries a single colour, so the pair
    // must stay triangles.
    const Vertex twoColours[4] = {vertex(0, 10, 0, 1), vertex(10, 10, 1, 1), vertex(10, 0, 1, 0),
                                  vertex(0, 0, 0, 0, 10)};
    // The first two rows split the same quad along different diagonals, 1-3 and 0-2. In the last
    // row index 4 is past the four vertices and must be refused.
    struct {
        const char* name;
        const Vertex* vertices;
        int indices[6];
        bool quad;
    } cases[] = {
        {"draw context order", quad, {1, 2, 3, 3, 0, 1}, true},
        {"other diagonal", quad, {0, 1, 2, 0, 2, 3}, true},
        {"trapezoid", trapezoid, {1, 2, 3, 3, 0, 1}, false},
        {"texture not affine", bentUv, {1, 2, 3, 3, 0, 1}, false},
        {"colours differ", twoColours, {1, 2, 3, 3, 0, 1}, false},
        {"same triangle twice", quad, {0, 1, 2, 0, 1, 2}, false},
        {"index out of range", quad, {1, 2, 3, 3, 4, 1}, false},
    };
    for (const auto& k : cases) {
        SoftCorner c[4];
        Color32 color;
        bool found = SoftRaster::FindParallelogram(k.vertices, 4, k.indices, c, color);
        EXPECT_EQ(found, k.quad) << k.name;
        // The corners are looked at only after a match; a refusal promises nothing about them.
        if (found) {
            // Corners go round: opposite corners sum to the same point.
            Vec2 a = c[0].position + c[2].position, b = c[1].position + c[3].position;
            EXPECT_NEAR(a.x, b.x, 1e-4) << k.name;
            EXPECT_NEAR(a.y, b.y, 1e-4) << k.name;
            // Four corners collapsed into one point would also pass the sums above, so the
            // diagonal must have a length.
            EXPECT_NE(c[0].position, c[2].position) << k.name;
        }
    }
}

struct Pixel {
    int r, g, b;
};

// Fetches the whole frame for one pixel, using the width ReadPixels reports. Tests call it
// straight after drawing, so ReadPixels has to include drawing that was put off.
Pixel Read(SdlRenderer& r, int x, int y) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(r.ReadPixels(px, w, h));
    const uint8_t* p = &px[(y * w + x) * 4];
    return {p[0], p[1], p[2]};
}

// Quads and loose triangles may be drawn in different ways, yet in one call later shapes must
// still cover earlier ones.
TEST(SoftRasterTest, QuadsAndOtherTrianglesOfOneBatchKeepTheirOrder) {
    auto renderer = SdlRenderer::CreateSoftware(64, 64);
    ASSERT_NE(renderer, nullptr);
    renderer->Clear({0, 0, 0, 1});
    auto v = [](float x, float y, Color32 c) { return Vertex{{x, y}, c, {0, 0}}; };
    const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    // A red square over everything, a green triangle (not a quad), a blue square, a green trapezoid.
    const Vertex vs[] = {v(0, 64, red),    v(64, 64, red),   v(64, 0, red),   v(0, 0, red),
                         v(0, 0, green),   v(40, 0, green),  v(0, 40, green), v(4, 8, blue),
                         v(12, 8, blue),   v(12, 0, blue),   v(4, 0, blue),   v(30, 63, green),
                         v(63, 63, green), v(60, 45, green), v(33, 45, green)};
    // In order: the red quad (vertices 0 to 3), the green triangle (4 to 6), the blue quad (7 to
    // 10) and the trapezoid (11 to 14), 21 indices in all.
    const int idx[] = {1, 2, 3, 3, 0, 1, 4, 5, 6, 8, 9, 10, 10, 7, 8, 12, 13, 14, 14, 11, 12};
    renderer->DrawGeometry(nullptr, vs, 15, idx, 21);
    auto is = [](Pixel p, int r, int g, int b) { return p.r == r && p.g == g && p.b == b; };
    // Pixel (8, 4) lies in the red, green and blue shapes, so it shows blue only if the order
    // held; (20, 4) is past the blue square, and (40, 30) is in the red one alone.
    EXPECT_TRUE(is(Read(*renderer, 8, 4), 0, 0, 255));   // the blue square over the green triangle
    EXPECT_TRUE(is(Read(*renderer, 20, 4), 0, 255, 0));  // the triangle over the red square
    EXPECT_TRUE(is(Read(*renderer, 40, 30), 255, 0, 0));
    EXPECT_TRUE(is(Read(*renderer, 46, 55), 0, 255, 0));  // the trapezoid, drawn after the quads
}

// Draws a texture as a quad and as a lone triangle, changes its pixels, and draws again, so that
// both ways of drawing must notice the change.
TEST(SoftRasterTest, ChangedTexturePixelsReachTheTarget) {
    auto renderer = SdlRenderer::CreateSoftware(32, 32);
    ASSERT_NE(renderer, nullptr);
    Texture texture(32, 32, std::vector<uint8_t>(32 * 32 * 4, 255));  // opaque white
    const Color32 white{255, 255, 255, 255};
    const Vertex quad[4] = {{{0, 32}, white, {0, 1}},
                            {{32, 32}, white, {1, 1}},
                            {{32, 0}, white, {1, 0}},
                            {{0, 0}, white, {0, 0}}};
    // The triangle covers the upper-left half, where x + y < 32. Pixel (4, 4) is therefore covered
    // by both shapes and (20, 20) by the quad alone.
    const Vertex tri[3] = {{{0, 0}, white, {0, 0}}, {{32, 0}, white, {1, 0}}, {{0, 32}, white, {0, 1}}};
    const int quadIdx[6] = {1, 2, 3, 3, 0, 1}, triIdx[3] = {0, 1, 2};
    auto draw = [&] {
        // Cleared to blue so that transparent texels show up as blue.
        renderer->Clear({0, 0, 1, 1});
        renderer->DrawGeometry(&texture, quad, 4, quadIdx, 6);
        renderer->DrawGeometry(&texture, tri, 3, triIdx, 3);
    };
    draw();
    EXPECT_EQ(Read(*renderer, 20, 20).r, 255);
    EXPECT_EQ(Read(*renderer, 4, 4).r, 255);
    // Now fully transparent: neither the quad (whose runs were opaque) nor SDL's copy may keep the old
    // pixels.
    for (size_t i = 3; i < texture.MutablePixels().size(); i += 4) texture.MutablePixels()[i] = 0;
    // Only alpha was changed and the colour is still white, so opacity remembered from the first
    // draw would paint white again.
    texture.MarkDirty();
    draw();
    // Blue is 255 for white and for the clear alike; it is the red of 0 that tells them apart.
    EXPECT_EQ(Read(*renderer, 20, 20).b, 255);
    EXPECT_EQ(Read(*renderer, 20, 20).r, 0);
    EXPECT_EQ(Read(*renderer, 4, 4).r, 0);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// A clear followed by an opaque picture over the whole target could be skipped. These steps try
// what may and may not hide it: nothing drawn, an opaque texture, one with a hole, a translucent
// tint and a small triangle.
TEST(SoftRasterTest, AClearIsPutOffButNeverLost) {
    auto renderer = SdlRenderer::CreateSoftware(32, 32);
    ASSERT_NE(renderer, nullptr);
    const Color red{1, 0, 0, 1};
    std::vector<uint8_t> opaque(32 * 32 * 4, 255), holed = opaque;
    // Byte 3 of texel (5, 5) is its alpha. The quad is 32 pixels over 32 texels, so the hole lands
    // on target pixel (5, 5).
    holed[(5 * 32 + 5) * 4 + 3] = 0;
    Texture full(32, 32, opaque), withHole(32, 32, holed);
    auto quad = [](Color32 c) {
        return std::vector<Vertex>{
            {{0, 32}, c, {0, 1}}, {{32, 32}, c, {1, 1}}, {{32, 0}, c, {1, 0}}, {{0, 0}, c, {0, 0}}};
    };
    const int idx[6] = {1, 2, 3, 3, 0, 1};
    // Clears to red, then covers the whole target. White and red share a red of 255, so the checks
    // go by green.
    auto covered = [&](const Texture* t, Color32 c) {
        renderer->Clear(red);
        auto v = quad(c);
        renderer->DrawGeometry(t, v.data(), 4, idx, 6);
    };
    renderer->Clear({0, 0, 1, 1});
    EXPECT_EQ(Read(*renderer, 3, 3).b, 255);  // nothing drawn: the clear still shows

    covered(&full, {255, 255, 255, 255});
    EXPECT_EQ(Read(*renderer, 5, 5).g, 255);
    covered(&withHole, {255, 255, 255, 255});
    // The neighbour at (6, 5) is read too: the hole must show the clear without spoiling the
    // opaque texels next to it.
    Pixel hole = Read(*renderer, 5, 5), beside = Read(*renderer, 6, 5);
    EXPECT_TRUE(hole.r == 255 && hole.g == 0) << "the clear shows through the transparent texel";
    EXPECT_EQ(beside.g, 255);
    // Green becomes 255 * 128 / 255 = 128 over a clear without green, while red stays 128 + 127 =
    // 255.
    covered(&full, {255, 255, 255, 128});
    EXPECT_NEAR(Read(*renderer, 9, 9).g, 128, 2);  // translucent: over the clear colour
    EXPECT_EQ(Read(*renderer, 9, 9).r, 255);

    renderer->Clear(red);
    const Color32 green{0, 255, 0, 255};
    // Covers only a corner, so (20, 20) must still show the clear although something was drawn
    // after it.
    const Vertex tri[3] = {{{0, 0}, green, {0, 0}}, {{8, 0}, green, {0, 0}}, {{0, 8}, green, {0, 0}}};
    const int triIdx[3] = {0, 1, 2};
    renderer->DrawGeometry(nullptr, tri, 3, triIdx, 3);  // drawn by SDL on the cleared target
    EXPECT_EQ(Read(*renderer, 1, 1).g, 255);
    EXPECT_EQ(Read(*renderer, 20, 20).r, 255);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// A backdrop repeated frame after frame may be kept and copied. Each frame must equal one drawn
// from scratch, and a changed texture must replace the kept copy.
TEST(SoftRasterTest, AStillBackdropIsCopiedAndFollowsItsTexture) {
    auto renderer = SdlRenderer::CreateSoftware(24, 24);
    ASSERT_NE(renderer, nullptr);
    std::vector<uint8_t> px(32 * 32 * 4, 255);
    // Blue rises by 8 per column and ends at 31 * 8 = 248 without wrapping, so a copy shifted by
    // even one column differs from the reference.
    for (size_t i = 0; i < px.size(); i += 4)
        px[i + 2] = static_cast<uint8_t>(i / 4 % 32 * 8);  // blue by column
    Texture backdrop(32, 32, px);
    const Color32 white{255, 255, 255, 255}, red{255, 0, 0, 255};
    // Larger than the target and scaled, as the game's backdrop is.
    const Vertex quad[4] = {{{-4, 28}, white, {0, 1}},
                            {{28, 28}, white, {1, 1}},
                            {{28, -4}, white, {1, 0}},
                            {{-4, -4}, white, {0, 0}}};
    const Vertex mark[4] = {
        {{2, 4}, red, {0, 0}}, {{4, 4}, red, {0, 0}}, {{4, 2}, red, {0, 0}}, {{2, 2}, red, {0, 0}}};
    const int idx[6] = {1, 2, 3, 3, 0, 1};
    auto read = [](SdlRenderer& r) {
        std::vector<uint8_t> got;
        int w = 0, h = 0;
        r.ReadPixels(got, w, h);
        return got;
    };
    auto reference = SdlRenderer::CreateSoftware(24, 24);  // drawn once: nothing kept
    reference->Clear({0, 0, 0, 1});
    reference->DrawGeometry(&backdrop, quad, 4, idx, 6);
    const std::vector<uint8_t> want = read(*reference);
    // Frames 0 and 2 draw a red mark on top, 1 and 3 do not. If the mark got into the kept
    // backdrop, it would still show in the frames without it.
    for (int frame = 0; frame < 4; ++frame) {
        renderer->Clear({0, 0, 0, 1});
        renderer->DrawGeometry(&backdrop, quad, 4, idx, 6);
        const bool marked = frame % 2 == 0;  // something over the backdrop, some frames
        if (marked) renderer->DrawGeometry(nullptr, mark, 4, idx, 6);
        const std::vector<uint8_t> got = read(*renderer);
        int wrong = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                const size_t at = static_cast<size_t>(y * 24 + x) * 4;
                const bool inMark = marked && x >= 2 && x < 4 && y >= 2 && y < 4;
                // Inside the mark, green tells red from the backdrop, whose green is 255.
                // Elsewhere the four bytes must equal the reference exactly.
                const bool ok = inMark
                                    ? got[at] == 255 && got[at + 1] == 0
                                    : std::equal(got.begin() + at, got.begin() + at + 4, want.begin() + at);
                wrong += !ok;
            }
        EXPECT_EQ(wrong, 0) << "frame " << frame;
    }
    // The backdrop's pixels change: the next frame shows them, not the kept copy.
    for (size_t i = 0; i < backdrop.MutablePixels().size(); i += 4) backdrop.MutablePixels()[i + 1] = 0;
    // Green was 255 in the whole backdrop and is now 0, so any green at the centre would come from
    // the old copy.
    backdrop.MarkDirty();
    renderer->Clear({0, 0, 0, 1});
    renderer->DrawGeometry(&backdrop, quad, 4, idx, 6);
    EXPECT_EQ(Read(*renderer, 12, 12).g, 0);
}

// Untextured triangles of any shape are the blitter's too: a beam's trapezoid, narrowing and fading along
// its length, against the same blend worked out per pixel in doubles (pixels within a hair of an edge left
// out), and nothing drawn outside it.
TEST(SoftRasterTest, GradientTrianglesMatchAPerPixelReference) {
    auto renderer = SdlRenderer::CreateSoftware(W, H);
    ASSERT_NE(renderer, nullptr);
    renderer->Clear({0.2f, 0.4f, 0.6f, 1});
    const Color32 start{255, 80, 40, 230}, end{40, 200, 255, 20};
    const Vertex vs[] = {{{10.3f, 100.2f}, start, {0, 0}},
                         {{150.7f, 20.4f}, end, {0, 0}},
                         {{154.1f, 26.9f}, end, {0, 0}},
                         {{21.8f, 118.6f}, start, {0, 0}}};
    // The triangles share the edge between vertices 0 and 2. Pixels close to it count as near an
    // edge and are left out.
    const int idx[] = {0, 1, 2, 2, 3, 0};
    renderer->DrawGeometry(nullptr, vs, 4, idx, 6);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->ReadPixels(px, w, h));
    // The clear colour in bytes: 51, 102 and 153.
    const double bg[3] = {0.2 * 255, 0.4 * 255, 0.6 * 255};
    int checked = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const uint8_t* p = &px[(y * w + x) * 4];
            int inside = 0;
            bool nearEdge = false;
            double expect[3] = {bg[0], bg[1], bg[2]};
            // The triangles do not overlap, so at most one sets the expected colour, and a pixel
            // in neither keeps the background and is checked for that.
            for (int t = 0; t < 2; ++t) {
                const Vertex &a = vs[idx[t * 3]], &b = vs[idx[t * 3 + 1]], &c = vs[idx[t * 3 + 2]];
                // Twice the triangle's signed area. Dividing by it gives s, the weight of b, and
                // u, the weight of c, whichever way round the corners go; a gets the remainder.
                const double det = (b.position.x - a.position.x) * (c.position.y - a.position.y) -
                                   (b.position.y - a.position.y) * (c.position.x - a.position.x);
                const double qx = x + 0.5 - a.position.x, qy = y + 0.5 - a.position.y;
                const double s =
                    (qx * (c.position.y - a.position.y) - qy * (c.position.x - a.position.x)) / det;
                const double u =
                    ((b.position.x - a.position.x) * qy - (b.position.y - a.position.y) * qx) / det;
                const double r = 1 - s - u;
                // The smallest weight tells the place: above 0.01 is inside, within 0.01 of zero
                // is too near an edge to judge, and below that is outside.
                if (std::min({s, u, r}) > 0.01) {
                    ++inside;
                    // Takes a pointer to a Color32 member, so one formula serves the four
                    // channels.
                    auto mix = [&](uint8_t Color32::*k) {
                        return a.color.*k * r + b.color.*k * s + c.color.*k * u;
                    };
                    // Colour and alpha are mixed separately and multiplied afterwards. Halfway
                    // between start and end alpha is (230 + 20) / 2 = 125, so the source counts
                    // for about 0.49.
                    const double alpha = mix(&Color32::a) / 255;
                    const double src[3] = {mix(&Color32::r), mix(&Color32::g), mix(&Color32::b)};
                    for (int k = 0; k < 3; ++k) expect[k] = src[k] * alpha + bg[k] * (1 - alpha);
                } else if (std::min({s, u, r}) > -0.01) {
                    nearEdge = true;
                }
            }
            if (nearEdge) continue;
            ++checked;
            for (int k = 0; k < 3; ++k)
                ASSERT_NEAR(p[k], expect[k], 2.5) << "pixel " << x << "," << y << " inside " << inside;
        }
    // More than half of the 19200 pixels must have been compared, so the edge margin cannot
    // quietly skip the picture.
    EXPECT_GT(checked, W * H / 2);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// A busy frame with every kind of drawing crossing the bands' edges: a backdrop (drawn, then kept, then
// copied), turned, scaled, tinted and clipped pictures, opaque runs copied whole, flat colours and a
// gradient triangle.
struct BusyFrames {
    // Tall and narrow, so the horizontal bands have many rows to split and the shapes cross from
    // one into the next.
    static constexpr int BW = 96, BH = 200;
    std::vector<uint8_t> texels = TestTexels(), backdropTexels = std::vector<uint8_t>(TW * TH * 4, 255);
    OpacityMap opacity, backdropOpacity;
    // Both images point into this object's own vectors and maps, so a scene must stay where it was
    // built; a copy would point back at the first one.
    SoftImage image, backdrop;
    BusyFrames() {
        // The periods 251 and 83 do not divide the row width of 64, so rows differ from each
        // other: texel 300 gets red 49 and blue 51. Green and alpha stay 255, which keeps the
        // backdrop opaque.
        for (size_t i = 0; i < backdropTexels.size(); i += 4) {
            backdropTexels[i] = static_cast<uint8_t>(i / 4 % 251);
            backdropTexels[i + 2] = static_cast<uint8_t>(i / 4 % 83);
        }
        opacity.Build(texels.data(), TW, TH);
        backdropOpacity.Build(backdropTexels.data(), TW, TH);
        image = {reinterpret_cast<const uint32_t*>(texels.data()), TW, TH, &opacity};
        backdrop = {reinterpret_cast<const uint32_t*>(backdropTexels.data()), TW, TH, &backdropOpacity};
    }
    // Frame n: the balls move with n, the backdrop stays.
    void Draw(SoftRaster& raster, int n) const {
        raster.Clear({20, 30, 40, 255});
        SoftCorner full[4];
        // Nine pixels wider and seven taller than the target, so the backdrop covers it to the
        // edges with no border of its own in view.
        Corners({"backdrop", {BW / 2.f, BH / 2.f}, {BW + 9.f, BH + 7.f}, 0, false, {}, true, {}, 0, TW},
                full);
        // Corners gives v as 4/48 and 44/48; moving them to 0 and 1 uses the full height of the
        // page, as the columns 0 to TW do its width.
        for (SoftCorner& c : full) c.uv.y = c.uv.y < 0.5f ? 0 : 1;
        raster.DrawParallelogram(&backdrop, full, {255, 255, 255, 255});
        for (int k = 0; k < 12; ++k) {
            SoftCorner c[4];
            // The remainders mix the features: 0, 3 and 9 are mirrored, 4 and 9 are flat colour,
            // 0, 4 and 8 are translucent. Ball 6 is white, opaque, upright and one to one. At the
            // last ball the tint is 255 - 99 = 156 and 60 + 165 = 225, still within a byte.
            const Case ball{
                "ball",
                {8.f + 7.3f * k, 11.f + 16.7f * k + n},
                k == 6 ? Vec2{60, 40} : Vec2{30.f + 3 * k, 26.f + 2 * k},
                k % 6 == 0 ? 0.f : 17.f * k + 5.f * n,  // some upright; 6 one to one
                k % 3 == 0 && k != 6,
                {static_cast<uint8_t>(k % 6 ? 255 - 9 * k : 255), static_cast<uint8_t>(k % 6 ? 200 : 255),
                 static_cast<uint8_t>(k % 6 ? 60 + 15 * k : 255), static_cast<uint8_t>(k % 4 ? 255 : 140)},
                k % 5 != 4,
                {}};
            Corners(ball, c);
            const PixelRect clip{5, 30, 70, 120};
            // Balls 1, 5 and 9 are clipped. The others pass null, so a clip does not carry over to
            // the next ball.
            raster.SetClip(k % 4 == 1 ? &clip : nullptr);
            raster.DrawParallelogram(ball.textured ? &image : nullptr, c, ball.color);
        }
        raster.SetClip(nullptr);
        // Reaches from y 8 to 190 of 200 rows, so a band that stepped the gradient differently
        // would show.
        const Vertex beam[3] = {{{3.5f, 190.2f}, {255, 80, 40, 230}, {0, 0}},
                                {{90.7f, 8.4f}, {40, 200, 255, 20}, {0, 0}},
                                {{60.1f, 120.9f}, {40, 200, 255, 90}, {0, 0}}};
        const int idx[3] = {0, 1, 2};
        raster.DrawTriangle(beam, idx);
        // Finishes the frame, so callers may compare the target as soon as Draw returns.
        raster.Settle();
    }
};

// Drawing is carried out in horizontal bands over several threads: the same frames drawn banded and on one
// thread must give the same bytes.
TEST(SoftRasterTest, BandedDrawingGivesTheSameBytesAsOneThread) {
    const BusyFrames scene;
    constexpr int BW = BusyFrames::BW, BH = BusyFrames::BH;
    // Declared before the rasters and therefore destroyed after them, as one of them is given its
    // address.
    BandPool pool(4);
    SoftRaster banded, alone;
    banded.UsePool(&pool);
    alone.UsePool(nullptr);
    std::vector<uint32_t> a(BW * BH), b(BW * BH);
    banded.SetTarget(a.data(), BW, BH, BW * 4);
    alone.SetTarget(b.data(), BW, BH, BW * 4);
    for (int n = 0; n < 4; ++n) {
        // The frames use n = 0, 0, 2, 0: a repeat, then balls moved by 2 pixels, then back again,
        // over a backdrop that stays the same.
        scene.Draw(banded, n % 3 == 2 ? n : 0);
        scene.Draw(alone, n % 3 == 2 ? n : 0);
        int differ = 0;
        // Counts differing words with no tolerance; splitting the work must not change even a
        // rounding step.
        for (size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
        EXPECT_EQ(differ, 0) << "frame " << n;
    }
    // The pool runs any numbered job to the end, each task once, also more tasks than threads.
    struct Count final : BandPool::Job {
        // Tasks may run at the same time on several threads, so each counter is atomic. Atomics
        // cannot be copied, so the vector is created at its full size.
        std::vector<std::atomic<int>> runs = std::vector<std::atomic<int>>(50);
        void Run(int task) override { ++runs[static_cast<size_t>(task)]; }
    } count;
    pool.Run(count, 50);
    int wrong = 0;
    // Anything but 1 is wrong, which catches a task left out as well as one run twice.
    for (auto& r : count.runs) wrong += r.load() != 1;
    EXPECT_EQ(wrong, 0);
}

// A window's surface is often BGRA: drawn into it, the same frames give the same picture with red and blue
// traded, alpha included.
TEST(SoftRasterTest, ABgraTargetGetsTheSamePicture) {
    const BusyFrames scene;
    constexpr int BW = BusyFrames::BW, BH = BusyFrames::BH;
    SoftRaster rgba, bgra;
    std::vector<uint32_t> a(BW * BH), b(BW * BH);
    rgba.SetTarget(a.data(), BW, BH, BW * 4);
    // The last argument marks the target as BGRA; the rest of the setup is the same for both
    // rasters.
    bgra.SetTarget(b.data(), BW, BH, BW * 4, true);
    for (int n = 0; n < 4; ++n) {
        scene.Draw(rgba, n % 3 == 2 ? n : 0);
        scene.Draw(bgra, n % 3 == 2 ? n : 0);
        int differ = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            // Keeps alpha and green and swaps the lowest byte with the third: 0xFF112233 becomes
            // 0xFF332211. The result must then match the RGBA target exactly.
            const uint32_t p = b[i], traded = (p & 0xFF00FF00u) | (p & 0xFFu) << 16 | (p >> 16 & 0xFFu);
            differ += a[i] != traded;
        }
        EXPECT_EQ(differ, 0) << "frame " << n;
    }
}

// A white quad from (0, 0) to (size, size) over the whole texture, and its two triangles.
struct WholeTexture {
    Vertex v[4];
    int idx[6] = {1, 2, 3, 3, 0, 1};
    // Size is in target pixels. On a 32 by 32 texture, 32 draws it one to one and 16 at half
    // scale.
    explicit WholeTexture(float size) {
        const Color32 white{255, 255, 255, 255};
        v[0] = {{0, size}, white, {0, 1}};
        v[1] = {{size, size}, white, {1, 1}};
        v[2] = {{size, 0}, white, {1, 0}};
        v[3] = {{0, 0}, white, {0, 0}};
    }
};

// A texture changed in a few rows only (a glyph added to a page) is scanned again there: the new pixels
// show, the old ones stay.
TEST(SoftRasterTest, RowsMarkedChangedReachTheTarget) {
    auto renderer = SdlRenderer::CreateSoftware(32, 32);
    ASSERT_NE(renderer, nullptr);
    std::vector<uint8_t> px(32 * 32 * 4, 0);
    for (size_t i = 0; i < 32 * 8 * 4; ++i) px[i] = 255;  // the top eight rows opaque white
    Texture page(32, 32, px);
    const WholeTexture quad(32);
    auto draw = [&] {
        renderer->Clear({0, 0, 1, 1});
        renderer->DrawGeometry(&page, quad.v, 4, quad.idx, 6);
    };
    draw();
    // Row 20 is still transparent here, so the blue clear shows. This first draw also lets the
    // renderer take in the page before it changes.
    EXPECT_EQ(Read(*renderer, 4, 20).r, 0);
    auto& pixels = page.MutablePixels();
    for (int y = 16; y < 24; ++y)
        for (int x = 0; x < 32; ++x)
            for (int c = 0; c < 4; ++c) pixels[(y * 32 + x) * 4 + c] = c == 1 ? 0 : 255;  // magenta
    // The bounds are those of the loop above, which wrote rows 16 to 23; a row changed but not
    // named here might still be drawn from its old state.
    page.MarkRowsDirty(16, 24);
    draw();
    // One pixel from each kind of row: 20 was rewritten, 4 was opaque from the start, and 12 was
    // and stays transparent.
    const Pixel added = Read(*renderer, 4, 20), kept = Read(*renderer, 4, 4), empty = Read(*renderer, 4, 12);
    EXPECT_TRUE(added.r == 255 && added.g == 0 && added.b == 255);
    EXPECT_TRUE(kept.r == 255 && kept.g == 255);
    EXPECT_TRUE(empty.r == 0 && empty.b == 255);
}

// Drawing is carried out later: a texture that goes away right after it was drawn still shows.
TEST(SoftRasterTest, ATextureGoneBeforeTheFrameEndsStillShows) {
    auto renderer = SdlRenderer::CreateSoftware(32, 32);
    ASSERT_NE(renderer, nullptr);
    auto texture = std::make_unique<Texture>(32, 32, std::vector<uint8_t>(32 * 32 * 4, 255));
    const WholeTexture quad(16);
    renderer->Clear({0, 0, 0, 1});
    renderer->DrawGeometry(texture.get(), quad.v, 4, quad.idx, 6);
    // The renderer was given only a raw pointer, and the draw may still be waiting. It must be
    // carried out, or its pixels kept, before this memory goes.
    texture.reset();
    renderer->Finish();
    EXPECT_EQ(Read(*renderer, 8, 8).g, 255);
    // The quad ends at 16, so (24, 24) keeps the black clear.
    EXPECT_EQ(Read(*renderer, 24, 24).g, 0);
}

}  // namespace
}  // namespace qv

/*
 * Checks text from the markup up to the drawn pixels: colour tags and UTF-8 decoding, line layout,
 * glyph textures, outlines and the choice of a fallback font. The tag tests work on plain strings
 * and need no engine, while the drawing tests share a fixture with a headless renderer and a
 * camera. What a font looks like depends on the machine, so drawn text is held to bounds or
 * compared with other text instead of exact pixels. Tests that need glyphs are skipped when no
 * font is found.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/FontCache.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RichText.h"
#include "engine/render/TestAtlas.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TextRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qv {
namespace {

// Expected strings go through the same decoder that is under test, so the decoder is also checked
// on its own against written-out code points at the end of the tag test.
std::u32string U(const char* s) { return RichText::DecodeUtf8(s); }

TEST(RichTextTest, ColourTagsTable) {
    const Color base{1, 1, 1, 1};
    const Color yellow = Color::Bytes(255, 255, 0), red = Color::Bytes(255, 0, 0);
    struct Case {
        const char* text;
        const char* shown;  // characters drawn
        std::string
            colours;  // per character: w base, y yellow, r red, o orange, g grey, h #336699, a #FF000080
    } cases[] = {
        {"<color=yellow>50</color>", "50", "yy"},
        {"a<color=red>b</color>c", "abc", "wrw"},
        {"<COLOR=Yellow>x</Color>", "x", "y"},
        {"<color=\"red\">x</color>", "x", "r"},
        {"<color=grey>x</color><color=gray>y</color>", "xy", "gg"},
        {"<color=orange>o</color>", "o", "o"},
        {"<color=#336699>h</color>", "h", "h"},
        {"<color=#FF000080>a</color>", "a", "a"},
        {"<color=yellow>a<color=red>b</color>c</color>", "abc", "yry"},
        // Malformed or unpaired tags are plain text.
        {"<color=yellow>50", "<color=yellow>50", "wwwwwwwwwwwwwwww"},
        {"50</color>", "50</color>", "wwwwwwwwww"},
        {"<color=nocolour>x</color>", "<color=nocolour>x</color>", std::string(25, 'w')},
        {"<color=#12345>x</color>", "<color=#12345>x</color>", std::string(23, 'w')},
        {"<color=#GGGGGG>x</color>", "<color=#GGGGGG>x</color>", std::string(24, 'w')},
        {"<color=red x", "<color=red x", "wwwwwwwwwwww"},
        {"1 < 2 > 0", "1 < 2 > 0", "wwwwwwwww"},
        {"<b>x</b>", "<b>x</b>", "wwwwwwww"},
        {"", "", ""},
    };
    // Text and colours are compared separately. The size check is fatal because the loop after it
    // indexes colours by the position in chars. A nested tag must give the outer colour back when
    // it closes, as in "yry".
    for (const auto& c : cases) {
        auto chars = RichText::Parse(c.text, base);
        std::u32string shown;
        for (auto& ch : chars) shown.push_back(ch.codepoint);
        EXPECT_EQ(shown, U(c.shown)) << c.text;
        const std::string& colours = c.colours;
        ASSERT_EQ(chars.size(), colours.size()) << c.text;
        for (size_t i = 0; i < chars.size(); ++i) {
            Color want = base;
            switch (colours[i]) {
                case 'y':
                    want = yellow;
                    break;
                case 'r':
                    want = red;
                    break;
                case 'o':
                    want = Color::Bytes(255, 165, 0);
                    break;
                case 'g':
                    want = Color::Bytes(128, 128, 128);
                    break;
                case 'h':
                    want = Color::Bytes(0x33, 0x66, 0x99);
                    break;
                case 'a':
                    want = Color::Bytes(255, 0, 0, 128);
                    break;
                default:
                    break;
            }
            EXPECT_EQ(chars[i].color, want) << c.text << " at " << i;
        }
    }
    // Tag colours fade with the base alpha; rich text off keeps tags as text.
    EXPECT_FLOAT_EQ(RichText::Parse("<color=red>x</color>", {1, 1, 1, 0.5f})[0].color.a, 0.5f);
    // With rich text off all 20 characters remain: 11 for the opening tag, 1 for x and 8 for the
    // closing tag.
    EXPECT_EQ(RichText::Parse("<color=red>x</color>", base, false).size(), 20u);
    EXPECT_EQ(RichText::StripTags("Get <color=yellow>50</color> coins"), "Get 50 coins");
    EXPECT_EQ(U("é€"), (std::u32string{0xE9, 0x20AC}));
    // The literal is split because a hex escape takes every hex digit that follows, and the letter
    // a is one. An invalid byte becomes U+FFFD and decoding goes on with the next byte.
    EXPECT_EQ(U("\xff"
                "a"),
              (std::u32string{0xFFFD, 'a'}));
}

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = test::MakeTestAssetRoot("text");
        engine = std::make_unique<Engine>(EngineConfig{.assetRoot = root});
        render = RenderSystem::CreateHeadless(*engine);
        GameObject::Create("Camera")->AddComponent<Camera>();
    }
    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(root);
    }
    // Bounding box (pixels) of everything not background in the last frame.
    struct Box {
        // Starts inside out, so the first pixel found sets all four sides. The sides are
        // inclusive, and with nothing drawn count stays 0 and x1 stays -1.
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
        int count = 0;
    };
    // Draws a frame and scans all of it. Only the red byte is looked at and must exceed 128, so a
    // text has to be given a colour with strong red to be found here.
    Box Drawn() {
        render->DrawFrame();
        std::vector<uint8_t> px;
        int w, h;
        render->Backend().ReadPixels(px, w, h);
        Box b;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (px[(static_cast<size_t>(y) * w + x) * 4] > 128) {
                    b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
                    b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
                    ++b.count;
                }
        return b;
    }
    std::string root;
    std::unique_ptr<Engine> engine;
    RenderSystem* render = nullptr;
};

TEST_F(TextTest, WorldTextIsDrawnAroundItsAnchor) {
    if (!FontCache::Current()->HasFont()) GTEST_SKIP() << "no font installed";
    auto* t = GameObject::Create("Number")->AddComponent<TextRenderer>();
    // The object stays at the origin, pixel (360, 640), and no alignment is set: the box must be
    // centred on that column and reach both above and below that row.
    t->SetText("88");
    t->SetCharacterSize(1.0f);  // one line is 100 px tall
    t->SetColor({1, 0, 0, 1});
    Box b = Drawn();
    ASSERT_GT(b.count, 100);
    EXPECT_NEAR((b.x0 + b.x1) / 2.0, 360, 4);
    EXPECT_LT(b.y1 - b.y0, 100);
    EXPECT_GT(b.y1 - b.y0, 50);
    EXPECT_LT(b.y0, 640);
    EXPECT_GT(b.y1, 640);

    t->SetAlignment(TextAnchor::UpperLeft);  // the block hangs right of and below the object's position
    Box ul = Drawn();
    EXPECT_GE(ul.x0, 360);
    EXPECT_GE(ul.y0, 640);
    t->SetAlignment(TextAnchor::LowerRight);
    Box lr = Drawn();
    // The block now ends at the anchor, with one pixel of room for the edge.
    EXPECT_LE(lr.x1, 361);
    EXPECT_LE(lr.y1, 641);
}

TEST_F(TextTest, ChangingNumbersUploadsNoTexture) {
    if (!FontCache::Current()->HasFont()) GTEST_SKIP() << "no font installed";
    std::vector<TextRenderer*> numbers;
    for (int i = 0; i < 50; ++i) {
        auto* go = GameObject::Create("n");
        go->GetTransform()->SetPosition({(i % 10) * 0.6f - 3, (i / 10) * 1.0f - 2});
        auto* t = go->AddComponent<TextRenderer>();
        // All ten digits are shown once, so every number set later is made of glyphs that are
        // already in the texture.
        t->SetText("0123456789");
        numbers.push_back(t);
    }
    engine->Frame(1.f / 60);  // first frame: the digits are rasterised and uploaded
    long uploads = render->Backend().TextureUploads();
    int pages = FontCache::Current()->PageCount();
    // Each text gets another number from 0 to 999 in each frame; text 2 in frame 1, for example,
    // shows 7 + 26 = 33. Neither uploads nor pages may grow over all these rebuilds.
    for (int frame = 0; frame < 1000; ++frame) {
        for (size_t i = 0; i < numbers.size(); ++i)
            numbers[i]->SetText(std::to_string((frame * 7 + static_cast<int>(i) * 13) % 1000));
        engine->Frame(1.f / 60);
    }
    EXPECT_EQ(render->Backend().TextureUploads(), uploads);
    EXPECT_EQ(FontCache::Current()->PageCount(), pages);
    // A new glyph costs exactly one upload of its page.
    numbers[0]->SetText("Q");
    engine->Frame(1.f / 60);
    EXPECT_EQ(render->Backend().TextureUploads(), uploads + 1);
}

// An outline is drawn as one ring picture per glyph; it must look as its four offset copies drawn one over
// the other under the text do (here drawn by hand as four more texts).
TEST_F(TextTest, OutlineRingsLookAsTheirFourCopies) {
    if (!FontCache::Current()->HasFont()) GTEST_SKIP() << "no font installed";
    // The ink is translucent on purpose: where two copies overlap, coverage rises from 0.85 to 1 -
    // 0.15 × 0.15 = 0.9775, and the ring has to show that build-up too.
    const Color ink{0.12f, 0.1f, 0.16f, 0.85f};
    // 4 px at 100 px per unit.
    const float d = 0.04f;
    auto frame = [&] {
        render->DrawFrame();
        std::vector<uint8_t> px;
        int w, h;
        render->Backend().ReadPixels(px, w, h);
        return px;
    };
    // Returns the object so that the caller can destroy it or set an effect on its renderer.
    auto text = [&](Vec2 at, Color c) {
        GameObject* go = GameObject::Create("Text");
        go->GetTransform()->SetPosition({at.x, at.y, 0});
        auto* t = go->AddComponent<TextRenderer>();
        t->SetText("80");
        t->SetCharacterSize(1.0f);
        t->SetColor(c);
        return go;
    };
    GameObject* ringed = text({0, 0}, {1, 0.8f, 0.3f, 1});
    ringed->GetComponent<TextRenderer>()->SetEffect(TextEffect::Outline, ink, {d, d});
    const std::vector<uint8_t> once = frame();
    // Four offset copies and the text itself would take 10 quads for two glyphs.
    EXPECT_EQ(ringed->GetComponent<TextRenderer>()->Mesh().QuadCount(), 4u);  // two rings, two glyphs
    Destroy(ringed);
    // A frame is run after Destroy so that the ringed text does not show in the second picture.
    engine->Frame(1.f / 60);
    // The ink copies are created before the coloured text, which has to lie on top of them.
    for (Vec2 o : {Vec2{d, d}, Vec2{-d, d}, Vec2{d, -d}, Vec2{-d, -d}}) text(o, ink);
    text({0, 0}, {1, 0.8f, 0.3f, 1});
    const std::vector<uint8_t> copies = frame();
    ASSERT_EQ(once.size(), copies.size());
    int drawn = 0, off = 0;
    for (size_t i = 0; i < once.size(); i += 4) {
        int diff = 0;
        // The largest difference among red, green and blue counts. The bytes are promoted to int
        // before subtracting, so a negative difference does not wrap around.
        for (int k = 0; k < 3; ++k) diff = std::max(diff, std::abs(once[i + k] - copies[i + k]));
        // A pixel counts as drawn when it differs from the first one, the top left corner, which
        // the text in the middle does not reach.
        drawn += copies[i] != copies[0] || copies[i + 1] != copies[1] || copies[i + 2] != copies[2];
        off += diff > 12;
    }
    // Two empty pictures would agree perfectly, so enough drawn pixels are demanded first. Then
    // fewer than one in twenty may be off: under 100 for 2000 drawn.
    EXPECT_GT(drawn, 1000);
    // Only along the outline's edge, where a copy lands between texels, may the two differ much.
    EXPECT_LT(off, drawn / 20) << "of " << drawn;
}

TEST_F(TextTest, LayoutAlignsWrapsAndFits) {
    if (!FontCache::Current()->HasFont()) GTEST_SKIP() << "no font installed";
    TextMesh mesh;
    TextStyle style;
    style.fontSize = 40;
    // Without wrapping only the newline breaks the text. The width measured here belongs to the
    // longer line, "two three", and sets the box for the next step.
    mesh.Set("one\ntwo three", style, {0, 0, 1000, 500});
    EXPECT_EQ(mesh.LineCount(), 2);
    float wide = mesh.Size().x;
    style.wrap = true;
    // At 0.7 of its width "two three" no longer fits and breaks at the space, which makes three
    // lines with "one".
    mesh.Set("one\ntwo three", style, {0, 0, wide * 0.7f, 500});
    EXPECT_EQ(mesh.LineCount(), 3);
    EXPECT_LE(mesh.Size().x, wide * 0.7f);
    mesh.Set("abcdefghijklmnopqrstuvwxyz", style, {0, 0, 100, 500});  // one long word breaks inside
    EXPECT_GT(mesh.LineCount(), 3);
    EXPECT_LE(mesh.Size().x, 100.f);

    TextStyle fit;
    // Best fit has to pick a size from 8 to 80 at which the text stays within the box in both
    // directions. The second box has room to spare, so there the size must stop at the maximum.
    fit.bestFit = true;
    fit.minSize = 8;
    fit.maxSize = 80;
    mesh.Set("a rather long label", fit, {0, 0, 200, 60});
    EXPECT_LT(mesh.UsedFontSize(), 80);
    EXPECT_GE(mesh.UsedFontSize(), 8);
    EXPECT_LE(mesh.Size().x, 200.f);
    EXPECT_LE(mesh.Size().y, 60.f);
    mesh.Set("ok", fit, {0, 0, 2000, 2000});
    EXPECT_EQ(mesh.UsedFontSize(), 80);
}

TEST(FontCacheTest, MissingFontFallsBackAndSaysSoOnce) {
    Engine engine;
    Log::SetEnabled(true);
    testing::internal::CaptureStderr();
    FontCache a("/nonexistent/QuorvaneTest.ttf");
    // Two caches ask for the same missing file, yet one line is expected in all: the fallback is
    // to be reported once per path and not once per cache.
    FontCache b("/nonexistent/QuorvaneTest.ttf");
    std::string log = testing::internal::GetCapturedStderr();
    Log::SetEnabled(false);
    EXPECT_EQ(a.FontPath(), FontCache::ResolveFontPath(""));
    // The log and the glyph size can be checked only where a fallback font was found.
    if (a.HasFont()) {
        EXPECT_NE(log.find("QuorvaneTest.ttf"), std::string::npos) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_NE(a.Get(20), nullptr);
    }
    // With no font at all, text lays out and draws nothing.
    FontCache none("");
    // Runs only on machines without any font; elsewhere the check is passed over.
    if (!none.HasFont()) {
        EXPECT_EQ(none.Get(20), nullptr);
    }
}

}  // namespace
}  // namespace qv

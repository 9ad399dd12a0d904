// One software-rendered 720 × 1280 frame with 1,000 sprites and 200 numbers that change every frame,
// drawn through the engine and, in the same run, by plain SDL calls on the same target. The argument is the
// sprites' size in pixels: the software blitter's fill rate, not the engine, sets the absolute time.
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/FontCache.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each number sits on the sprite of the same index, so NUMBERS must not exceed SPRITES.
constexpr int SPRITES = 1000, NUMBERS = 200;

// Four anti-aliased discs of size × size pixels in one atlas.
std::string MakeAtlas(int size) {
    // Leaves 4 empty pixels between discs. At size 48 they start at x 2, 54, 106 and 158, and the
    // last ends at 206. The 256 × 64 image has room for sizes up to 60.
    const int cell = size + 4;
    namespace fs = std::filesystem;
    // The process id keeps runs at the same time out of each other's files. The directory is left
    // for the caller to remove.
    fs::path root = fs::temp_directory_path() / ("qv_bench_render_" + std::to_string(::getpid()));
    fs::create_directories(root / "atlases");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 256, 64, 32, SDL_PIXELFORMAT_RGBA32);
    std::string json = R"({ "image": "bench.png", "sprites": [)";
    for (int k = 0; k < 4; ++k) {
        int ox = 2 + k * cell, oy = 2;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 256; ++x) {
                // Pixels outside the disc's square are left as they were: transparent, or part of
                // another disc.
                if (x < ox || x >= ox + size || y < oy || y >= oy + size) continue;
                float dx = x - ox - size / 2.f + 0.5f, dy = y - oy - size / 2.f + 0.5f;
                // Alpha falls from full to zero over one pixel at the rim. At size 48 the radius
                // is 24, so a pixel centre 23.5 away gets 0.5, stored as 127.
                float a = std::clamp(size / 2.f - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
                uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
                p[0] = 255, p[1] = static_cast<uint8_t>(200 - k * 40), p[2] = static_cast<uint8_t>(60 * k);
                p[3] = static_cast<uint8_t>(a * 255);
            }
        // The rectangle written here must match the source rectangle in Raw::Frame, which computes
        // it again from the size instead of reading the JSON.
        json += (k ? "," : "") + std::string(R"({ "path": "Bench/ball_)") + std::to_string(k) +
                R"(", "x": )" + std::to_string(ox) + R"(, "y": 2, "w": )" + std::to_string(size) +
                R"(, "h": )" + std::to_string(size) + " }";
    }
    json += "] }";
    IMG_SavePNG(s, (root / "atlases" / "bench.png").c_str());
    SDL_FreeSurface(s);
    // The temporary stream closes at the end of this statement, so the file is complete before an
    // engine opens it.
    std::ofstream(root / "atlases" / "bench.json") << json;
    return root.string();
}

// Members are initialised in the order declared, and that order matters: the size makes the atlas,
// its directory becomes the engine's asset root, and the renderer needs the engine. Moving root
// below engine would hand over an unconstructed string.
struct Scene {
    int size;
    std::string root;
    qv::Engine engine{qv::EngineConfig{.assetRoot = root}};
    qv::RenderSystem* render = qv::RenderSystem::CreateHeadless(engine);
    std::vector<qv::TextRenderer*> numbers;
    struct Placed {
        float x, y;
        int sprite;
        SDL_Color color;
    };
    // Keeps what the engine's objects were given, so Raw can draw the same picture without asking
    // the engine.
    std::vector<Placed> placed;
    long frame = 0;

    explicit Scene(int spriteSize) : size(spriteSize), root(MakeAtlas(spriteSize)) {
        qv::GameObject::Create("Camera")->AddComponent<qv::Camera>();
        // A fixed seed gives the same picture on every run and for both ways of drawing.
        uint32_t seed = 12345;
        // A linear congruential generator that wraps at 32 bits. The shift drops the low bits,
        // which repeat with short periods and would show in the small remainders taken below.
        auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
        for (int i = 0; i < SPRITES; ++i) {
            // Centres fall within ±3.4 by ±6.2 units, at least 20 pixels inside the frame at 100
            // pixels per unit. Sprites of 48 pixels can therefore hang over the edge by up to 4.
            float x = (next() % 680) / 100.f - 3.4f, y = (next() % 1240) / 100.f - 6.2f;
            int k = static_cast<int>(next() % 4);
            SDL_Color c{static_cast<uint8_t>(155 + next() % 100), static_cast<uint8_t>(155 + next() % 100),
                        255, 255};
            auto* go = qv::GameObject::Create("s");
            go->GetTransform()->SetPosition({x, y});
            auto* sr = go->AddComponent<qv::SpriteRenderer>();
            sr->SetSprite("Bench/ball_" + std::to_string(k));
            sr->SetColor(qv::Color::Bytes(c.r, c.g, c.b));
            sr->SetSortingOrder(1);
            placed.push_back({x, y, k, c});
        }
        for (int i = 0; i < NUMBERS; ++i) {
            auto* go = qv::GameObject::Create("n");
            go->GetTransform()->SetPosition({placed[i].x, placed[i].y});
            auto* t = go->AddComponent<qv::TextRenderer>();
            t->SetFontSize(24);
            t->SetCharacterSize(0.24f);
            // Above the sprites' order of 1, so the numbers are drawn over the discs, as Raw does
            // by drawing them last.
            t->SetSortingOrder(2);
            numbers.push_back(t);
        }
    }
    ~Scene() { std::filesystem::remove_all(root); }

    void EngineFrame() {
        ++frame;
        // Every text differs from the one before, so no number can be reused from the last frame.
        // Number 1 shows 38 in frame 1 and 39 in frame 2; the remainder keeps it to three digits.
        for (int i = 0; i < NUMBERS; ++i) numbers[i]->SetText(std::to_string((i * 37 + frame) % 1000));
        render->DrawFrame();
    }
};

// The same picture by plain SDL: one copy per sprite with colour modulation, one per digit from a strip,
// on a target of the same size in the format SDL's blitter is fastest with (ARGB8888 both sides).
struct Raw {
    // Declared before the renderer because the renderer is created on this surface.
    SDL_Surface* target;
    SDL_Renderer* r;
    SDL_Texture* atlas = nullptr;
    SDL_Texture* digits = nullptr;
    int digitW[10] = {}, digitX[10] = {}, digitH = 0;
    TTF_Font* font = nullptr;

    explicit Raw(Scene& s)
        : target(SDL_CreateRGBSurfaceWithFormat(0, s.render->Backend().OutputWidth(),
                                                s.render->Backend().OutputHeight(), 32,
                                                SDL_PIXELFORMAT_ARGB8888)),
          r(SDL_CreateSoftwareRenderer(target)) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_Surface* png = IMG_Load((s.root + "/atlases/bench.png").c_str());
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
        atlas = SDL_CreateTextureFromSurface(r, argb);
        SDL_FreeSurface(argb);
        SDL_FreeSurface(png);
        // Without blending, the transparent corners of each disc would overwrite what lies
        // beneath.
        SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
        TTF_Init();
        font = TTF_OpenFont(qv::FontCache::ResolveFontPath(QV_FONT_PATH).c_str(), 24);
        SDL_Surface* strip = TTF_RenderUTF8_Blended(font, "0123456789", SDL_Color{255, 255, 255, 255});
        digits = SDL_CreateTextureFromSurface(r, strip);
        // Read before the strip is freed; the texture made from it stays.
        digitH = strip->h;
        SDL_FreeSurface(strip);
        int x = 0;
        for (int d = 0; d < 10; ++d) {
            int minx, maxx, miny, maxy, adv;
            // The advances add up to each digit's column in the strip. If every digit advanced 13
            // pixels, digit 3 would start at 39.
            TTF_GlyphMetrics32(font, static_cast<Uint32>('0' + d), &minx, &maxx, &miny, &maxy, &adv);
            digitX[d] = x;
            digitW[d] = adv;
            x += adv;
        }
    }
    ~Raw() {
        // Textures go before the renderer that owns them, the font before SDL_ttf shuts down, and
        // the surface last because the renderer draws into it.
        SDL_DestroyTexture(atlas);
        SDL_DestroyTexture(digits);
        TTF_CloseFont(font);
        TTF_Quit();
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(target);
    }
    void Frame(Scene& s) {
        // Shares the scene's counter with EngineFrame, so when both run in turn each still draws
        // new numbers.
        ++s.frame;
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (auto& p : s.placed) {
            const int size = s.size;
            SDL_Rect src{2 + p.sprite * (size + 4), 2, size, size};
            // Maps units to pixels at 100 per unit from the centre (360, 640), with y flipped
            // because SDL counts downwards. A 48-pixel sprite at (1, 2) is centred on (460, 440),
            // so its corner is at (436, 416).
            SDL_FRect dst{360 + p.x * 100 - size / 2.f, 640 - p.y * 100 - size / 2.f,
                          static_cast<float>(size), static_cast<float>(size)};
            // The modulation belongs to the shared atlas texture, so it has to be set again before
            // each copy.
            SDL_SetTextureColorMod(atlas, p.color.r, p.color.g, p.color.b);
            SDL_RenderCopyF(r, atlas, &src, &dst);
        }
        for (int i = 0; i < NUMBERS; ++i) {
            std::string text = std::to_string((i * 37 + s.frame) % 1000);
            float w = 0;
            // The whole width is needed before the first digit is placed, to centre the text on
            // its sprite.
            for (char c : text) w += digitW[c - '0'];
            float x = 360 + s.placed[i].x * 100 - w / 2, y = 640 - s.placed[i].y * 100 - digitH / 2.f;
            for (char c : text) {
                int d = c - '0';
                SDL_Rect src{digitX[d], 0, digitW[d], digitH};
                SDL_FRect dst{x, y, static_cast<float>(digitW[d]), static_cast<float>(digitH)};
                SDL_RenderCopyF(r, digits, &src, &dst);
                x += digitW[d];
            }
        }
        // SDL may queue draw calls; the flush makes it carry them out inside the measured time.
        SDL_RenderFlush(r);
    }
};

void BM_EngineFrame(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)));
    // One frame before the loop keeps first-use work out of the timing.
    s.EngineFrame();
    for (auto _ : state) s.EngineFrame();
    state.counters["batches"] = s.render->LastFrameBatches();
}
BENCHMARK(BM_EngineFrame)->Arg(48)->Arg(24)->Unit(benchmark::kMillisecond);  // sprite size in pixels

void BM_RawSdlFrame(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)));
    Raw raw(s);
    raw.Frame(s);
    for (auto _ : state) raw.Frame(s);
}
BENCHMARK(BM_RawSdlFrame)->Arg(48)->Arg(24)->Unit(benchmark::kMillisecond);  // sprite size in pixels

// Both in turn on the same target, so the ratio compares like with like.
void BM_EngineVersusRaw(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)));
    Raw raw(s);
    s.EngineFrame();
    raw.Frame(s);
    double engineSeconds = 0, rawSeconds = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto t0 = Clock::now();
        s.EngineFrame();
        // The one reading ends the engine's span and starts the raw one, so no time falls between
        // them.
        auto t1 = Clock::now();
        raw.Frame(s);
        auto t2 = Clock::now();
        engineSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    double n = static_cast<double>(state.iterations());
    // Mean milliseconds per iteration. The benchmark's own time is the sum of both drawings, so
    // these counters are what tells them apart.
    state.counters["engine_ms"] = engineSeconds / n * 1e3;
    state.counters["raw_ms"] = rawSeconds / n * 1e3;
    // Above 1 the engine is slower: 30 ms against 20 ms gives 1.5.
    state.counters["ratio"] = rawSeconds > 0 ? engineSeconds / rawSeconds : 0;
}
BENCHMARK(BM_EngineVersusRaw)->Arg(48)->Arg(24)->Unit(benchmark::kMillisecond);  // sprite size in pixels

}  // namespace

BENCHMARK_MAIN();

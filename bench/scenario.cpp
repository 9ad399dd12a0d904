// Whole-game scenarios at 720 × 1280 on the software target. Every frame is measured in parts, and the
// same frame's work is redone by the plain libraries in the same run, for scale:
//   logic + physics  one GameApp frame without drawing: behaviours, routines, tweens, fixed steps with their
//                    contact dispatch, UI layout
//   software frame   that frame drawn by the engine into its 720 × 1280 software target
//   raw Box2D        a b2World holding the same bodies (cloned from the game's world each frame, then one
//                    untimed step so its contacts are warm), stepped as many fixed steps as the game took,
//                    with what the game's physics needs around each step done by hand: every kinematic body
//                    moved by code a bullet's step up (SetTransform, as the bullets are moved), a begin
//                    listener, the walk of touching sensor contacts and a copy of the moving bodies' poses
//   raw SDL          the very triangles the engine drew, through SDL_RenderGeometry on SDL's software
//                    renderer into an ARGB8888 target (its fastest blending layout); every 4th frame
// Like with like: the game's frame follows a drawn frame, so its caches hold the picture, not the world.
// The raw Box2D step is therefore also timed right after a drawn frame (the engine draws the same picture
// again, untimed, between the clone and the step), and after each raw run the engine draws once more,
// untimed, so the next measured game frame again follows the engine's own drawing, not the raw peers'.
// Scenarios:
//   BM_LevelPlay       level runs from a mid-game record, the built-in autoplayer at the controls
//   BM_StressScene     survival at high strength, fire speed 400, nine balls or more kept on the field, the
//                      cannon never hit; with the plain cannon, the laser cannon and the rocket cannon, and
//                      with the plain cannon over the snowy night backdrop with its 50 falling flakes
// Under valgrind --tool=callgrind --collect-atstart=no, only the measured game frames and the raw Box2D steps are
// counted (client requests, no cost outside valgrind), so the two sides' instructions and cache misses compare.
// Each reports p50 and p99 in milliseconds as counters, the same quantiles of the per-frame ratios to the raw
// peers, and the load average before and after; the benchmark time is the scenario's total.
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/tween/TweenSystem.h"
#include "game/app/Autoplayer.h"
#include "game/app/GameApp.h"
#include "game/app/GameController.h"
#include "game/app/ScreenManager.h"
#include "game/core/EndlessSpawnBall.h"
#include "game/core/FrameGame.h"
#include "game/core/PlayController.h"
#include "game/core/Preference.h"
#include "game/effects/SnowBackground.h"
#include "game/weapons/Canon.h"

#include <SDL.h>
#include <valgrind/callgrind.h>
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {
using namespace qv;
using Clock = std::chrono::steady_clock;

constexpr int W = 720, H = 1280;
constexpr float DT = 1.f / 60.f;
// One minute of play; QV_SCENARIO_FRAMES=N measures N frames instead (quicker profiling runs).
const int MEASURED_FRAMES =
    std::getenv("QV_SCENARIO_FRAMES") ? std::max(1, std::atoi(std::getenv("QV_SCENARIO_FRAMES"))) : 60 * 60;
constexpr int RAW_SDL_EVERY = 4;
// QV_SCENARIO_LOGIC_ONLY=1: no drawing and no raw comparisons (for profiling the game's own work).
const bool LOGIC_ONLY = std::getenv("QV_SCENARIO_LOGIC_ONLY") != nullptr;
// QV_SCENARIO_TRACE=FILE: one line per measured frame (scene, frame, logic ms, fixed steps, objects before and
// after, balls, live tweens, raw Box2D ms), to find what the slow frames have in common.
FILE* const TRACE = std::getenv("QV_SCENARIO_TRACE") ? std::fopen(std::getenv("QV_SCENARIO_TRACE"), "a") : nullptr;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

struct Samples {
    std::vector<double> ms;
    double Quantile(double q) {
        if (ms.empty()) return 0;
        std::vector<double> s = ms;
        size_t k = std::min(s.size() - 1, static_cast<size_t>(q * static_cast<double>(s.size())));
        std::nth_element(s.begin(), s.begin() + static_cast<long>(k), s.end());
        return s[k];
    }
};

// ---------------------------------------------------------------- what the engine sent to its backend

/// Forwards to the engine's software backend and, while recording, keeps a copy of every batch.
class TeeRenderer : public Renderer {
public:
    struct Batch {
        const Texture* texture;
        bool clipped;
        PixelRect clip;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
    };
    explicit TeeRenderer(std::unique_ptr<SdlRenderer> inner) : _inner(std::move(inner)) {}
    bool recording = false;
    std::vector<Batch> batches;
    Color clearColor{};

    int OutputWidth() const override { return _inner->OutputWidth(); }
    int OutputHeight() const override { return _inner->OutputHeight(); }
    void Resize(int w, int h) override { _inner->Resize(w, h); }
    void Clear(Color c) override {
        if (recording) {
            batches.clear();
            clearColor = c;
        }
        _clipped = false;
        _inner->Clear(c);
    }
    void DrawGeometry(const Texture* t, const Vertex* v, int vn, const int* i, int in) override {
        if (recording) batches.push_back({t, _clipped, _clip, {v, v + vn}, {i, i + in}});
        _inner->DrawGeometry(t, v, vn, i, in);
    }
    void SetClip(const PixelRect* r) override {
        _clipped = r != nullptr;
        if (r) _clip = *r;
        _inner->SetClip(r);
    }
    void Finish() override { _inner->Finish(); }
    void Present() override {}
    bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) override {
        return _inner->ReadPixels(rgba, w, h);
    }

protected:
    void* CreateBackendTexture(const Texture&) override { return nullptr; }
    void UpdateBackendTexture(void*, const Texture&) override {}
    void DestroyBackendTexture(void*) override {}

private:
    std::unique_ptr<SdlRenderer> _inner;
    bool _clipped = false;
    PixelRect _clip{};
};

/// The recorded triangles through plain SDL.
struct RawSdl {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    std::unordered_map<const Texture*, SDL_Texture*> textures;

    RawSdl() { SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND); }
    ~RawSdl() {
        for (auto& [k, t] : textures) SDL_DestroyTexture(t);
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(target);
    }
    SDL_Texture* Tex(const Texture* t) {
        if (!t) return nullptr;
        auto it = textures.find(t);
        if (it != textures.end()) return it->second;
        const auto& px = t->Pixels();
        std::vector<uint32_t> argb(px.size() / 4);
        for (size_t i = 0; i < argb.size(); ++i)
            argb[i] = (uint32_t{px[i * 4 + 3]} << 24) | (uint32_t{px[i * 4]} << 16) |
                      (uint32_t{px[i * 4 + 1]} << 8) | uint32_t{px[i * 4 + 2]};
        SDL_Texture* s =
            SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, t->Width(), t->Height());
        SDL_UpdateTexture(s, nullptr, argb.data(), t->Width() * 4);
        SDL_SetTextureBlendMode(s, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(s, SDL_ScaleModeNearest);
        return textures[t] = s;
    }
    /// Makes the textures of a recording (untimed), so a replay measures drawing only.
    void Prepare(const TeeRenderer& tee) {
        for (const auto& b : tee.batches) Tex(b.texture);
    }
    void Replay(const TeeRenderer& tee) {
        Color32 c = Color32::From(tee.clearColor);
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
        SDL_RenderClear(r);
        for (const auto& b : tee.batches) {
            if (b.clipped && (b.clip.w <= 0 || b.clip.h <= 0)) continue;
            SDL_Rect clip{b.clip.x, b.clip.y, b.clip.w, b.clip.h};
            SDL_RenderSetClipRect(r, b.clipped ? &clip : nullptr);
            SDL_RenderGeometry(r, Tex(b.texture), reinterpret_cast<const SDL_Vertex*>(b.vertices.data()),
                               static_cast<int>(b.vertices.size()), b.indices.data(),
                               static_cast<int>(b.indices.size()));
        }
        SDL_RenderFlush(r);
    }
};

// ---------------------------------------------------------------- the same bodies in a plain b2World

struct RawBox2D : b2ContactListener {
    std::unique_ptr<b2World> world;
    std::vector<b2Body*> moving, movedByCode;
    float codeStep = 0;  // metres a body moved by code goes up per step
    struct Pose {
        float x, y, angle;
    };
    std::vector<Pose> poses;
    long begins = 0, sensorTouches = 0;

    void BeginContact(b2Contact*) override { ++begins; }

    void CloneFrom(b2World& src, const PhysicsSystem& physics, float bulletSpeed) {
        world = std::make_unique<b2World>(src.GetGravity());
        world->SetContactListener(this);
        moving.clear();
        movedByCode.clear();
        codeStep = bulletSpeed * 0.02f;
        // Layers as Box2D's own category bits, as a plain program would filter them.
        std::map<int, uint16_t> bit;
        auto layerOf = [](b2Fixture* f) {
            auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
            return c && c->GetGameObject() ? c->GetGameObject()->Layer() : 0;
        };
        for (b2Body* b = src.GetBodyList(); b; b = b->GetNext())
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                int l = layerOf(f);
                if (!bit.count(l) && bit.size() < 16) bit[l] = static_cast<uint16_t>(1u << bit.size());
            }
        auto categoryOf = [&](int l) { return bit.count(l) ? bit[l] : uint16_t{0xFFFF}; };
        auto maskOf = [&](int l) {
            uint16_t m = 0;
            for (auto [other, b] : bit)
                if (physics.LayersCollide(l, other)) m |= b;
            return bit.count(l) ? m : uint16_t{0xFFFF};
        };
        for (b2Body* b = src.GetBodyList(); b; b = b->GetNext()) {
            b2BodyDef d;
            d.type = b->GetType();
            d.position = b->GetPosition();
            d.angle = b->GetAngle();
            d.linearVelocity = b->GetLinearVelocity();
            d.angularVelocity = b->GetAngularVelocity();
            d.linearDamping = b->GetLinearDamping();
            d.angularDamping = b->GetAngularDamping();
            d.allowSleep = b->IsSleepingAllowed();
            d.awake = b->IsAwake();
            d.fixedRotation = b->IsFixedRotation();
            d.bullet = b->IsBullet();
            d.enabled = b->IsEnabled();
            d.gravityScale = b->GetGravityScale();
            b2Body* c = world->CreateBody(&d);
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                b2FixtureDef fd;
                fd.shape = f->GetShape();
                fd.friction = f->GetFriction();
                fd.restitution = f->GetRestitution();
                fd.restitutionThreshold = f->GetRestitutionThreshold();
                fd.density = f->GetDensity();
                fd.isSensor = f->IsSensor();
                int l = layerOf(f);
                fd.filter.categoryBits = categoryOf(l);
                fd.filter.maskBits = maskOf(l);
                c->CreateFixture(&fd);
            }
            if (d.type == b2_dynamicBody) {
                b2MassData md;
                b->GetMassData(&md);
                c->SetMassData(&md);
            }
            if (d.type != b2_staticBody) moving.push_back(c);
            if (d.type == b2_kinematicBody && d.enabled) movedByCode.push_back(c);
        }
        poses.resize(moving.size());
        Step(1);  // contacts found and warm, as in the game's running world
    }
    void Step(int steps) {
        for (int s = 0; s < steps; ++s) {
            for (b2Body* b : movedByCode) {
                b2Vec2 p = b->GetPosition();
                b->SetTransform(b2Vec2(p.x, p.y + codeStep), b->GetAngle());
                b->SetAwake(true);
            }
            world->Step(0.02f, PhysicsSystem::VELOCITY_ITERATIONS, PhysicsSystem::POSITION_ITERATIONS);
            for (b2Contact* c = world->GetContactList(); c; c = c->GetNext())
                if (c->IsTouching() && (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()))
                    ++sensorTouches;
            for (size_t i = 0; i < moving.size(); ++i)
                if (moving[i]->IsAwake())
                    poses[i] = {moving[i]->GetPosition().x, moving[i]->GetPosition().y,
                                moving[i]->GetAngle()};
        }
    }
};

// ---------------------------------------------------------------- the game

struct Game {
    HeadlessPlatform platform{W, H};
    std::unique_ptr<GameApp> app;
    RenderSystem* render = nullptr;
    TeeRenderer* tee = nullptr;
    Autoplayer autoplayer;
    PlayController* play = nullptr;

    explicit Game(uint64_t seed) {
        GameAppConfig config;
        config.seed = seed;
        config.store = std::make_shared<MemoryPreferenceStore>();
        config.screenWidth = W;
        config.screenHeight = H;
        app = std::make_unique<GameApp>(config);
        auto backend = std::make_unique<TeeRenderer>(SdlRenderer::CreateSoftware(W, H));
        tee = backend.get();
        render = app->GetEngine().AddSystem(std::make_unique<RenderSystem>(std::move(backend)));
        render->SetDrawEveryFrame(false);  // drawn by the measurement, not inside the frame
        for (int i = 0; i < 600 && !play; ++i) {
            Frame();
            ScreenManager* screens = GameController::ScreenManager();
            if (screens && !ScreenManager::isLoadScreen()) play = screens->PlayController.Get();
        }
    }
    /// This frame's input: the pointer script or the autoplayer (not part of the game's own work).
    void Input() { app->SetInput(platform.Pump()); }
    void Frame() {
        Input();
        Step();
    }
    void Step() { app->Frame(DT); }
    void Autoplay() {
        platform.SetPointerSource([this](long, InputFrame& in) { autoplayer.Drive(in); });
    }
    size_t Balls() const {
        FrameGame* field = play ? play->FrameGame.Get() : nullptr;
        return field ? field->Balls.size() : 0;
    }
};

/// The one-minute load average, as the kernel reports it (0 where it cannot be read).
double LoadAverage() {
    double load = 0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) load = 0;
        std::fclose(f);
    }
    return load;
}

struct Figures {
    Samples logic, frame, box2d, sdl;
    Samples logicPerBox2d, framePerSdl;  // per-frame ratios of the same frame on both sides
    double balls = 0, bodies = 0, playing = 0, batches = 0;
    double loadBefore = LoadAverage();
    long frames = 0;
    const char* scene = "";
    void Report(benchmark::State& state) {
        auto put = [&](const std::string& name, Samples& s) {
            state.counters[name + "_p50"] = s.Quantile(0.5);
            state.counters[name + "_p99"] = s.Quantile(0.99);
        };
        put("logic_ms", logic);
        put("render_ms", frame);
        put("rawBox2D_ms", box2d);
        put("rawSDL_ms", sdl);
        put("logic_per_rawBox2D", logicPerBox2d);
        put("render_per_rawSDL", framePerSdl);
        auto ratio = [](double a, double b) { return b > 0 ? a / b : 0; };
        state.counters["logic_p99_per_rawBox2D_p99"] = ratio(logic.Quantile(0.99), box2d.Quantile(0.99));
        state.counters["render_p99_per_rawSDL_p99"] = ratio(frame.Quantile(0.99), sdl.Quantile(0.99));
        double n = frames ? static_cast<double>(frames) : 1;
        state.counters["balls"] = balls / n;
        state.counters["bodies"] = bodies / n;
        state.counters["playing"] = playing / n;
        state.counters["batches"] = batches / n;
        state.counters["load_before"] = loadBefore;
        state.counters["load_after"] = LoadAverage();
    }
};

/// Runs the measured frames; before each, keep() may adjust the scene (untimed).
template <class Keep>
void Measure(Game& game, Figures& f, Keep keep) {
    RawSdl sdl;
    RawBox2D box2d;
    PhysicsSystem& physics = PhysicsSystem::Get();
    game.render->DrawFrame();  // untimed: the atlas pages decode on the first draw (a window prefetches them)
    for (int n = 0; n < MEASURED_FRAMES; ++n) {
        keep();
        game.Input();
        const size_t objectsBefore = game.app->GetEngine().ObjectCount();
        auto t0 = Clock::now();
        CALLGRIND_TOGGLE_COLLECT;
        game.Step();  // follows the previous frame's drawing, as in the game
        CALLGRIND_TOGGLE_COLLECT;
        auto t1 = Clock::now();
        f.logic.ms.push_back(Ms(t0, t1));
        if (LOGIC_ONLY) {
            f.box2d.ms.push_back(0);
        } else {
            game.render->DrawFrame();
            auto t2 = Clock::now();
            f.frame.ms.push_back(Ms(t1, t2));

            const int steps = game.app->GetEngine().FixedStepsLastFrame();
            const Canon* canon = game.play ? game.play->Canon.Get() : nullptr;
            box2d.CloneFrom(physics.World(), physics, canon ? canon->BulletVelocity.y : 14.f);
            game.render->DrawFrame();  // untimed: the raw step, like the game's, follows a drawn frame
            auto t3 = Clock::now();
            CALLGRIND_TOGGLE_COLLECT;
            box2d.Step(steps);
            CALLGRIND_TOGGLE_COLLECT;
            f.box2d.ms.push_back(Ms(t3, Clock::now()));
            // A frame without a fixed step has no physics to compare (one in six at 60 fps over 50 steps).
            if (steps > 0) f.logicPerBox2d.ms.push_back(f.logic.ms.back() / f.box2d.ms.back());

            if (n % RAW_SDL_EVERY == 0) {
                game.tee->recording = true;
                game.render->DrawFrame();  // the same picture again, recorded (drawing changes no state)
                game.tee->recording = false;
                sdl.Prepare(*game.tee);
                auto t4 = Clock::now();
                sdl.Replay(*game.tee);
                f.sdl.ms.push_back(Ms(t4, Clock::now()));
                f.framePerSdl.ms.push_back(f.frame.ms.back() / f.sdl.ms.back());
            }
            game.render->DrawFrame();  // untimed: the next game frame follows the engine's drawing again
        }
        if (TRACE) {
            std::fprintf(TRACE, "%s %d %.4f %d %zu %zu %zu %zu %.4f\n", f.scene, n, f.logic.ms.back(),
                         game.app->GetEngine().FixedStepsLastFrame(), objectsBefore,
                         game.app->GetEngine().ObjectCount(), game.Balls(), TweenSystem::Get().LiveCount(),
                         f.box2d.ms.back());
        }
        ++f.frames;
        f.balls += static_cast<double>(game.Balls());
        f.bodies += static_cast<double>(physics.BodyCount());
        f.playing += game.play && game.play->GameStatus == PLAYING ? 1 : 0;
        f.batches += game.render->LastFrameBatches();
    }
}

void BM_LevelPlay(benchmark::State& state) {
    for (auto _ : state) {
        Game game(7);
        if (!game.play) {
            state.SkipWithError("the play stage never opened");
            return;
        }
        DataGame& data = Preference::Instance().DataGame;  // a player some way into the game
        data.CurrentLevel = 12;
        data.FireSpeed = 30;
        data.FirePower = 4;
        data.Coin = 0;  // nothing to buy: the upgrades stay where they are
        game.Autoplay();
        for (int i = 0; i < 60 * 10; ++i) game.Frame();  // into the first run
        Figures f;
        f.scene = "level";
        Measure(game, f, [] {});
        f.Report(state);
    }
}
BENCHMARK(BM_LevelPlay)->Iterations(1)->Unit(benchmark::kSecond);

constexpr int PLAIN_CANON = 0, LASER_CANON = 7, ROCKET_CANON = 9;
/// The stress scene's own backdrop (drawn by the run's seed), or the snowy night's.
constexpr int SEEDED_BACKDROP = -1, SNOW_BACKDROP = 7;

void StressScene(benchmark::State& state, const char* sceneName, int canonId, int backdrop = SEEDED_BACKDROP) {
    for (auto _ : state) {
        Game game(11);
        if (!game.play) {
            state.SkipWithError("the play stage never opened");
            return;
        }
        PlayController* play = game.play;
        DataGame& data = Preference::Instance().DataGame;
        data.FireSpeed = 400;
        data.FirePower = 10;
        play->SurvivalMode = true;
        if (play->GameStatus != START) play->ContinueGameOver();
        if (canonId != PLAIN_CANON) {
            data.CannonStatuses.at(static_cast<size_t>(canonId)).IsOpen = true;
            play->SetCanon(canonId);
            game.Frame();  // the old cannon goes at the end of the frame
        }
        if (backdrop != SEEDED_BACKDROP) {
            play->SetBackground(backdrop);
            game.Frame();  // the old backdrop goes at the end of the frame, the snow starts at the next
            game.Frame();
            GameObject* shown = play->Background.Get();
            if (!shown || !shown->GetComponentInChildren<SnowBackground>()) {
                state.SkipWithError("the snow backdrop of this variant was not put in place");
                return;
            }
        }
        play->StartGame();
        const Canon* canon = play->Canon.Get();
        if (!canon || canon->CanonId != canonId) {
            state.SkipWithError("the cannon of this variant was not put in place");
            return;
        }
        game.Autoplay();
        EndlessSpawnBall* spawner = play->EndlessSpawnBall.Get();
        auto keep = [&] {
            if (Canon* c = play->Canon.Get()) c->TimeImmortal = 1e9f;  // never loses the run
            if (!spawner || play->GameStatus != PLAYING) return;
            spawner->Number = std::max(spawner->Number, 10.f);  // high strength: balls outlast the fire
            const float p = data.FirePower, s = static_cast<float>(data.FireSpeed);
            while (game.Balls() < 9) {
                size_t before = game.Balls();
                spawner->SpawnBallFromSpawner(2 * p, spawner->Number * p * s);
                if (game.Balls() == before) break;
            }
        };
        for (int i = 0; i < 60 * 5; ++i) {
            keep();
            game.Frame();
        }
        Figures f;
        f.scene = sceneName;
        Measure(game, f, keep);
        f.Report(state);
        state.counters["backdrop"] = play->BackgroundId();
    }
}

void BM_StressScene(benchmark::State& state) { StressScene(state, "stress", PLAIN_CANON); }
BENCHMARK(BM_StressScene)->Iterations(1)->Unit(benchmark::kSecond);

void BM_StressSceneLaserCannon(benchmark::State& state) { StressScene(state, "laser", LASER_CANON); }
BENCHMARK(BM_StressSceneLaserCannon)->Iterations(1)->Unit(benchmark::kSecond);

void BM_StressSceneRocketCannon(benchmark::State& state) { StressScene(state, "rockets", ROCKET_CANON); }
BENCHMARK(BM_StressSceneRocketCannon)->Iterations(1)->Unit(benchmark::kSecond);

void BM_StressSceneSnow(benchmark::State& state) { StressScene(state, "snow", PLAIN_CANON, SNOW_BACKDROP); }
BENCHMARK(BM_StressSceneSnow)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

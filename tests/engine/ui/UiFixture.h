#pragma once
// A headless engine with a software renderer, one canvas and helpers to drive the pointer frame by frame.
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TestAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace qv::test {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override { Make(720, 1280); }
    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(root);
    }
    void Make(int w, int h) {
        engine.reset();
        if (root.empty()) root = MakeTestAssetRoot("ui");
        engine =
            std::make_unique<Engine>(EngineConfig{.screenWidth = w, .screenHeight = h, .assetRoot = root});
        render = RenderSystem::CreateHeadless(*engine);
        canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    }
    /// A child rectangle with an image (flat colour unless a sprite is given).
    RectTransform* Box(const char* name, Transform* parent, Vec2 pos, Vec2 size, Color color = {1, 1, 1, 1}) {
        auto* go = GameObject::Create(name, parent ? parent : canvas->GetTransform());
        auto* r = RectTransform::Of(go);
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(pos);
        go->AddComponent<Image>()->SetColor(color);
        return r;
    }
    /// One frame with the pointer held or not at a screen point (pixels, origin lower-left).
    void Pointer(bool held, Vec2 at) {
        InputFrame in;
        in.pointerHeld = held;
        in.pointerPosition = at;
        engine->SetInput(in);
        engine->Frame(1.f / 60);
    }
    /// Screen point of a design-unit point of the canvas (origin at the screen's centre).
    Vec2 Screen(Vec2 canvasPoint) const { return canvas->GetTransform()->TransformPoint(canvasPoint); }
    std::vector<uint8_t> Frame() {
        render->DrawFrame();
        std::vector<uint8_t> px;
        int w, h;
        render->Backend().ReadPixels(px, w, h);
        return px;
    }
    Rgba At(const std::vector<uint8_t>& px, Vec2 screen) const {
        int w = engine->ScreenWidth(), h = engine->ScreenHeight();
        return PixelAt(px, w, static_cast<int>(screen.x), h - 1 - static_cast<int>(screen.y));
    }

    std::string root;
    std::unique_ptr<Engine> engine;
    RenderSystem* render = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace qv::test

/*
 * Turns a sprite's pixel rectangle into texture coordinates and passes path look-ups to the
 * current engine's library, created on first use; without an engine, Load and Placeholder share
 * one checker sprite.
 */
#include "engine/render/Sprite.h"

#include "engine/render/SpriteLibrary.h"
#include "engine/render/Texture.h"

namespace qv {

// The cast prevents integer division: x = 32, w = 64 on a page 256 wide gives U0 = 0.125, U1 = 96
// / 256 = 0.375.
float Sprite::U0() const { return texture ? static_cast<float>(x) / texture->Width() : 0.f; }
float Sprite::V0() const { return texture ? static_cast<float>(y) / texture->Height() : 0.f; }
float Sprite::U1() const { return texture ? static_cast<float>(x + w) / texture->Width() : 1.f; }
float Sprite::V1() const { return texture ? static_cast<float>(y + h) / texture->Height() : 1.f; }

namespace {
// Without any engine there is no library; this stand-in never changes, so it carries no run state.
const Sprite* DetachedPlaceholder() {
    // Initialised before the sprite, which takes its size and keeps a raw pointer to it.
    static const std::unique_ptr<Texture> texture = SpriteLibrary::MakeCheckerTexture();
    static const Sprite sprite = [] {
        Sprite s;
        s.path = "(missing)";
        s.texture = texture.get();
        s.w = texture->Width();
        s.h = texture->Height();
        s.placeholder = true;
        return s;
    }();
    return &sprite;
}
}  // namespace

const Sprite* Sprites::Load(std::string_view path) {
    SpriteLibrary* lib = SpriteLibrary::Current();
    return lib ? lib->Load(path) : DetachedPlaceholder();
}

// Null means either an unknown path or no engine.
const Sprite* Sprites::Find(std::string_view path) {
    SpriteLibrary* lib = SpriteLibrary::Current();
    return lib ? lib->Find(path) : nullptr;
}

const Sprite* Sprites::Placeholder() {
    SpriteLibrary* lib = SpriteLibrary::Current();
    return lib ? lib->Placeholder() : DetachedPlaceholder();
}

}  // namespace qv

#pragma once
// Shared by buttons and sliders: interactable switch and the pressed/disabled look (colour tint or sprites).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace qv {

class Image;

enum class Transition { None, ColorTint, SpriteSwap };

/// Colours multiplied into the target graphic per state, reached over fadeDuration seconds (unscaled).
struct ColorBlock {
    Color normal{1, 1, 1, 1};
    Color pressed = Color::Bytes(200, 200, 200);
    Color disabled = Color::Bytes(200, 200, 200, 128);
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

/// Sprites shown instead of the image's own in the pressed and disabled states (null keeps the own one).
struct SpriteState {
    const Sprite* pressed = nullptr;
    const Sprite* disabled = nullptr;
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class State { Normal, Pressed, Disabled };

    /// Interactable by its own switch and every CanvasGroup above it.
    bool IsInteractable() const;
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on);

    Transition GetTransition() const { return _transition; }
    void SetTransition(Transition t) { _transition = t; }
    const ColorBlock& Colors() const { return _colors; }
    void SetColors(const ColorBlock& c) { _colors = c; }
    const SpriteState& Sprites() const { return _sprites; }
    void SetSprites(const SpriteState& s) { _sprites = s; }
    /// The graphic the transition changes (default: the Graphic on this object).
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* g) { _target = g; }

    /// Normal, pressed (held and the pointer still over it) or disabled.
    State CurrentState() const;

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    /// Shows the current state at once (no fade).
    void ApplyState(bool instant);
    bool _pressed = false;
    bool _inside = false;

private:
    bool _interactable = true;
    Transition _transition = Transition::ColorTint;
    ColorBlock _colors;
    SpriteState _sprites;
    Ref<Graphic> _target;
    Color _tintFrom{1, 1, 1, 1}, _tintTo{1, 1, 1, 1};
    float _fade = 1;  // 0..1 through the current fade
};

}  // namespace qv

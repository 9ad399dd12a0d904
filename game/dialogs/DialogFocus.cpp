/*
 * Gives the front dialog keyboard control. On each Update the reachable buttons are gathered
 * afresh in reading order, the remembered focus is looked up among them, arrows move it and Enter
 * or Space presses it. Mark shows or moves the ring to match; _keysUsed keeps it hidden until a
 * key is used and again after a pointer press.
 */
#include "game/dialogs/DialogFocus.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/content/UiKit.h"
#include "game/dialogs/Popup.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

bool Pressed(Key key) { return Input::KeyDown(key); }

Rect RectOf(const Button* b) {
    const auto* rect = b->GetGameObject()->GetComponent<RectTransform>();
    return rect ? rect->WorldRect() : Rect{};
}

// An inactive or dying object cuts off its whole subtree; a disabled button is left out, but its
// children are still searched.
void Collect(Transform* t, std::vector<Button*>& out) {
    GameObject* go = t->GetGameObject();
    if (!go->ActiveSelf() || go->IsDestroying()) return;
    if (auto* b = go->GetComponent<Button>(); b && b->IsActiveAndEnabled() && b->IsInteractable())
        out.push_back(b);
    for (Transform* child : t->Children()) Collect(child, out);
}

}  // namespace

std::vector<Button*> DialogFocus::Reachable(Popup* dialog) {
    std::vector<Button*> buttons;
    if (!dialog) return buttons;
    Collect(dialog->GetTransform(), buttons);
    std::stable_sort(buttons.begin(), buttons.end(), [](const Button* a, const Button* b) {
        const Vec2 ca = RectOf(a).Center(), cb = RectOf(b).Center();
        // Rows: buttons whose centres lie within a few pixels of height count as one row.
        if (std::fabs(ca.y - cb.y) > 8) return ca.y > cb.y;
        return ca.x < cb.x;
    });
    return buttons;
}

void DialogFocus::Update(Popup* front) {
    if (front != _dialog.Get()) {
        Mark(false);
        _dialog = front;
        _focused = nullptr;
    }
    if (!front) return;
    const std::vector<Button*> buttons = Reachable(front);
    if (buttons.empty()) {
        Mark(false);
        return;
    }
    // Finds nothing when the focused button was hidden, disabled or destroyed since the last
    // update, or when the dialog is new; the focus then restarts on the largest button.
    auto at = std::find(buttons.begin(), buttons.end(), _focused.Get());
    if (at == buttons.end()) {
        // The main action: the biggest button.
        at = std::max_element(buttons.begin(), buttons.end(), [](const Button* a, const Button* b) {
            const Rect ra = RectOf(a), rb = RectOf(b);
            return ra.width * ra.height < rb.width * rb.height;
        });
        _focused = *at;
    }
    const int n = static_cast<int>(buttons.size());
    int index = static_cast<int>(at - buttons.begin());
    const bool back = Pressed(Key::Left) || Pressed(Key::Up),
               ahead = Pressed(Key::Right) || Pressed(Key::Down);
    if (back || ahead) {
        // Wraps at both ends without a negative operand: with four buttons, back from index 0
        // gives (0 + 3) % 4 = 3. If both directions are pressed, ahead wins.
        if (_keysUsed) index = (index + (ahead ? 1 : n - 1)) % n;  // the first key shows the focus
        _keysUsed = true;
        _focused = buttons[static_cast<size_t>(index)];
    }
    if (Input::PointerDown()) _keysUsed = false;
    Mark(_keysUsed);
    if (Pressed(Key::Enter) || Pressed(Key::Space)) {
        // Set after Mark has run, so a ring hidden until now can appear on the next update at the
        // earliest.
        _keysUsed = true;
        if (Button* b = _focused.Get()) b->Press();
    }
}

void DialogFocus::Mark(bool shown) {
    Button* focused = _focused.Get();
    GameObject* ring = _ring.Get();
    if (!shown || !focused) {
        if (ring) ring->SetActive(false);
        return;
    }
    Transform* host = focused->GetTransform();
    // The ring is a child of the button it surrounds, so a new focus needs a new ring; the same
    // button reuses the old one.
    if (!ring || ring->GetTransform()->Parent() != host) {
        if (ring) Destroy(ring);
        RectTransform* rect = ui::Fill("FocusRing", host);
        rect->SetOffsets({-14, -14}, {14, 14});
        ui::Picture(rect, "Images/UI/glow", Color{1, 0.95f, 0.6f, 0.55f}, false);
        rect->GetTransform()->SetAsFirstSibling();  // over the button's face, under its label
        ring = rect->GetGameObject();
        _ring = ring;
    }
    ring->SetActive(true);
}

}  // namespace qv

/*
 * Plays scripted pointer frames against small UI trees and checks which object is hit, which
 * events it gets, and how buttons, scroll views and sliders react; the last three tests read
 * rendered pixels instead. Input goes through Pointer, which runs one engine frame per call, so
 * handlers have already written to the test's local logs and counters when the next expectation
 * reads them. The screen stays at 720 × 1280, where one canvas unit is one pixel, so positions can
 * be worked out from box centres and half sizes. State carries over within a test, which makes the
 * order of its steps matter.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include "engine/core/Input.h"

#include <string>
#include <vector>

namespace qv {
namespace {

using test::UiTest;

// Records what the pointer tells it, in order.
struct Recorder : Behaviour, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
    // Borrowed from the test, which must set it before the first pointer frame: the handlers
    // dereference it without a check.
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(const PointerEventData&) override {
        log->push_back(GetGameObject()->Name() + ":down");
    }
    void OnPointerUp(const PointerEventData&) override { log->push_back(GetGameObject()->Name() + ":up"); }
    void OnPointerClick(const PointerEventData&) override {
        log->push_back(GetGameObject()->Name() + ":click");
    }
};

// What the game sees in its Update: whether the UI has the pointer this frame.
struct OverUiProbe : Behaviour {
    // Holds the answer from the latest Update, so it is read after Pointer has run a frame.
    bool over = false;
    void Update() override { over = Input::PointerOverUI(); }
};

// Takes screen pixels, not canvas units, and returns null where no graphic is hit. It queries the
// event system directly without running a frame, so a hierarchy change made just before the call
// has to show up at once.
GameObject* HitObject(Vec2 screen) {
    Graphic* g = EventSystem::Current()->Raycast(screen);
    return g ? g->GetGameObject() : nullptr;
}

TEST_F(UiTest, HitTestingPicksTheFrontMostVisibleTarget) {
    RectTransform* back = Box("Back", nullptr, {0, 0}, {400, 400});
    RectTransform* front = Box("Front", nullptr, {0, 0}, {200, 200});
    // The edge point lies between the two boxes' borders: 150 is beyond the front's half width of
    // 100 but within the back's 200.
    Vec2 centre = Screen({0, 0}), edge = Screen({150, 0});
    EXPECT_EQ(HitObject(centre), front->GetGameObject());
    EXPECT_EQ(HitObject(edge), back->GetGameObject());
    EXPECT_EQ(HitObject(Screen({300, 0})), nullptr);
    // Sibling order is draw order: moving the back one last puts it in front.
    back->GetTransform()->SetAsLastSibling();
    EXPECT_EQ(HitObject(centre), back->GetGameObject());
    // Put back first, because every case below expects the front box to cover the centre again.
    back->GetTransform()->SetAsFirstSibling();

    // A child outside its masking parent is not hit where it is clipped away.
    back->GetGameObject()->AddComponent<RectMask>();
    // Spans x from 150 to 350 while the mask ends at 200, so 180 is a visible part of it and 300 a
    // clipped one. It stays clear of the centre, which the cases below test.
    RectTransform* spill = Box("Spill", back->GetTransform(), {250, 0}, {200, 100});
    EXPECT_EQ(HitObject(Screen({180, 0})), spill->GetGameObject());
    EXPECT_EQ(HitObject(Screen({300, 0})), nullptr);

    struct Case {
        const char* what;
        // The cases share one front box, so each undo must restore it completely or the next case
        // starts from the wrong state.
        std::function<void()> change, undo;
    } cases[] = {
        {"inactive", [&] { front->GetGameObject()->SetActive(false); },
         [&] { front->GetGameObject()->SetActive(true); }},
        {"graphic disabled", [&] { front->GetGameObject()->GetComponent<Image>()->SetEnabled(false); },
         [&] { front->GetGameObject()->GetComponent<Image>()->SetEnabled(true); }},
        {"not a raycast target",
         [&] { front->GetGameObject()->GetComponent<Image>()->SetRaycastTarget(false); },
         [&] { front->GetGameObject()->GetComponent<Image>()->SetRaycastTarget(true); }},
        {"group lets rays through",
         [&] { front->GetGameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); },
         [&] {
             // The zero-length frame after Destroy lets the removal take effect before the next
             // hit test without advancing time.
             Destroy(front->GetGameObject()->GetComponent<CanvasGroup>());
             engine->Frame(0);
         }},
    };
    for (auto& c : cases) {
        c.change();
        EXPECT_EQ(HitObject(centre), back->GetGameObject()) << c.what;
        c.undo();
        EXPECT_EQ(HitObject(centre), front->GetGameObject()) << c.what << " undone";
    }
    // A canvas with a higher sorting order is in front of the first one.
    auto* top = GameObject::Create("Top")->AddComponent<Canvas>();
    top->SetSortingOrder(5);
    auto* cover = GameObject::Create("Cover", top->GetTransform());
    RectTransform::Of(cover)->SetSizeDelta({50, 50});
    cover->AddComponent<Image>();
    engine->Frame(1.f / 60);
    EXPECT_EQ(HitObject(centre), cover);
    // Unless that canvas leaves the pointer alone: then what lies behind it is hit.
    top->SetTakesPointer(false);
    EXPECT_EQ(HitObject(centre), front->GetGameObject());
}

TEST_F(UiTest, ClickIsPressAndReleaseOverTheSameObject) {
    std::vector<std::string> log;
    RectTransform* a = Box("A", nullptr, {-200, 0}, {200, 200});
    RectTransform* b = Box("B", nullptr, {200, 0}, {200, 200});
    // Only A and B record. The label added below has no recorder, so a press on it can reach the
    // log only through its parent.
    for (auto* r : {a, b}) r->GetGameObject()->AddComponent<Recorder>()->log = &log;
    auto* probe = GameObject::Create("Probe")->AddComponent<OverUiProbe>();
    RectTransform* label = Box("Label", a->GetTransform(), {0, 0}, {50, 50});  // presses on it bubble to A

    Pointer(true, Screen({-200, 0}));
    EXPECT_TRUE(probe->over);
    // 5 right and 3 up is a move of about 5.8 pixels, short enough not to cancel the click.
    Pointer(true, Screen({-195, 3}));  // a small move is still a click
    Pointer(false, Screen({-195, 3}));
    EXPECT_EQ(log, (std::vector<std::string>{"A:down", "A:up", "A:click"}));

    log.clear();
    // A world rectangle is already in screen pixels, so it needs no Screen conversion.
    Pointer(true, label->WorldRect().Center());
    Pointer(false, Screen({200, 0}));  // released over B: no click anywhere
    // The release goes to A, which took the press, and not to B under the pointer; otherwise the
    // log would hold "B:up".
    EXPECT_EQ(log, (std::vector<std::string>{"A:down", "A:up"}));

    // Off the UI the game has the pointer.
    log.clear();
    // 500 is well above the boxes, whose top edge is at 100, yet still on the screen, which
    // reaches 640 above its centre.
    Pointer(true, Screen({0, 500}));
    EXPECT_FALSE(probe->over);
    Pointer(false, Screen({0, 500}));
    EXPECT_TRUE(log.empty());
}

TEST_F(UiTest, DraggingInAScrollViewIsNotAClick) {
    RectTransform* view = Box("View", nullptr, {0, 0}, {400, 400});
    view->GetGameObject()->AddComponent<RectMask>();
    // 1200 wide in a 400 view leaves 400 units of travel each way, so the 100-unit drag below
    // never meets a bound.
    RectTransform* content = Box("Content", view->GetTransform(), {0, 0}, {1200, 400});
    auto* scroll = view->GetGameObject()->AddComponent<ScrollRect>();
    scroll->SetContent(content);
    scroll->SetVertical(false);
    // Without inertia the content stops with the pointer, which allows an exact position check and
    // keeps the button in a known place for the final click.
    scroll->SetInertia(false);
    int begins = 0, ends = 0, moved = 0;
    scroll->OnBeginDragEvent().AddListener([&](const PointerEventData&) { ++begins; });
    scroll->OnEndDragEvent().AddListener([&](const PointerEventData&) { ++ends; });
    scroll->OnContentMoved().AddListener([&](Vec2) { ++moved; });
    RectTransform* buttonRect = Box("Button", content->GetTransform(), {0, 0}, {100, 100});
    auto* probe = GameObject::Create("Probe")->AddComponent<OverUiProbe>();
    auto* button = buttonRect->GetGameObject()->AddComponent<Button>();
    int clicks = 0;
    button->OnClick().AddListener([&] { ++clicks; });

    Pointer(true, Screen({0, 0}));
    EXPECT_EQ(button->CurrentState(), Selectable::State::Pressed);
    Pointer(true, Screen({-30, 0}));  // past the drag threshold: the drag takes over
    EXPECT_EQ(begins, 1);
    // The button loses its pressed look as soon as the drag starts, while the pointer is still
    // held.
    EXPECT_EQ(button->CurrentState(), Selectable::State::Normal);
    Pointer(true, Screen({-100, 0}));
    // The content has moved by the whole distance from the press point, including the first 30
    // units that went into starting the drag.
    EXPECT_NEAR(content->AnchoredPosition().x, -100, 1e-3);
    // A drag that leaves the UI still belongs to it.
    Pointer(true, Screen({-100, 500}));
    EXPECT_TRUE(probe->over);
    Pointer(false, Screen({-100, 500}));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(clicks, 0);
    // Only a minimum is checked, since the number of move notifications per drag is not part of
    // what this test fixes.
    EXPECT_GE(moved, 1);

    // Pressing and releasing in place clicks the button (now 100 units to the left).
    Pointer(true, Screen({-100, 0}));
    Pointer(false, Screen({-100, 0}));
    EXPECT_EQ(clicks, 1);
    // Still one: the press in place started no second drag.
    EXPECT_EQ(begins, 1);
}

TEST_F(UiTest, ScrollViewCoastsAndSpringsBackInsideItsBounds) {
    RectTransform* view = Box("View", nullptr, {0, 0}, {400, 400});
    RectTransform* content = Box("Content", view->GetTransform(), {0, 0}, {1200, 400});
    // With the pivot on the left edge, the anchored x is the position of that edge from the view's
    // centre. It may range from -200, left edges together, to -1000, where the right edge at -1000
    // + 1200 = 200 meets the view's.
    content->SetPivot({0, 0.5f});
    content->SetAnchoredPosition({-200, 0});  // left edges together
    auto* scroll = view->GetGameObject()->AddComponent<ScrollRect>();
    scroll->SetContent(content);
    scroll->SetVertical(false);
    // Fling to the left: the content keeps going after release, then slows to a stop.
    Pointer(true, Screen({100, 0}));
    // 30 units per frame at 60 frames a second is a fling of 1800 units a second, ending at x =
    // -50 where the pointer is then released.
    for (int i = 1; i <= 5; ++i) Pointer(true, Screen({100.f - 30 * i, 0}));
    Pointer(false, Screen({-50, 0}));
    float atRelease = content->AnchoredPosition().x;
    for (int i = 0; i < 10; ++i) Pointer(false, Screen({-50, 0}));
    EXPECT_LT(content->AnchoredPosition().x, atRelease - 10);
    for (int i = 0; i < 600; ++i) Pointer(false, Screen({-50, 0}));
    // Ten seconds of frames have passed by now. The exact zero means the velocity must really end,
    // not just keep shrinking.
    EXPECT_EQ(scroll->Velocity().x, 0);
    EXPECT_GE(content->AnchoredPosition().x, -1000 - 0.5f);  // the right edge came back to the view's

    // Pulled past the left edge, it springs back.
    scroll->SetContentPosition({-200, 0});
    Pointer(true, Screen({-100, 0}));
    // Drags 400 units to the right from a position that is already at the left bound, so all of it
    // is overshoot.
    for (int i = 1; i <= 10; ++i) Pointer(true, Screen({-100.f + 40 * i, 0}));
    float pulled = content->AnchoredPosition().x;
    Pointer(false, Screen({300, 0}));
    for (int i = 0; i < 120; ++i) Pointer(false, Screen({300, 0}));
    // Checks only that the content went past its bound, not how far, so resistance to the pull is
    // allowed.
    EXPECT_GT(pulled, -200);
    EXPECT_NEAR(content->AnchoredPosition().x, -200, 0.5f);
}

TEST_F(UiTest, ButtonsObeyInteractableAndGroups) {
    RectTransform* r = Box("Button", nullptr, {0, 0}, {200, 100});
    auto* button = r->GetGameObject()->AddComponent<Button>();
    int clicks = 0;
    button->OnClick().AddListener([&] { ++clicks; });
    // Press and release need a frame each; both in one frame would never show the button a held
    // pointer.
    auto click = [&] {
        Pointer(true, Screen({0, 0}));
        Pointer(false, Screen({0, 0}));
    };
    click();
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    click();
    EXPECT_EQ(clicks, 1);
    // Ten frames, a sixth of a second, let the colour fade finish before the tint is compared
    // exactly.
    for (int i = 0; i < 10; ++i) Pointer(false, Screen({0, 0}));
    EXPECT_EQ(button->CurrentState(), Selectable::State::Disabled);
    EXPECT_EQ(r->GetGameObject()->GetComponent<Image>()->Tint(), button->Colors().disabled);
    button->SetInteractable(true);
    auto* group = GameObject::Create("Group", canvas->GetTransform())->AddComponent<CanvasGroup>();
    // Called for its effect: it gives the group object a rectangle, so the button moved under it
    // still has a parent rectangle to anchor to.
    RectTransform::Of(group->GetGameObject());
    // False keeps the local placement instead of the world one; the button stays at the centre,
    // where click presses.
    r->GetTransform()->SetParent(group->GetTransform(), false);
    // The button's own flag is on again, so the ignored click below can only come from the group.
    group->SetInteractable(false);
    click();
    EXPECT_EQ(clicks, 1);
    group->SetInteractable(true);
    click();
    EXPECT_EQ(clicks, 2);

    // Pressed look while held, back to normal after the fade.
    Pointer(true, Screen({0, 0}));
    for (int i = 0; i < 10; ++i) Pointer(true, Screen({0, 0}));
    EXPECT_EQ(r->GetGameObject()->GetComponent<Image>()->Tint(), button->Colors().pressed);
    for (int i = 0; i < 10; ++i) Pointer(false, Screen({0, 0}));
    EXPECT_EQ(r->GetGameObject()->GetComponent<Image>()->Tint(), button->Colors().normal);
}

TEST_F(UiTest, EventTriggerReportsPressAndReleaseButLetsDragsThrough) {
    RectTransform* view = Box("View", nullptr, {0, 0}, {400, 400});
    RectTransform* content = Box("Content", view->GetTransform(), {0, 0}, {1200, 400});
    auto* scroll = view->GetGameObject()->AddComponent<ScrollRect>();
    scroll->SetContent(content);
    RectTransform* r = Box("Pressable", content->GetTransform(), {0, 0}, {100, 100});
    auto* trigger = r->GetGameObject()->AddComponent<EventTrigger>();
    std::vector<std::string> log;
    trigger->AddListener(EventTriggerType::PointerDown,
                         [&](const PointerEventData&) { log.push_back("down"); });
    trigger->AddListener(EventTriggerType::PointerUp, [&](const PointerEventData&) { log.push_back("up"); });
    Pointer(true, Screen({0, 0}));
    // 60 units is past the drag threshold. The trigger listens for press and release only, so the
    // drag goes to the scroll view above it.
    Pointer(true, Screen({-60, 0}));
    EXPECT_TRUE(scroll->Dragging());
    Pointer(false, Screen({-60, 0}));
    // Unlike a click, the release is still reported after the drag has taken over, so a listener
    // can pair each press with its end.
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
}

TEST_F(UiTest, SliderFillFollowsTheValue) {
    RectTransform* bar = Box("Bar", nullptr, {0, 0}, {400, 40});
    RectTransform* fill = Box("Fill", bar->GetTransform(), {0, 0}, {0, 0});
    // Stretched over the bar first; the slider then narrows it to the value's share of the bar's
    // width.
    fill->Stretch();
    auto* slider = bar->GetGameObject()->AddComponent<Slider>();
    slider->SetFillRect(fill);
    slider->SetMaxValue(100);
    std::vector<float> heard;
    slider->OnValueChanged().AddListener([&](float v) { heard.push_back(v); });
    slider->SetValue(25);
    // 25 of 100 is a quarter of the 400-wide bar, growing from its left edge.
    EXPECT_NEAR(fill->Size().x, 100, 1e-3);
    EXPECT_NEAR(fill->WorldRect().x, bar->WorldRect().x, 1e-3);
    slider->SetValue(250);
    // 250 is clamped to the maximum, and the listener hears the clamped 100, not the value asked
    // for.
    EXPECT_EQ(slider->Value(), 100);
    EXPECT_NEAR(fill->Size().x, 400, 1e-3);
    slider->SetValueWithoutNotify(0);
    // The silent change to 0 is missing from the list, though it did set the value.
    EXPECT_EQ(heard, (std::vector<float>{25, 100}));
    // Interactable: pressing three quarters along sets the value there.
    Pointer(true, Screen({100, 0}));
    Pointer(false, Screen({100, 0}));
    // The bar starts at -200, so a press at 100 is (100 + 200) / 400 = 0.75 of the way along, or
    // 75.
    EXPECT_NEAR(slider->Value(), 75, 1e-3);
}

TEST_F(UiTest, MaskClipsChildrenOnScreen) {
    RectTransform* mask = Box("Mask", nullptr, {0, 0}, {200, 200}, {0, 0, 1, 1});
    mask->GetGameObject()->AddComponent<RectMask>();
    // Spans x from 0 to 200 and the mask ends at 100, so only its left half is drawn. The sample
    // points at -50, 50 and 150 fall on the mask alone, the visible half and the clipped half.
    Box("Child", mask->GetTransform(), {100, 0}, {200, 100}, {1, 0, 0, 1});
    RectTransform* free = Box("Free", nullptr, {0, 300}, {100, 100}, {0, 1, 0, 1});
    auto* group = free->GetGameObject()->AddComponent<CanvasGroup>();
    // Half of green's 255 over the black background gives about 128, while the read-back alpha
    // stays 255.
    group->SetAlpha(0.5f);
    auto px = Frame();
    EXPECT_TRUE(test::Near(At(px, Screen({50, 0})), {255, 0, 0, 255}));   // child inside the mask
    EXPECT_TRUE(test::Near(At(px, Screen({-50, 0})), {0, 0, 255, 255}));  // the mask's own image
    EXPECT_TRUE(test::Near(At(px, Screen({150, 0})), {0, 0, 0, 255}));    // child clipped away
    EXPECT_TRUE(test::Near(At(px, Screen({0, 300})), {0, 128, 0, 255}));  // half-transparent group
}

TEST_F(UiTest, ImagesDrawSpritesSlicedAndFilled) {
    RectTransform* native = Box("Native", nullptr, {-200, 0}, {10, 10});
    auto* image = native->GetGameObject()->GetComponent<Image>();
    image->SetSprite("Images/Test/Red");
    // Replaces the 10 × 10 given to Box with the sprite's own size.
    image->SetNativeSize();
    EXPECT_EQ(native->Size(), (Vec2{40, 40}));
    RectTransform* bar = Box("Bar", nullptr, {0, 200}, {200, 40});
    auto* fillImage = bar->GetGameObject()->GetComponent<Image>();
    fillImage->SetSprite("Images/Test/White");
    fillImage->SetType(ImageType::Filled);
    // The bar runs from -100 to 100, so a quarter fills 50 units, up to -50. The samples at -70
    // and -30 lie 20 units either side of that border.
    fillImage->SetFillAmount(0.25f);
    RectTransform* panel = Box("Panel", nullptr, {0, -200}, {300, 100});
    auto* sliced = panel->GetGameObject()->GetComponent<Image>();
    sliced->SetSprite("Images/Test/Panel");
    sliced->SetType(ImageType::Sliced);
    auto px = Frame();
    EXPECT_TRUE(test::Near(At(px, Screen({-200, 0})), {255, 0, 0, 255}));
    EXPECT_TRUE(test::Near(At(px, Screen({-70, 200})), {255, 255, 255, 255}));  // filled quarter
    EXPECT_TRUE(test::Near(At(px, Screen({-30, 200})), {0, 0, 0, 255}));        // the rest is empty
    EXPECT_TRUE(test::Near(At(px, Screen({0, -200})), {0, 255, 0, 255}));       // stretched centre
    // The panel's left edge is at -150, so this point is 5 units in, inside the border that
    // slicing keeps from stretching.
    EXPECT_TRUE(test::Near(At(px, Screen({-145, -200})), {0, 0, 255, 255}));    // 10-unit border
}

TEST_F(UiTest, LabelsDrawTaggedColours) {
    auto* go = GameObject::Create("Label", canvas->GetTransform());
    RectTransform::Of(go)->SetSizeDelta({600, 200});
    auto* text = go->AddComponent<Text>();
    text->SetFontSize(120);
    text->SetAlignment(TextAnchor::MiddleCenter);
    // The same letters inside and outside the tag give both colours a similar area, so one
    // threshold serves for both counts.
    text->SetText("<color=#00FF00>II</color>II");
    auto px = Frame();
    int green = 0, white = 0;
    // Walks the label's 600 × 200 box in image pixels. The box is centred on the screen, so rows
    // counted from the top cover the same range as rows counted from the bottom.
    for (int y = 540; y < 740; ++y)
        for (int x = 60; x < 660; ++x) {
            test::Rgba c = test::PixelAt(px, 720, x, y);
            // The gap between the two red limits leaves out blended edge pixels, and a pixel can
            // never count as both colours.
            if (c.g > 200 && c.r < 50) ++green;
            if (c.g > 200 && c.r > 200) ++white;
        }
    EXPECT_GT(green, 200);
    EXPECT_GT(white, 200);
}

}  // namespace
}  // namespace qv

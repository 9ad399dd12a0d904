#include "UiFixture.h"

#include "engine/ui/PageView.h"

#include <cmath>
#include <string>
#include <vector>

namespace qv {
namespace {

class PageViewTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        view = Box("Shop", nullptr, {0, 0}, {500, 600});
        content = GameObject::Create("Content", view->GetTransform());
        RectTransform::Of(content);
        pages = view->GetGameObject()->AddComponent<PageView>();
        pages->SetContent(RectTransform::Of(content));
        for (int i = 0; i < 5; ++i) {
            auto* page = GameObject::Create("Page" + std::to_string(i));
            RectTransform::Of(page);
            page->AddComponent<Image>();
            pages->AddPage(page);
        }
        pages->OnPageChangeStarted().AddListener([this] { log.push_back("start"); });
        pages->OnPageChangeEnded().AddListener([this](int p) { log.push_back("end " + std::to_string(p)); });
        pages->OnContentMoved().AddListener([this](Vec2) { ++moves; });
        engine->Frame(1.f / 60);
    }
    void Idle(int frames) {
        for (int i = 0; i < frames; ++i) Pointer(false, Screen({0, 0}));
    }
    // Drags horizontally by dx design units in `steps` frames, then releases.
    void Drag(float dx, int steps) {
        Pointer(true, Screen({0, 0}));
        for (int i = 1; i <= steps; ++i) Pointer(true, Screen({dx * i / steps, 0}));
        Pointer(false, Screen({dx, 0}));
    }
    // Distance of a page's centre from the view's centre, as the shop computes it.
    float Distance(int page) const {
        float x = pages->ContentOffset(), p = pages->Pages()[page]->GetTransform()->LocalPosition().x;
        return std::fabs(x + p + pages->PageWidth() / 2);
    }
    RectTransform* view = nullptr;
    GameObject* content = nullptr;
    PageView* pages = nullptr;
    std::vector<std::string> log;
    int moves = 0;
};

TEST_F(PageViewTest, PagesSitOnePageWidthApartAroundTheCurrentOne) {
    EXPECT_EQ(pages->PageCount(), 5);
    EXPECT_EQ(pages->PageWidth(), 500);
    EXPECT_EQ(pages->CurrentPage(), 0);
    EXPECT_NEAR(Distance(0), 0, 1e-3);
    EXPECT_NEAR(Distance(1), 500, 1e-3);
    // The current page's centre is the view's centre on screen.
    auto* page0 = pages->Pages()[0]->GetComponent<RectTransform>();
    EXPECT_NEAR(page0->WorldRect().Center().x, Screen({0, 0}).x, 1e-2);
    pages->SetCurrentPage(3);
    EXPECT_EQ(pages->CurrentPageObject()->Name(), "Page3");
    EXPECT_NEAR(Distance(3), 0, 1e-3);
    EXPECT_NEAR(pages->ContentOffset(), -3.5f * 500, 1e-3);
    pages->SetCurrentPage(99);
    EXPECT_EQ(pages->CurrentPage(), 4);
    EXPECT_TRUE(log.empty());
    // A wider page relays out on the current page.
    pages->SetPageWidth(300);
    pages->Relayout();
    EXPECT_NEAR(Distance(4), 0, 1e-3);
    EXPECT_NEAR(Distance(3), 300, 1e-3);
}

TEST_F(PageViewTest, NextAndPreviousScrollWithEvents) {
    pages->NextPage();
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    Idle(30);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "end 1"}));
    EXPECT_EQ(pages->CurrentPage(), 1);
    EXPECT_NEAR(Distance(1), 0, 1e-3);
    EXPECT_GT(moves, 5);
    pages->PreviousPage();
    pages->PreviousPage();  // already under way to page 0: one change, ending at the start
    Idle(30);
    EXPECT_EQ(log.back(), "end 0");
    EXPECT_EQ(log.size(), 4u);
    log.clear();
    pages->PreviousPage();  // nowhere to go
    Idle(5);
    EXPECT_TRUE(log.empty());
}

TEST_F(PageViewTest, DragSnapsToTheNearestPageOrFlingsToTheNext) {
    Drag(-300, 30);  // more than half a page, slowly
    EXPECT_EQ(log.front(), "start");
    Idle(30);
    EXPECT_EQ(pages->CurrentPage(), 1);
    EXPECT_EQ(log.back(), "end 1");
    EXPECT_NEAR(Distance(1), 0, 1e-3);

    log.clear();
    Drag(-100, 30);  // a short, slow drag comes back to the same page, and says so
    Idle(30);
    EXPECT_EQ(pages->CurrentPage(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "end 1"}));

    Drag(-120, 3);  // short but fast: a fling turns the page
    Idle(30);
    EXPECT_EQ(pages->CurrentPage(), 2);

    Drag(1200, 30);  // over two pages to the right
    Idle(30);
    EXPECT_EQ(pages->CurrentPage(), 0);
    Drag(600, 10);  // past the first page: stays there
    Idle(30);
    EXPECT_EQ(pages->CurrentPage(), 0);
    EXPECT_NEAR(Distance(0), 0, 1e-3);
}

}  // namespace
}  // namespace qv

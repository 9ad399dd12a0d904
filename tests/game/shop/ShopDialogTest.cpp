// The cannon shop: opening on a cannon, what the focused page offers, buying, using and paging.
#include "ShopTestSupport.h"

#include "game/content/ShopTemplates.h"
#include "game/menu/MenuUI.h"

#include <string>

namespace qv::test {
namespace {

using Shop = ShopApp;

// Follows the cannon shop through its main chain: opening places the strip on a page, the page is
// then focused, and the focus decides the texts, the buttons and the preview. A page change drops
// the focus at once and sets it again when the strip rests, so buying and using are tried both
// with and without a focused cannon. The tests write the record and the cannon status before they
// open or focus a page, since the offer is worked out from them, and then read the balance, the
// selected cannon and the logged calls.
TEST_F(Shop, MenuButtonOpensOnTheSelectedCannonAndFocusesItAfterTwoFrames) {
    Data().CurrenCanon = 4;
    Play()->MenuUI->ButtonShopCanon->Press();
    EXPECT_TRUE(Active(shop));
    EXPECT_EQ(shop->CurrentCanonItem(), nullptr);
    Frames(1);
    EXPECT_EQ(shop->CurrentCanonItem(), nullptr) << "the page is placed first, focused a frame later";
    EXPECT_EQ(shop->PageView->CurrentPageObject(), Item(4)->GetGameObject());
    Frames(1);
    ASSERT_EQ(shop->CurrentCanonItem(), Item(4));
    EXPECT_TRUE(Item(4)->IsFocus());
    EXPECT_EQ(shop->TextName->GetText(), "Purple Trident");
    int focused = 0;
    // Counting over all pages shows that the focus belongs to one page alone, and not just that
    // cannon 4 has it.
    for (const auto& item : shop->CanonItems) focused += item->IsFocus() ? 1 : 0;
    EXPECT_EQ(focused, 1);

    // The page in the middle is drawn largest, a page a full page away smallest.
    const auto pages = shop->PageView->Pages();
    // Cannon 4 is at neither end of the strip, so current - 1 and current + 1 are both valid
    // pages.
    const int current = shop->PageView->CurrentPage();
    auto scaleOf = [&](int page) {
        return pages[static_cast<size_t>(page)]
            ->GetComponent<CanonItem>()
            ->SkeletonView->GetTransform()
            ->LocalScale()
            .x;
    };
    EXPECT_FLOAT_EQ(scaleOf(current), DialogShopCanon::SCALE_FOCUS);
    EXPECT_FLOAT_EQ(scaleOf(current - 1), DialogShopCanon::SCALE_AWAY);
    EXPECT_FLOAT_EQ(scaleOf(current + 1), DialogShopCanon::SCALE_AWAY);

    // Half a page off the centre: (1 − ½ ÷ 2) × 1.2 = 0.9 for both neighbours of the gap.
    const float c = shop->PageView->PageWidth();
    // Moving the content by a quarter of the page width puts the current page a quarter off the
    // centre, which gives (1 − 0.25 ÷ 2) × 1.2 = 1.05.
    shop->PageView->SetContentPosition({shop->PageView->ContentOffset() - c / 4, 0});
    // Called directly so that no frame passes between moving the strip and reading the scale; the
    // strip has no time to snap back.
    shop->UpdateScale();
    EXPECT_NEAR(scaleOf(current), (1 - 0.25f / 2) * 1.2f, 1e-5f);
}

TEST_F(Shop, OpeningOnAnIdNoPageCarriesKeepsThePage) {
    OpenOn(5);
    const int page = shop->PageView->CurrentPage();
    shop->Hide();
    Seconds(0.5f);
    // No page has id 42, so both the page and the focus must come out as they were left, on cannon
    // 5.
    OpenOn(42);
    EXPECT_EQ(shop->PageView->CurrentPage(), page);
    EXPECT_EQ(shop->CurrentCanonItem(), Item(5));
}

TEST_F(Shop, FocusedPageOffersUseBuyOrTheLevelNotice) {
    struct Case {
        const char* what;
        int id, level;
        bool open;
        int tries;
        bool use, buy;
        // label is compared only in rows where use is set. notice does double duty: it is the
        // expected text, and its presence says whether TextUnlock must be visible.
        std::string label, notice;
        bool black;
    };
    const std::string lock20 = "Clear level <color=yellow>20</color> to unlock";
    const std::string lock50 = "Clear level <color=yellow>50</color> to unlock";
    // The rows fix the order of the rules. For a cannon that is not open, the level lock comes
    // first: cannon 8 at level 19 offers no button even with 3 trial runs, and at level 20 it can
    // be bought. An open cannon skips the lock, as 9 does at level 10. After that, being open,
    // having trial runs or costing nothing gives Use, and anything else gives Buy.
    const Case cases[] = {
        {"level-locked 8", 8, 19, false, 0, false, false, "", lock20, true},
        {"8 reached, priced", 8, 20, false, 0, false, true, "", "", false},
        {"8 locked even with trial runs", 8, 19, false, 3, false, false, "", lock20, true},
        {"level-locked 9", 9, 49, false, 0, false, false, "", lock50, true},
        {"9 already open", 9, 10, true, 0, true, false, "USE", "", false},
        {"closed, on trial", 2, 0, false, 2, true, false, "USE\n(2 time)", "", false},
        {"closed, one trial", 2, 0, false, 1, true, false, "USE\n(1 time)", "", false},
        {"closed, no trial", 2, 0, false, 0, false, true, "", "", false},
        {"open", 4, 0, true, 0, true, false, "USE", "", false},
        {"free but not open", 6, 0, false, 0, true, false, "USE", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All three inputs are written in every row, before SetFocus reads them, so nothing is
        // carried over from an earlier row for the same cannon.
        Data().CurrentLevel = c.level;
        Status(c.id).IsOpen = c.open;
        Status(c.id).NumTry = c.tries;
        CanonItem* item = Item(c.id);
        ASSERT_NE(item, nullptr);
        shop->SetFocus(item);
        EXPECT_EQ(Shown(shop->ButtonUse), c.use);
        EXPECT_EQ(Shown(shop->ButtonBuy), c.buy);
        if (c.use) {
            EXPECT_EQ(shop->ButtonUse->GetGameObject()->GetComponentInChildren<Text>(true)->GetText(),
                      c.label);
        }
        EXPECT_EQ(Shown(shop->TextUnlock.Get()), !c.notice.empty());
        if (!c.notice.empty()) {
            EXPECT_EQ(shop->TextUnlock->GetText(), c.notice);
        }
        // Black, the missing focus and the lock label go together: a locked cannon is set as the
        // page to show, yet IsFocus stays false on it.
        EXPECT_EQ(item->SkeletonView->GetColor() == Color::Black(), c.black);
        EXPECT_EQ(item->IsFocus(), !c.black) << "a locked cannon does not fire";
        // The label is checked on the two cannons that have level-locked rows above.
        if (item->CanonId == 8 || item->CanonId == 9) {
            Text* lockLabel = item->SkeletonView->GetGameObject()->GetComponentInChildren<Text>(true);
            EXPECT_EQ(Shown(lockLabel), c.black);
        }
        EXPECT_EQ(shop->TextPrice->GetText(), FormatUtil::FormatMoneyDetail(item->PriceCoin));
        EXPECT_EQ(shop->TextName->GetText(), item->CanonName);
    }
}

TEST_F(Shop, ArrowsDimAtCannonZeroAndCannonSix) {
    // The order matters. Going from 0 to 6 shows that the left arrow brightens again, and ending
    // on 3 shows the same for the right one.
    for (int id : {0, 6, 3}) {
        SCOPED_TRACE(id);
        shop->SetFocus(Item(id));
        const float pre = shop->ButtonPre->GetGameObject()->GetComponent<Image>()->GetColor().a;
        const float next = shop->ButtonNext->GetGameObject()->GetComponent<Image>()->GetColor().a;
        EXPECT_FLOAT_EQ(pre, id == 0 ? 0.1f : 0.5f);
        EXPECT_FLOAT_EQ(next, id == 6 ? 0.1f : 0.5f);
    }
    // The content's first and last pages are those two cannons.
    EXPECT_EQ(shop->CanonItems.front()->CanonId, 0);
    // Cannon 6 is last although higher ids exist, such as 7 and 9, so page order is not id order.
    // Use CanonItems to go from a page to its cannon.
    EXPECT_EQ(shop->CanonItems.back()->CanonId, 6);
}

TEST_F(Shop, BuyingWithExactlyThePriceOpensSelectsAndCloses) {
    const int price = Item(2)->PriceCoin;
    ASSERT_GT(price, 0);
    // With exactly the price in hand, the purchase must succeed and leave 0, which also tests the
    // edge of the balance check.
    Data().Coin = price;
    // The default status clears IsOpen and the trial runs, either of which would make the page
    // offer Use in place of Buy.
    Status(2) = {};
    OpenOn(2);
    ASSERT_TRUE(Shown(shop->ButtonBuy));
    // Counted before the purchase, so that the check is for one more sound whatever was played
    // earlier.
    const int sounds = Played("Audios/Effect/success");
    shop->ButtonBuy->Press();
    shop->ButtonBuy->Press();  // a second press while it closes pays nothing more
    EXPECT_EQ(Data().Coin, 0);
    EXPECT_TRUE(Status(2).IsOpen);
    EXPECT_EQ(Data().CurrenCanon, 2);
    EXPECT_EQ(CanonInPlay(), 2);
    EXPECT_TRUE(shop->IsClosing());
    EXPECT_EQ(calls->Count("analytics.LogEvent(click_buy_cannon,id,2)"), 1);
    Frames(1);
    EXPECT_EQ(Played("Audios/Effect/success"), sounds + 1);
    Seconds(0.5f);
    EXPECT_FALSE(Active(shop));
    EXPECT_EQ(Play()->MenuUI->TextCoin->GetText(), FormatUtil::FormatMoney(0));
}

TEST_F(Shop, BuyingShortOfThePriceOnlyCloses) {
    const int price = Item(7)->PriceCoin;
    // One coin short is the other side of the exact-price edge: nothing is paid, opened or
    // selected.
    Data().Coin = price - 1;
    Status(7) = {};
    Data().CurrenCanon = 0;
    OpenOn(7);
    shop->ButtonBuy->Press();
    EXPECT_EQ(Data().Coin, price - 1);
    EXPECT_FALSE(Status(7).IsOpen);
    EXPECT_EQ(Data().CurrenCanon, 0);
    EXPECT_TRUE(shop->IsClosing());
    // The event records the press and not the sale, so it is logged even though the purchase
    // fails.
    EXPECT_TRUE(calls->Has("analytics.LogEvent(click_buy_cannon,id,7)"));
    shop->BuyCannonByCoin(99);  // no such page: nothing to sell
    EXPECT_EQ(Data().Coin, price - 1);
}

TEST_F(Shop, UseSelectsTheFocusedCannonAndLogsIt) {
    OpenOn(5);
    shop->ButtonUse->Press();
    EXPECT_TRUE(shop->IsClosing());
    EXPECT_EQ(Data().CurrenCanon, 5);
    EXPECT_EQ(CanonInPlay(), 5);
    EXPECT_EQ(calls->Count("analytics.LogEvent(use_cannon,id,5)"), 1);
}

TEST_F(Shop, DuringAPageChangeUseOnlyClosesAndBuyDoesNothing) {
    // A large balance, so that an unchanged one below points to the missing focus and not to a
    // lack of coins.
    Data().Coin = 1000000;
    Status(2) = {};
    Data().CurrenCanon = 0;
    OpenOn(2);
    ASSERT_TRUE(Shown(shop->ButtonBuy));
    shop->ButtonNext->Press();  // the change starts at once
    EXPECT_EQ(shop->CurrentCanonItem(), nullptr);
    for (const auto& item : shop->CanonItems) EXPECT_FALSE(item->IsFocus());
    // The focus is gone, but the texts and the Buy button still show cannon 2. A press can
    // therefore arrive while no cannon is current, and both buttons have to handle that.
    EXPECT_EQ(shop->TextName->GetText(), Item(2)->CanonName) << "the texts keep what they showed";
    EXPECT_TRUE(Shown(shop->ButtonBuy));
    shop->ButtonBuy->Press();
    EXPECT_EQ(Data().Coin, 1000000);
    EXPECT_FALSE(Status(2).IsOpen);
    EXPECT_FALSE(shop->IsClosing());
    EXPECT_TRUE(calls->With("analytics.LogEvent(click_buy_cannon").empty());

    // Lets the first page change come to rest before the shop is opened on another cannon.
    Seconds(0.5f);
    OpenOn(5);
    ASSERT_TRUE(Shown(shop->ButtonUse));
    // Use is pressed right after the page starts to move: the dialog closes, but cannon 0 stays
    // selected and no use_cannon event is logged.
    shop->ButtonPre->Press();
    shop->ButtonUse->Press();
    EXPECT_TRUE(shop->IsClosing());
    EXPECT_EQ(Data().CurrenCanon, 0);
    EXPECT_TRUE(calls->With("analytics.LogEvent(use_cannon").empty());
}

TEST_F(Shop, ArrowsPageAndTheNewPageIsFocusedWhenItComesToRest) {
    OpenOn(0);
    const int first = shop->PageView->CurrentPage();
    shop->ButtonNext->Press();
    Seconds(0.5f);
    EXPECT_EQ(shop->PageView->CurrentPage(), first + 1);
    // Taken by page position, because the cannon on the next page need not have the next id.
    CanonItem* next = shop->CanonItems[static_cast<size_t>(first + 1)].Get();
    EXPECT_EQ(shop->CurrentCanonItem(), next);
    EXPECT_EQ(shop->TextName->GetText(), next->CanonName);
    shop->ButtonPre->Press();
    Seconds(0.5f);
    EXPECT_EQ(shop->CurrentCanonItem(), Item(0));
    shop->ButtonBack->Press();
    Seconds(0.5f);
    EXPECT_FALSE(Active(shop));
}

TEST_F(Shop, CoinCounterFollowsTheBalance) {
    OpenOn(0);
    // The balance is written straight to the record with no call to the shop, so the counter has
    // to pick it up by itself within one frame.
    Data().Coin = 12345;
    Frames(1);
    EXPECT_EQ(shop->TextCoin->GetText(), FormatUtil::FormatMoney(12345));
}

TEST_F(Shop, EveryCannonHasOnePageWithItsSkeleton) {
    ASSERT_EQ(shop->CanonItems.size(), std::size(SHOP_OFFERS));
    std::vector<bool> seen(DataGame::CANNON_COUNT, false);
    for (const auto& item : shop->CanonItems) {
        // Both range checks are assertions that stop the test, because the id is used as an index
        // into seen right after them.
        ASSERT_GE(item->CanonId, 0);
        ASSERT_LT(item->CanonId, DataGame::CANNON_COUNT);
        // With as many pages as offers, a repeated id would mean that another cannon has no page.
        EXPECT_FALSE(seen[static_cast<size_t>(item->CanonId)]);
        seen[static_cast<size_t>(item->CanonId)] = true;
        EXPECT_NE(item->SkeletonView->GetAnimationState().Data(), nullptr);
        // Only cannons 9 and 10 carry the launcher object; on every other page GoPlugin must be
        // null, so code that uses it has to check first.
        EXPECT_EQ(item->GoPlugin.Get() != nullptr, item->CanonId == 9 || item->CanonId == 10);
    }
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// A finger dragged across the strip: the focus drops while the pages move, the pictures resize as they
// pass the centre, and the page the strip snaps to is focused.
TEST_F(ShopApp, DraggingTheStripPagesAndFocusesWhereItRests) {
    OpenOn(0);
    Seconds(0.5f);  // the opening slide has ended
    const int first = shop->PageView->CurrentPage();
    const Vec2 from = CentreOf(shop->PageView.Get());
    InputFrame in;
    in.pointerHeld = true;
    // Step 0 puts the finger down at the centre, and ten moves of 18 units then take it 180 units
    // to the left, one frame each. Small steps make it a drag and not a single jump.
    for (int step = 0; step <= 10; ++step) {
        in.pointerPosition = from - Vec2{18.f * static_cast<float>(step), 0};
        app->SetInput(in);
        Frames(1);
    }
    EXPECT_EQ(shop->CurrentCanonItem(), nullptr);
    // Read while the finger is still down: cannon 0 has left the centre, so its picture must
    // already be smaller than the focused size.
    const float midScale = Item(0)->SkeletonView->GetTransform()->LocalScale().x;
    EXPECT_LT(midScale, DialogShopCanon::SCALE_FOCUS);
    // Only the held flag changes, so the finger lifts where the drag ended. The wait that follows
    // gives the strip time to snap to the next page and focus it.
    in.pointerHeld = false;
    app->SetInput(in);
    Seconds(0.6f);
    EXPECT_EQ(shop->PageView->CurrentPage(), first + 1);
    ASSERT_NE(shop->CurrentCanonItem(), nullptr);
    EXPECT_EQ(shop->CurrentCanonItem(), shop->CanonItems[static_cast<size_t>(first + 1)].Get());
    EXPECT_FLOAT_EQ(shop->CurrentCanonItem()->SkeletonView->GetTransform()->LocalScale().x,
                    DialogShopCanon::SCALE_FOCUS);
}

}  // namespace
}  // namespace qv::test

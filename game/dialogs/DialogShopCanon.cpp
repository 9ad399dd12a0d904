/*
 * Couples a paging view to one focused entry, which the Use and Buy buttons act on. Opening places
 * the wanted page in a routine that spans two frame ends, then focuses the entry on it. From there
 * the view's events drive the focus: the start of a page change clears it, the end sets it from
 * the new page, and content movement rescales the pictures. Coins and opened cannons live in the
 * saved record, which is read again at each use, while the choice of a cannon goes to the play
 * controller.
 */
#include "game/dialogs/DialogShopCanon.h"

#include "engine/core/Engine.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "game/app/AnalyticsController.h"
#include "game/app/AudioController.h"
#include "game/app/FormatUtil.h"
#include "game/app/GameController.h"
#include "game/core/PlayController.h"
#include "game/core/Preference.h"
#include "game/dialogs/CanonItem.h"
#include "game/dialogs/ClickBinding.h"
#include "game/menu/MenuUI.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace qv {
namespace {
/// The arrows treat cannon 0 as the first page and cannon 6 as the last.
constexpr int FIRST_ARROW_CANON = 0;
// Compared with CanonId, not with a page index or the size of CanonItems, so a further cannon
// needs this raised for the Next arrow to dim on the right page.
constexpr int LAST_ARROW_CANON = 6;
constexpr float ARROW_ALPHA = 0.5f;
constexpr float ARROW_ALPHA_END = 0.1f;

DataGame& Record() { return Preference::Instance().DataGame; }

// Gives a pointer into the saved list itself, so a write through it changes the record. An id
// outside the list gives null, which callers must test. Do not keep the pointer across a change to
// the list's size.
CannonStatus* StatusOf(int id) {
    auto& list = Record().CannonStatuses;
    return id >= 0 && id < static_cast<int>(list.size()) ? &list[static_cast<size_t>(id)] : nullptr;
}

void SetShown(const Ref<Button>& button, bool shown) {
    if (Button* b = button.Get()) b->GetGameObject()->SetActive(shown);
}
bool Shown(const Ref<Button>& button) {
    Button* b = button.Get();
    return b && b->GetGameObject()->ActiveSelf();
}
void SetLabel(const Ref<Text>& text, const std::string& value) {
    if (Text* t = text.Get()) t->SetText(value);
}
void SetArrowAlpha(const Ref<Button>& arrow, float alpha) {
    if (Button* b = arrow.Get())
        if (Image* image = b->GetGameObject()->GetComponent<Image>()) image->SetColor({1, 1, 1, alpha});
}
void LogCanon(const char* event, int id) {
    if (AnalyticsController* analytics = GameController::AnalyticsController())
        analytics->LogEvent(event, "id", static_cast<float>(id));
}
}  // namespace

// The paging listeners hold a Ref and look the dialog up at each event, so an event that arrives
// after the dialog is gone does nothing.
void DialogShopCanon::Awake() {
    Popup::Awake();
    if (qv::PageView* pages = PageView.Get()) {
        Ref<DialogShopCanon> self(this);
        pages->OnPageChangeStarted().AddListener([self] {
            if (DialogShopCanon* d = self.Get()) d->SetFocus(nullptr);
        });
        pages->OnPageChangeEnded().AddListener([self](int) {
            DialogShopCanon* d = self.Get();
            qv::PageView* view = d ? d->PageView.Get() : nullptr;
            if (!view) return;
            GameObject* page = view->CurrentPageObject();
            d->SetFocus(page ? page->GetComponent<qv::CanonItem>() : nullptr);
        });
        pages->OnContentMoved().AddListener([self](Vec2) {
            if (DialogShopCanon* d = self.Get()) d->UpdateScale();
        });
    }
    BindClick(ButtonUse.Get(), this, &DialogShopCanon::Use);
    BindClick(ButtonBack.Get(), static_cast<Popup*>(this), &Popup::Hide);
    BindClick(ButtonBuy.Get(), this, &DialogShopCanon::Buy);
    if (Button* next = ButtonNext.Get())
        next->OnClick().AddListener([view = PageView] {
            if (qv::PageView* p = view.Get()) p->NextPage();
        });
    if (Button* pre = ButtonPre.Get())
        pre->OnClick().AddListener([view = PageView] {
            if (qv::PageView* p = view.Get()) p->PreviousPage();
        });
    // No entry is focused yet, so neither button has anything to act on; SetFocus later decides
    // which one appears.
    SetShown(ButtonUse, false);
    SetShown(ButtonBuy, false);
}

// Reading the balance every frame means a purchase needs no refresh call of its own.
void DialogShopCanon::Update() { SetLabel(TextCoin, FormatUtil::FormatMoney(Record().Coin)); }

void DialogShopCanon::Show() { Show(Record().CurrenCanon); }

void DialogShopCanon::Show(int id) {
    Popup::Show();
    // A second opening before the first one has placed its page replaces it.
    if (_openRoutine) StopRoutine(_openRoutine);
    // The handle is kept so that another Show can stop this opening; 0 means that none is pending.
    _openRoutine = StartRoutine(OpenOn(id));
}

// Placing and focusing are separated by a frame end, and the focus is taken from the page the view
// then reports, not from id. If several entries carry id, the last one sets the page, whereas
// GetCanonItem returns the first.
Routine DialogShopCanon::OpenOn(int id) {
    co_await EndOfFrame();
    if (qv::PageView* view = PageView.Get()) {
        for (size_t i = 0; i < CanonItems.size(); ++i)
            if (qv::CanonItem* item = CanonItems[i].Get(); item && item->CanonId == id)
                view->SetCurrentPage(static_cast<int>(i));
        view->Relayout();
    }
    // Has to follow the relayout, since the scale is computed from page positions and the content
    // offset.
    UpdateScale();
    co_await EndOfFrame();
    // Cleared before focusing because nothing is left to cancel; a later Show must not stop a
    // routine that has finished.
    _openRoutine = 0;
    qv::PageView* view = PageView.Get();
    GameObject* page = view ? view->CurrentPageObject() : nullptr;
    SetFocus(page ? page->GetComponent<qv::CanonItem>() : nullptr);
}

// The button choice depends on order: Use is decided first, Buy is its opposite, and the level
// lock comes last and hides both. Moving the lock test up would let the Buy line show its button
// on a locked cannon.
void DialogShopCanon::SetFocus(qv::CanonItem* canonItem) {
    _currentCanonItem = canonItem;
    if (canonItem) {
        SetLabel(TextName, canonItem->CanonName);
        if (Image* coin = ImageCoin.Get()) coin->GetGameObject()->SetActive(true);
        SetLabel(TextPrice, FormatUtil::FormatMoneyDetail(canonItem->PriceCoin));

        const CannonStatus* s = StatusOf(canonItem->CanonId);
        const bool open = s && s->IsOpen;
        const int tries = s ? s->NumTry : 0;
        // An opened or free cannon can be used without limit, and a closed one while trials
        // remain. With a price of 500 and 2 trials the label reads "USE" over "(2 time)"; with 0
        // trials Use is hidden and Buy appears.
        if (open || canonItem->PriceCoin == 0) {
            SetShown(ButtonUse, true);
        } else if (tries >= 1) {
            SetShown(ButtonUse, true);
        } else {
            SetShown(ButtonUse, false);
        }
        if (Button* use = ButtonUse.Get(); use && Shown(ButtonUse))
            if (Text* label = use->GetGameObject()->GetComponentInChildren<Text>(true))
                label->SetText(open || canonItem->PriceCoin == 0
                                   ? std::string(USE_LABEL)
                                   : std::string(USE_LABEL) + "\n(" + std::to_string(tries) + " time)");
        SetShown(ButtonBuy, !Shown(ButtonUse));

        // Only the arrow's opacity changes at the ends; the click listener stays bound.
        SetArrowAlpha(ButtonNext, canonItem->CanonId == LAST_ARROW_CANON ? ARROW_ALPHA_END : ARROW_ALPHA);
        SetArrowAlpha(ButtonPre, canonItem->CanonId == FIRST_ARROW_CANON ? ARROW_ALPHA_END : ARROW_ALPHA);

        Text* unlock = TextUnlock.Get();
        if (canonItem->IsLevelLocked()) {
            if (unlock) {
                unlock->GetGameObject()->SetActive(true);
                unlock->SetText("Clear level <color=yellow>" +
                                std::to_string(qv::CanonItem::UnlockLevel(canonItem->CanonId)) +
                                "</color> to unlock");
            }
            SetShown(ButtonUse, false);
            SetShown(ButtonBuy, false);
        } else if (unlock) {
            unlock->GetGameObject()->SetActive(false);
        }
    }
    // Runs for a null focus too: no item equals null, so every page's item is told it has lost the
    // focus.
    if (qv::PageView* view = PageView.Get())
        for (GameObject* page : view->Pages())
            if (qv::CanonItem* item = page->GetComponent<qv::CanonItem>()) item->SetFocus(item == canonItem);
}

void DialogShopCanon::UpdateScale() {
    qv::PageView* view = PageView.Get();
    if (!view) return;
    const float x = view->ContentOffset();
    const float c = view->PageWidth();
    // A view without a width yet would make the scale below divide by zero.
    if (c <= 0) return;
    for (GameObject* page : view->Pages()) {
        qv::CanonItem* item = page->GetComponent<qv::CanonItem>();
        SkeletonGraphic* picture = item ? item->SkeletonView.Get() : nullptr;
        if (!picture) continue;
        const float p = page->GetTransform()->LocalPosition().x;
        // Distance of the page from the centre, which is 0 when offset plus page position equals
        // minus half a width. For a width of 400, a page at 600 and an offset of -800 give 0 and
        // scale 1.2; 100 units off gives (1 - 100/800) * 1.2 = 1.05; from 200 units on the result
        // is held at 0.9.
        const float d = std::fabs(x + p + c / 2);
        const float scale = std::clamp((1 - d / (2 * c)) * SCALE_FOCUS, SCALE_AWAY, SCALE_FOCUS);
        picture->GetTransform()->SetLocalScale({scale, scale, scale});
    }
}

qv::CanonItem* DialogShopCanon::GetCanonItem(int cannonID) const {
    for (const auto& ref : CanonItems)
        if (qv::CanonItem* item = ref.Get(); item && item->CanonId == cannonID) return item;
    return nullptr;
}

// A press during the closing slide is ignored: the buttons still show what they showed, and a second
// Buy would otherwise pay the price again.
void DialogShopCanon::Use() {
    if (IsClosing() || !GetGameObject()->ActiveSelf()) return;
    // Closing comes before the focus test, so a press during a page change just closes the shop.
    // The dialog stays active until the slide ends, and the rest of this method runs before that.
    Hide();
    qv::CanonItem* item = _currentCanonItem.Get();
    if (!item) return;
    if (qv::PlayController* play = Play()) play->SetCanon(item->CanonId);
    LogCanon("use_cannon", item->CanonId);
}

void DialogShopCanon::Buy() {
    if (IsClosing() || !GetGameObject()->ActiveSelf()) return;
    qv::CanonItem* item = _currentCanonItem.Get();
    if (!item) return;
    const int id = item->CanonId;
    BuyCannonByCoin(id);
    // Logged after the attempt whatever its outcome, so the event counts presses on a focused
    // entry, not completed purchases.
    LogCanon("click_buy_cannon", id);
}

// Tests neither IsOpen nor the level lock: it relies on SetFocus showing Buy just for a closed,
// unlocked entry. A balance equal to the price is enough, so 500 coins buy a 500-coin cannon and
// leave 0, while 499 change nothing in the record.
void DialogShopCanon::BuyCannonByCoin(int id) {
    qv::CanonItem* item = GetCanonItem(id);
    CannonStatus* status = StatusOf(id);
    DataGame& data = Record();
    // An id with no entry or no saved status has nothing to sell.
    if (!item || !status || data.Coin < item->PriceCoin) {
        Hide();
        return;
    }
    data.Coin -= item->PriceCoin;
    status->IsOpen = true;
    Hide();
    qv::PlayController* play = Play();
    // Without a play controller the cannon is still paid for and opened, but it is not selected
    // and no menu price is refreshed.
    if (play) play->SetCanon(id);
    if (AudioController* audio = GameController::AudioController())
        audio->PlayOneShot("Audios/Effect/success");
    if (qv::MenuUI* menu = play ? play->MenuUI.Get() : nullptr) menu->UpgradePrice();
}

}  // namespace qv

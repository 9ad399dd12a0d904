#pragma once
// The cannon shop: one page per cannon in a paging scroll view. The page at rest in the middle is the
// focused cannon (drawn largest, firing its previews); under the pages its name, its coin price and one
// of Use (open, free or on trial), Buy (pay the price) or a notice that a level must be cleared first.
#include "engine/core/Routine.h"
#include "game/dialogs/Popup.h"

#include <vector>

namespace qv {

class CanonItem;
class PageView;
class Text;

class DialogShopCanon : public Popup {
public:
    /// One page per entry of CanonItems, page i showing entry i. Set by the template.
    Ref<qv::PageView> PageView;
    Ref<Button> ButtonUse;
    Ref<Button> ButtonBuy;
    Ref<Button> ButtonNext;
    Ref<Button> ButtonPre;
    Ref<qv::Text> TextPrice;
    Ref<qv::Image> ImageCoin;
    Ref<qv::Text> TextName;
    /// The saved coin balance (abbreviated), refreshed each frame.
    Ref<qv::Text> TextCoin;
    /// The level-lock notice (rich text).
    Ref<qv::Text> TextUnlock;
    Ref<Button> ButtonBack;
    /// The entries in page order. Set by the template.
    std::vector<Ref<qv::CanonItem>> CanonItems;

    /// Opens the shop on the selected cannon.
    void Show() override;
    /// Opens the shop on cannon id (an id no entry carries keeps the current page). The page is placed
    /// at the end of this frame and focused at the end of the next.
    void Show(int id);
    /// Focuses an entry (fills the name, price, buttons and notice) or none (the texts stay as they are).
    void SetFocus(qv::CanonItem* canonItem);
    /// Sizes every entry's picture by its page's distance from the centre: 1.2 in the middle, 0.9 from
    /// half a page away.
    void UpdateScale();
    /// Pays for and selects cannon id; without enough coins the shop only closes.
    void BuyCannonByCoin(int id);
    /// The first entry carrying cannonID, or null.
    qv::CanonItem* GetCanonItem(int cannonID) const;
    /// The focused entry, null while a page change is under way.
    qv::CanonItem* CurrentCanonItem() const { return _currentCanonItem.Get(); }
    void OnShowComplete() override { Popup::OnShowComplete(); }
    Button* BackButton() const override { return ButtonBack.Get(); }

    /// Labels of the Use button.
    static constexpr const char* USE_LABEL = "USE";
    /// Scale of the page in the middle and of pages half a page or more away.
    static constexpr float SCALE_FOCUS = 1.2f;
    static constexpr float SCALE_AWAY = 0.9f;

    /// Binds the paging view and the buttons; hides Use and Buy.
    void Awake() override;
    /// Shows the coin balance.
    void Update() override;

private:
    void Use();
    void Buy();
    Routine OpenOn(int id);

    Ref<qv::CanonItem> _currentCanonItem;
    uint64_t _openRoutine = 0;
};

}  // namespace qv

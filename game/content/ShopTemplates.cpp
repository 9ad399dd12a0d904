#include "game/content/ShopTemplates.h"

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PageView.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/DialogKit.h"
#include "game/content/UiKit.h"
#include "game/content/WeaponTemplates.h"
#include "game/dialogs/BulletUI.h"
#include "game/dialogs/CanonItem.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/DialogShopCanon.h"
#include "game/dialogs/RocketPluginUI.h"
#include "game/dialogs/RocketUI.h"
#include "game/menu/AdditionButton.h"

#include <nlohmann/json.hpp>

#include <type_traits>

namespace qv {
namespace {

constexpr Vec2 CENTRE{0.5f, 0.5f};
constexpr Vec2 BOTTOM{0.5f, 0};
constexpr Color STAGE_TINT{0.16f, 0.2f, 0.42f, 0.55f};
constexpr Color SMOKE_HOT = Color::Bytes(255, 196, 96);
constexpr Color SMOKE_COOL = Color::Bytes(150, 156, 176, 210);

/// The panel and its parts, in canvas units.
constexpr Vec2 PANEL{660, 1060};
/// The stage the cannons stand on; its origin is where the previews' top (local y 300) is measured from.
constexpr Vec2 STAGE_AT{0, 20};
constexpr Vec2 STAGE{630, 600};
/// The paging view inside the stage, and one page's width.
constexpr Vec2 PAGES_AT{0, -110};
constexpr Vec2 PAGES{630, 380};
constexpr float PAGE_WIDTH = 230;
/// Where a cannon's skeleton origin (its feet) stands in its page, and the picture's own scale (the
/// shop's focus scale comes on top).
constexpr Vec2 FEET{0, 70};
constexpr float VIEW_SCALE = 1.4f;
/// Preview sizes: the baked bullet and rocket pictures are 16 × 40 and the puffs 50 px.
constexpr Vec2 BULLET_UI{18, 44};
constexpr Vec2 ROCKET_UI{22, 56};
constexpr Vec2 DUST_UI{34, 34};
constexpr Vec2 DEFAULT_MUZZLE{0, 1.1f};
constexpr Vec2 DEFAULT_ROCKET{0.34f, 0.675f};

/// Point index of a skeleton meta list (skeleton units), or the fallback.
Vec2 MetaPointOr(const nlohmann::json& meta, const char* key, size_t index, Vec2 fallback) {
    if (!meta.is_object() || !meta.contains(key)) return fallback;
    const nlohmann::json& list = meta[key];
    if (!list.is_array() || list.size() <= index || !list[index].is_array() || list[index].size() < 2)
        return fallback;
    const nlohmann::json& p = list[index];
    if (!p[0].is_number() || !p[1].is_number()) return fallback;
    return {p[0].get<float>(), p[1].get<float>()};
}

/// A point of skeleton space (skeleton units) as a rectangle inside the skeleton view (canvas units).
RectTransform* SkeletonPoint(const std::string& name, Transform* view, Vec2 skeletonAt) {
    const float k = SkeletonGraphic::UNITS_PER_SKELETON_UNIT * VIEW_SCALE;
    return ui::Node(name, view, CENTRE, {skeletonAt.x * k, skeletonAt.y * k}, {4, 4});
}

/// An arrow that pages the view: a plain icon, its colour's alpha set by the shop.
Button* Arrow(Transform* parent, const std::string& name, Vec2 at, const std::string& icon) {
    RectTransform* r = ui::Node(name, parent, CENTRE, at, {84, 84});
    ui::Picture(r, icon, {1, 1, 1, 0.5f}, false, true);
    Button* button = r->GetGameObject()->AddComponent<Button>();
    ui::Feedback(button, EFFECT_TYPE::NORMAL);
    return button;
}

/// The launcher preview of a rocket cannon, inside its picture.
GameObject* BuildLauncher(Transform* view, CanonItem* item, const nlohmann::json& meta) {
    RectTransform* slot = ui::Node("Plugin", view, CENTRE, {0, 0}, {4, 4});
    GameObject* go = slot->GetGameObject();
    auto* launcher = go->AddComponent<RocketPluginUI>();
    launcher->CanonItem = item;
    const Vec2 right = MetaPointOr(meta, "rocketEmitters", 1, DEFAULT_ROCKET);
    const Vec2 left = MetaPointOr(meta, "rocketEmitters", 0, {-right.x, right.y});
    launcher->RocketLEmitter = SkeletonPoint("RocketLEmitter", slot->GetTransform(), left)->GetGameObject();
    launcher->RocketREmitter = SkeletonPoint("RocketREmitter", slot->GetTransform(), right)->GetGameObject();
    launcher->RocketBulletUI = Engine::Current().LoadPrefab(ROCKET_UI_PREFAB);
    go->SetActive(false);
    return go;
}

/// One page: the cannon on its feet, its lock label, its muzzle and (rocket cannons) its launcher.
CanonItem* BuildPage(Transform* parent, const ShopOffer& offer) {
    RectTransform* page =
        ui::Node("Canon_" + std::to_string(offer.CanonId), parent, CENTRE, {0, 0}, {PAGE_WIDTH, PAGES.y});
    auto* item = page->GetGameObject()->AddComponent<CanonItem>();
    item->CanonId = offer.CanonId;
    item->CanonName = offer.Name;
    item->PriceCoin = offer.Price;
    item->SpriteBullet = Sprites::Load("Images/Gameplay/Bullet/bullet_" + std::to_string(offer.Bullet));
    item->BulletTemplate = Engine::Current().LoadPrefab(BULLET_UI_PREFAB);

    const std::string skeleton = "canon_" + std::to_string(offer.CanonId);
    const nlohmann::json& meta = SkeletonData::Load(skeleton)->Meta;
    RectTransform* viewRect = ui::Node("SkeletonView", page->GetTransform(), BOTTOM, FEET, {200, 200});
    viewRect->SetPivot({0.5f, 0.5f});
    auto* view = viewRect->GetGameObject()->AddComponent<SkeletonGraphic>(
        SkeletonAnimationDef{.SkeletonName = skeleton});
    view->SetRaycastTarget(false);
    view->SetScale(VIEW_SCALE);
    item->SkeletonView = view;
    Transform* viewT = viewRect->GetTransform();

    // The lock label (shown while the cannon waits for a level): a padlock over a dark pill.
    RectTransform* lock = ui::Node("Lock", viewT, CENTRE, {0, 50}, {180, 56});
    Text* lockText = ui::Label(lock, "LOCKED", 30, ui::GOLD);
    ui::Picture(ui::Node("Padlock", lock->GetTransform(), CENTRE, {0, 56}, {56, 56}), "Images/UI/icon_lock",
                Color::White(), false);
    lockText->GetGameObject()->SetActive(false);

    item->BulletEmitter =
        SkeletonPoint("BulletEmitter", viewT, MetaPointOr(meta, "muzzles", 0, DEFAULT_MUZZLE))
            ->GetGameObject();
    if (CanonAddonOf(offer.CanonId) == CanonAddon::Rockets) item->GoPlugin = BuildLauncher(viewT, item, meta);
    return item;
}

void BuildShop(GameObject& root) {
    ui::DialogFrame frame = ui::ModalFrame(root, PANEL, "CANNONS", "Images/UI/header_blue");
    RectTransform* group = frame.group;
    Transform* g = group->GetTransform();
    Text* coin = ui::ValueRow(g, "Balance", {-150, 392}, "Images/UI/icon_coin", 40, ui::GOLD);
    Button* back = ui::RoundButton("ButtonBack", g, CENTRE, {262, 392}, 84, "red", "Images/UI/icon_close");

    // The stage: previews fly from the cannons up to its top edge (local y 300).
    RectTransform* stage = ui::Node("Stage", g, CENTRE, STAGE_AT, STAGE);
    ui::Picture(stage, "Images/UI/panel_inner", STAGE_TINT);
    RectTransform* viewport = ui::Node("PageView", stage->GetTransform(), CENTRE, PAGES_AT, PAGES);
    viewport->GetGameObject()->AddComponent<RectMask>();
    ui::Flat(viewport, Color::Clear(), true);  // the whole strip takes drags
    RectTransform* content = ui::Node("Content", viewport->GetTransform(), CENTRE, {0, 0}, {0, 0});
    auto* pages = viewport->GetGameObject()->AddComponent<PageView>();
    pages->SetContent(content);
    pages->SetPageWidth(PAGE_WIDTH);

    auto* dialog = ui::AttachDialog<DialogShopCanon>(root, frame);
    for (const ShopOffer& offer : SHOP_OFFERS) {
        CanonItem* item = BuildPage(content->GetTransform(), offer);
        pages->AddPage(item->GetGameObject());
        dialog->CanonItems.emplace_back(item);
    }
    Button* pre = Arrow(g, "ButtonPre", {-280, STAGE_AT.y + PAGES_AT.y + 60}, "Images/UI/icon_arrow_left");
    Button* next = Arrow(g, "ButtonNext", {280, STAGE_AT.y + PAGES_AT.y + 60}, "Images/UI/icon_arrow_right");

    // Name, price and the action under the stage.
    Text* name = ui::Label(ui::Node("TextName", g, CENTRE, {0, -320}, {560, 64}), "", 46, ui::GOLD);
    RectTransform* price = ui::Node("Price", g, CENTRE, {0, -375}, {260, 56});
    Image* coinIcon = ui::Picture(ui::Node("ImageCoin", price->GetTransform(), {0, 0.5f}, {30, 0}, {48, 48}),
                                  "Images/UI/icon_coin", Color::White(), false);
    Text* priceText = ui::Label(ui::Node("TextPrice", price->GetTransform(), CENTRE, {24, 0}, {200, 56}), "0",
                                38, ui::INK, TextAnchor::MiddleCenter, false);
    Button* use = ui::RaisedButton("ButtonUse", g, CENTRE, {0, -460}, {320, 116}, "green");
    ui::ButtonLabel(use, DialogShopCanon::USE_LABEL, 40)->SetBestFit(true, 20, 40);
    Button* buy = ui::RaisedButton("ButtonBuy", g, CENTRE, {0, -460}, {320, 116}, "orange");
    ui::ButtonLabel(buy, "BUY", 44);
    Text* unlock = ui::Label(ui::Node("TextUnlock", g, CENTRE, {0, -460}, {560, 80}), "", 36, ui::INK,
                             TextAnchor::MiddleCenter, false);
    unlock->SetRichText(true);
    unlock->GetGameObject()->SetActive(false);
    if (Transform* header = g->Find("Header")) header->SetAsLastSibling();

    dialog->PageView = pages;
    dialog->ButtonUse = use;
    dialog->ButtonBuy = buy;
    dialog->ButtonNext = next;
    dialog->ButtonPre = pre;
    dialog->TextPrice = priceText;
    dialog->ImageCoin = coinIcon;
    dialog->TextName = name;
    dialog->TextCoin = coin;
    dialog->TextUnlock = unlock;
    dialog->ButtonBack = back;
}

/// A UI picture of `size` carrying the behaviour T (or none).
template <class T = void>
Image* PreviewPicture(GameObject& root, const std::string& sprite, Vec2 size) {
    RectTransform::Of(&root)->SetSize(size);
    Image* image = root.AddComponent<Image>();
    image->SetSprite(sprite);
    image->SetRaycastTarget(false);
    if constexpr (!std::is_void_v<T>) root.AddComponent<T>();
    return image;
}

}  // namespace

void RegisterShopTemplates() {
    Engine& engine = Engine::Current();
    engine.RegisterPrefab(BULLET_UI_PREFAB, "BulletUI", [](GameObject& root) {
        PreviewPicture<BulletUI>(root, "Images/Gameplay/Bullet/bullet_0", BULLET_UI);
    });
    engine.RegisterPrefab(DUST_UI_1_PREFAB, "DustUI_1",
                          [](GameObject& root) { PreviewPicture(root, "Images/Effect/smoke_1", DUST_UI); });
    engine.RegisterPrefab(DUST_UI_2_PREFAB, "DustUI_2",
                          [](GameObject& root) { PreviewPicture(root, "Images/Effect/smoke_2", DUST_UI); });
    engine.RegisterPrefab(ROCKET_UI_PREFAB, "RocketUI", [](GameObject& root) {
        PreviewPicture<RocketUI>(root, "Images/Effect/rocket", ROCKET_UI);
        auto* rocket = root.GetComponent<RocketUI>();
        rocket->Color1 = SMOKE_HOT;
        rocket->Color2 = SMOKE_COOL;
        rocket->Dust1 = Engine::Current().LoadPrefab(DUST_UI_1_PREFAB);
        rocket->Dust2 = Engine::Current().LoadPrefab(DUST_UI_2_PREFAB);
    });
    engine.RegisterPrefab(DialogManager::TemplatePath(DialogKind::SHOP_CANON), "DialogShopCanon", BuildShop);
}

}  // namespace qv

#pragma once
// The cannon shop's template ("Prefabs/Dialogs/DialogShopCanon": one page per cannon with its picture,
// muzzle and, for rocket cannons, the launcher preview) and the preview templates it fires.
#include <string>

namespace qv {

/// What the shop offers for one cannon.
struct ShopOffer {
    int CanonId = 0;
    const char* Name = "";
    /// Coin price; 0 means free.
    int Price = 0;
    /// Index of the preview bullet's picture ("Images/Gameplay/Bullet/bullet_<n>").
    int Bullet = 0;
};

/// The shop's pages in order: the open cannons first, then by price; the last page is cannon 6, which
/// the arrows treat as the end.
inline constexpr ShopOffer SHOP_OFFERS[] = {
    {0, "Red Rover", 0, 0},         {1, "Blue Twins", 0, 1},     {3, "Sunny", 0, 3},
    {4, "Purple Trident", 0, 4},    {5, "Candy Pop", 0, 1},      {2, "Green Bulldog", 800, 2},
    {7, "Pink Laser", 3000, 5},     {8, "Teal Laser", 6000, 7},  {9, "Rocket Rex", 10000, 9},
    {10, "Frost Giant", 15000, 11}, {6, "Orange Gatling", 0, 2},
};

/// Resource paths of the preview templates.
inline constexpr const char* BULLET_UI_PREFAB = "Prefabs/UI/BulletUI";
inline constexpr const char* ROCKET_UI_PREFAB = "Prefabs/UI/RocketUI";
inline constexpr const char* DUST_UI_1_PREFAB = "Prefabs/UI/DustUI_1";
inline constexpr const char* DUST_UI_2_PREFAB = "Prefabs/UI/DustUI_2";

/// Registers the shop dialog and its preview templates with the current engine.
void RegisterShopTemplates();

}  // namespace qv

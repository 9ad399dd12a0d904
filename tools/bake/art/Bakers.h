#pragma once

#include <filesystem>

#include "tools/bake/art/ArtBook.h"

namespace qv::bake {

/// Balls, ball eyes, coins and bullets (atlas "gameplay").
void BakeGameplay(ArtBook& book);
/// The eight backdrops, one atlas each ("bg_0" …).
void BakeBackdrops(ArtBook& book);
/// The eleven cannon skeletons and their parts (atlas "cannons").
void BakeCannons(ArtBook& book);
/// The two boss skeletons and their parts (atlas "bosses").
void BakeBosses(ArtBook& book);
/// Play-field effects, the boss bomb and its blast (atlas "effects").
void BakeEffects(ArtBook& book);
/// Panels, buttons, bars, cells, rows, hand, ripples and the logo (atlas "ui").
void BakeUi(ArtBook& book);
/// The UI icons (atlas "ui").
void BakeIcons(ArtBook& book);
/// The home-screen icons of the web page, 192 and 512 pixels square, into <assetDir>/app-icon/.
void BakeAppIcons(const std::filesystem::path& assetDir);
/// The contact sheet of everything baked, read back from the written files; throws when it cannot write.
void BakeContactSheet(const ArtBook& book, const std::filesystem::path& assetDir);

}  // namespace qv::bake

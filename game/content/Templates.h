#pragma once
// The game's object templates, registered by resource path with the current engine when the app starts.

namespace qv {

/// Registers every template of the content (balls and coins, cannons and bullets, effects, dialogs,
/// backdrops) with the current engine; the app calls it once, before any scene is built.
void RegisterTemplates();

}  // namespace qv

#pragma once
// Builds the main menu's mode selector: a button over a masked window in which the challenge, survival
// and locked survival cards slide, with a blinking arrow on each side.

namespace qv {

class ModeGame;
class Transform;

/// Builds the selector under `parent` (the menu's centre), centred `y` units above the parent's centre,
/// with the challenge card in the window and both survival cards waiting outside it on the right. Its
/// PlayController is left for the scene to wire; the object starts inactive (the menu shows it).
ModeGame* BuildModeGame(Transform* parent, float y);

}  // namespace qv

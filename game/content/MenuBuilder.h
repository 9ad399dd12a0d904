#pragma once
// Builds the main menu of the play stage under the stage's canvas.

namespace qv {

class MenuUI;
class Transform;

/// Builds the menu panel (top bar with level and balance, centre with the start prompt and tutorial,
/// bottom bar with the upgrades and the shop, missions and settings buttons) under `canvas` and wires
/// every reference of its MenuUI. The panel starts hidden until the play controller opens it.
MenuUI* BuildMenu(Transform* canvas);

}  // namespace qv

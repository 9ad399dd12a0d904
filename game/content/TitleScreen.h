#pragma once
// The screen the loading and main stages show: the night backdrop and the game's logo on a canvas.

namespace qv {

class Transform;

/// Backdrop picture of the title screen.
inline constexpr const char* TITLE_BACKDROP = "Images/Background/bg_1";
/// The game's logo.
inline constexpr const char* TITLE_LOGO = "Images/UI/logo";

/// Creates a root canvas with the backdrop and the logo; returns the canvas to add the rest to.
Transform* BuildTitleScreen();

}  // namespace qv

#pragma once
// The game's scenes: "Loading" (the app controller with its services, and the loading stage), "Main" (the
// title stage with its play button) and "Play" (the play stage). Each builder creates the scene's root
// objects in the active scene; RegisterScenes hands them to the current engine's scene manager.

namespace qv {

/// Registers "Loading", "Main" and "Play" with the current engine.
void RegisterScenes();

/// The loading scene: the app controller (surviving every later load) with its six services as children,
/// and the loading-stage controller.
void BuildLoadingScene();
/// The main stage: its controller and the title screen with the play button.
void BuildMainScene();
/// The play stage: the play controller and everything the game is played with.
void BuildPlayScene();

}  // namespace qv

#pragma once
// Builds the play field: the field object with its ground (tagged "ground") and its two side walls.

namespace qv {

class FrameGame;
class Transform;

/// Creates the play field under `parent` (null: a root object) with its ground and walls wired and sized
/// to the main camera and the screen. The caller wires FrameGame::PlayController.
FrameGame* BuildPlayField(Transform* parent);

}  // namespace qv

#pragma once
// Builds the in-game HUD panel: the top strip with the level labels, the progress bar and percent, the
// survival score and best score, and the coin balance.

namespace qv {

class PlayUI;
class Transform;

/// Creates the HUD panel under a canvas (720 × 1280 design units) with every text and the bar wired.
PlayUI* BuildPlayHud(Transform* canvas);

}  // namespace qv

#pragma once
// The menu's slide hint: the hand and its three swoosh marks on the slide bar, run by SlideToShoot.
namespace qv {

class Image;
class SlideToShoot;

/// Puts the hand and the marks on `bar` (their end positions: the hand's fingertip at the bar's right
/// part) and the widget that sweeps them onto the bar's object.
SlideToShoot* BuildSlideToShoot(Image* bar);

}  // namespace qv

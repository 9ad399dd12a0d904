#pragma once

namespace qv {

/// The stages of the app, each a scene with one stage controller.
enum class StateGame { LOAD = 0, MAIN = 1, PLAY = 2 };

}  // namespace qv

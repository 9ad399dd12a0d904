#pragma once
// The game's sound effects, each a small recipe of oscillators, noise, envelopes and filters.
#include "tools/bake/sound/Synth.h"

#include <string>
#include <vector>

namespace qv::bake {

struct Effect {
    /// Resource path without extension ("Audios/Effect/coin_collect").
    std::string path;
    Mono samples;
};

/// Renders every effect the game names, mono, normalised and faded at both ends.
std::vector<Effect> RenderEffects();

}  // namespace qv::bake

#pragma once
// The three background loops: chords, bass, drums and a generated melody, each in its own key, tempo and
// feel. Each loop is sample-exact: it is rendered twice in a row and the second pass is kept, so the notes
// and echoes that ring over the end are already in its beginning.
#include "tools/bake/sound/Synth.h"

#include <string>

namespace qv::bake {

struct MusicTrack {
    std::string path;
    Stereo samples;
    int bpm = 0;
    int bars = 0;
};

/// Number of tracks RenderMusic knows.
constexpr int MUSIC_TRACKS = 3;
/// Renders track `index` (0..MUSIC_TRACKS-1).
MusicTrack RenderMusic(int index);

}  // namespace qv::bake

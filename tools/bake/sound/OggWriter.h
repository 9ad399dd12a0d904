#pragma once
// Encodes synthesised sound as OGG Vorbis (libvorbisenc), 44.1 kHz, mono or stereo.
#include "tools/bake/sound/Synth.h"

#include <string>

namespace qv::bake {

/// Writes `channels` (one or two signals of equal length, samples −1..1) to `file` at VBR `quality`
/// (−0.1..1). The stream serial comes from `serial`, so bakes are reproducible. Throws on failure.
void WriteOgg(const std::string& file, const std::vector<const Mono*>& channels, float quality,
              uint32_t serial, const std::string& title);

}  // namespace qv::bake

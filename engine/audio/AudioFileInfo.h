#pragma once
// Reads the length and format of a sound file from its headers, without decoding it.
#include <optional>
#include <string>

namespace qv {

/// What a sound file's headers say.
struct AudioFileInfo {
    int SampleRate = 0;
    int Channels = 0;
    /// Length in seconds.
    double Seconds = 0;

    /// Reads an OGG Vorbis or RIFF WAV file's headers; empty when the file is missing or not one of those.
    static std::optional<AudioFileInfo> Probe(const std::string& file);
};

}  // namespace qv

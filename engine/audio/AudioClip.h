#pragma once
// A sound loaded by resource path ("Audios/Effect/coin_collect"), ready for the device to play.
#include "engine/audio/AudioDevice.h"

#include <memory>
#include <string>

namespace qv {

/// Owned by the AudioSystem's cache for the system's lifetime; sources keep plain pointers to it.
class AudioClip {
public:
    AudioClip(std::string path, std::string file, std::unique_ptr<DeviceSound> sound)
        : _path(std::move(path)), _file(std::move(file)), _sound(std::move(sound)) {}

    /// The resource path it was first loaded by.
    const std::string& Path() const { return _path; }
    /// The file it came from.
    const std::string& File() const { return _file; }
    /// Length in seconds.
    double Length() const { return _sound->Length(); }
    const DeviceSound& Sound() const { return *_sound; }

private:
    std::string _path, _file;
    std::unique_ptr<DeviceSound> _sound;
};

}  // namespace qv

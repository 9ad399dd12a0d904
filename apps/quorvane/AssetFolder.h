#pragma once
// Where an installed game keeps its baked pictures and sounds: beside the binary, at the relative path the
// install rules used (so the whole tree may be moved or packed). Empty when the binary runs from a build
// folder, which then uses the build's own assets.
#include <string>

namespace qv {

std::string InstalledAssetFolder();

}  // namespace qv

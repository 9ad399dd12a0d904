#pragma once
// The game's object templates, registered by resource path with the current engine when the app starts.

namespace qv {

/// Registers every template of the content ("Prefabs/Components/Ball" …) with the current engine. Each
/// content file that defines templates adds its registration call to the body.
void RegisterTemplates();

}  // namespace qv

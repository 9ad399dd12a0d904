#pragma once
// The dialogs' templates: toast, level clear, game over and second chance, each a full-screen rectangle
// with a dimming backdrop and a sliding panel, registered at DialogManager::TemplatePath.

namespace qv {

/// Registers the dialog templates with the current engine.
void RegisterDialogTemplates();

}  // namespace qv

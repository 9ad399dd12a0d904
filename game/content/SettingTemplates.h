#pragma once
// The templates of the settings dialog (three switches with their crosses) and of the rating request
// (stars, a five-star and a one-to-four-star answer, a close button), registered at
// DialogManager::TemplatePath.

namespace qv {

/// Registers the settings and rating templates with the current engine.
void RegisterSettingTemplates();

}  // namespace qv

#pragma once
// Templates of the come-back dialogs and the daily missions: idle earnings, the seven-day reward and the
// four missions with their two bonuses, registered at DialogManager::TemplatePath.

namespace qv {

/// Registers the idle-earnings, daily-reward and daily-mission templates with the current engine.
void RegisterDailyDialogTemplates();

}  // namespace qv

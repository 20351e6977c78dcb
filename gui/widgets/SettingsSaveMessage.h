#pragma once
// The warning shown when Config.ini could not be saved: the settings just changed are lost, the
// file before them is kept. Text in `language`, with the file's path and the reason.
class QString;
class QWidget;

namespace SettingsSaveMessage {
void Show(QWidget* parent, const QString& language, const QString& path, const QString& reason);
}  // namespace SettingsSaveMessage

#pragma once

#include <QIcon>
#include <QString>

namespace jm {

inline constexpr char16_t kVersion[] = u"15.0";

// "嘉名起名软件 v15.0": the main window's caption.
QString mainCaption();

// The program's icon (名 on a seal-red square) in the sizes compiled in, 16 to 256 pixels.
QIcon programIcon();

// Tooltip of the controls whose feature comes with a later release.
inline constexpr char16_t kLaterFeatureTip[] = u"此功能将在后续版本中提供";

// The CJK font the windows use; it ships with fonts-noto-cjk on every Debian desktop.
inline constexpr char16_t kUiFontFamily[] = u"Noto Sans CJK SC";

// Loads the toolkit's own Chinese texts (the buttons of message boxes and standard dialogs, "确定"
// rather than "OK") into the running application, once. False when the translation files are not
// installed (Debian: qt6-translations-l10n); the dialogs then speak English.
bool installToolkitTranslations();

} // namespace jm

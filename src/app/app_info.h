#pragma once

#include <QString>

namespace jm {

inline constexpr char16_t kVersion[] = u"15.0";

// "嘉名起名软件 v15.0": the main window's caption.
QString mainCaption();

// Tooltip of the controls whose feature comes with a later release.
inline constexpr char16_t kLaterFeatureTip[] = u"此功能将在后续版本中提供";

// The CJK font the windows use; it ships with fonts-noto-cjk on every Debian desktop.
inline constexpr char16_t kUiFontFamily[] = u"Noto Sans CJK SC";

} // namespace jm

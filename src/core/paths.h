#pragma once

#include <QString>

namespace jm {

inline constexpr char16_t kProductTitle[] = u"嘉名起名软件";
inline constexpr char16_t kNoteFileName[] = u"用户注意.txt";
inline constexpr char16_t kNoteText[] =
    u"本目录为数据保存目录,用户请勿手动修改或删除本目录下任何文件,以免相应的软件运行出错";

// The data folder, found anew at every call: $NORVEX_HOME/ when set, else $XDG_DATA_HOME/Norvex/.
// The note file is rewritten there each time; when that fails the folder is <temp>/3d-<uid>/, private
// to the user (mode 0700). Always ends with "/".
QString DataDir();

// DataDir() as found at start + the product title + "/"; fixed for the run, created at start.
QString WorkDir();

// The settings file, found once: DataDir() + "Norvexsoft.p", or $XDG_CONFIG_HOME/Brimsoft.txt when the
// data folder cannot be written.
QString SettingsFile();

// The system temporary folder with a trailing "/".
QString TempDir();

// Fixes WorkDir and SettingsFile for the run and creates the work folder. Called once at start by
// every executable (later calls are cheap no-ops).
void initPaths();

// Forgets what initPaths() fixed, so that tests can point NORVEX_HOME elsewhere.
void resetPathsForTesting();

} // namespace jm

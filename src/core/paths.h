#pragma once

#include <QString>

namespace jm {

inline constexpr char16_t kProductTitle[] = u"嘉名起名软件";
inline constexpr char16_t kNoteFileName[] = u"用户注意.txt";
inline constexpr char16_t kNoteText[] =
    u"本目录为数据保存目录,用户请勿手动修改或删除本目录下任何文件,以免相应的软件运行出错";

// The data folder, found anew at every call: $NORVEX_HOME/ when set, else $XDG_DATA_HOME/Norvex/
// (~/.local/share/Norvex/). The note file is rewritten there each time; when that fails, or when
// there is no usable home folder, the folder is <temp>/3d-<uid>/, private to the user (mode 0700).
// Always ends with "/".
QString DataDir();

// DataDir() as found at start + the product title + "/"; fixed for the run, created at start.
QString WorkDir();

// The settings file, found once: DataDir() + "Norvexsoft.p", or $XDG_CONFIG_HOME/Brimsoft.txt when
// the data folder cannot be written (in the temporary data folder when that cannot be had either).
QString SettingsFile();

// Whether this run keeps its data in the temporary folder because the data folder cannot be
// written (fixed at start, with WorkDir and SettingsFile).
bool UsingFallbackFolder();
// In that case, what the user is told once: which folder cannot be written and why, where new
// data and settings go, that what the data folder held was copied over, and that it can be
// brought back later. Empty when the data folder is in use.
QString FallbackNotice();
// The few words to put after a "saved" of such a run: where it was saved and that it is not yet
// in the data folder. Empty when the data folder is in use.
QString FallbackSaveNote();

// When the data folder is writable again and a run before kept data in the temporary folder in its
// place: that folder's work folder (with a trailing "/") and the settings file written meanwhile
// (either may be empty). Both empty when there is nothing to bring back.
struct FallbackLeftovers {
    QString workDir;
    QString settingsFile;
    bool isEmpty() const { return workDir.isEmpty() && settingsFile.isEmpty(); }
};
FallbackLeftovers PendingFallbackData();
// Forgets the leftovers once they are brought back: the mark that tied them to this data folder
// goes.
void ForgetFallbackData();

// The system temporary folder with a trailing "/".
QString TempDir();

// Fixes WorkDir and SettingsFile for the run and creates the work folder. Called once at start by
// every executable (later calls are cheap no-ops).
void initPaths();

// Forgets what initPaths() fixed, so that tests can point NORVEX_HOME elsewhere.
void resetPathsForTesting();

// The files of a work folder that hold what a user saved: not locks, the logs of open databases,
// our hidden marks or stores set aside as damaged.
QStringList SavedWorkFiles(const QString &dir);

} // namespace jm

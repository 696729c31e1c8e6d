#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <utility>

namespace jm {

inline constexpr char16_t kSettingsSection[] = u"嘉名起名软件";
inline constexpr int kMaxSettingBytes = 10240;
// A settings file larger than this is no settings file of ours: it is put aside, not read.
inline constexpr qint64 kMaxSettingsFileBytes = 4 * 1024 * 1024;

// The value stored under key in the settings file (section "嘉名起名软件"), or def when the key is
// missing. Values longer than kMaxSettingBytes (GBK bytes) are cut to that length.
QString ReadSetting(const QString &key, const QString &def = QString());

// The whole stored value, however long (for telling when ReadSetting would cut it).
QString ReadSettingUncut(const QString &key, const QString &def = QString());

// Stores value under key; the file is replaced atomically. Returns false when it could not be
// written (callers may ignore it: the program goes on with its defaults).
bool WriteSetting(const QString &key, const QString &value);

// Stores several values with one replacement of the file. Values equal to the stored ones cost
// nothing: the file is only rewritten when something changed.
bool WriteSettings(const QList<std::pair<QString, QString>> &values);

// A settings file that cannot be written or read is told once per kind of trouble and run, in plain
// words: the handler gets the message (on the thread that met the trouble) as soon as it happens.
void setSettingsProblemHandler(std::function<void(const QString &)> handler);
// The last message given (empty when nothing went wrong).
QString lastSettingsProblem();
void resetSettingsProblemsForTesting();

// Whether a text can be a key: not empty, no '=', no control characters or surrounding spaces, not
// starting with ';' or '[' (which the file format reserves).
bool isValidSettingKey(const QString &key);

// A stored combo index: def when the key is missing, 0 when the stored text is not a number.
int ReadIndex(const QString &key, int def);
bool WriteIndex(const QString &key, int index);

// The same operations on any INI file; ReadSetting/WriteSetting use SettingsFile().
QString readIniValue(const QString &file, const QString &section, const QString &key,
                     const QString &def);
bool writeIniValue(const QString &file, const QString &section, const QString &key,
                   const QString &value);
bool writeIniValues(const QString &file, const QString &section,
                    const QList<std::pair<QString, QString>> &values);
// Every key and value of a section, in file order.
QList<std::pair<QString, QString>> readIniSection(const QString &file, const QString &section);

// The keys the main window keeps, with what they hold and their default on a first start.
struct SettingKeyInfo {
    QString key;
    QString meaning;
    QString defaultValue;
};
QList<SettingKeyInfo> KnownSettingKeys(QDate today = QDate::currentDate());

// The first-start default of a known key (empty for unknown keys).
QString SettingDefault(const QString &key, QDate today = QDate::currentDate());

} // namespace jm

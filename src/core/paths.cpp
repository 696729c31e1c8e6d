#include "core/paths.h"

#include "core/gbk.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStandardPaths>

namespace jm {

namespace {

QString withSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

QString primaryDataDir()
{
    const QString home = qEnvironmentVariable("NORVEX_HOME");
    if (!home.isEmpty())
        return withSlash(home);
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return withSlash(base) + QStringLiteral("Norvex/");
}

// Creates the folder and rewrites the note file in it; true when the note could be written.
bool prepareDataFolder(const QString &dir)
{
    QDir().mkpath(dir);
    QFile note(dir + QString::fromUtf16(kNoteFileName));
    if (!note.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = toGbk(QString::fromUtf16(kNoteText)) + "\r\n";
    const bool ok = note.write(bytes) == bytes.size();
    note.close();
    return ok && note.error() == QFileDevice::NoError;
}

QString fallbackDataDir()
{
    const QString dir = TempDir() + QStringLiteral("3d/");
    QDir().mkpath(dir);
    return dir;
}

struct FixedPaths {
    QMutex mutex;
    bool ready = false;
    QString workDir;
    QString settingsFile;
};

FixedPaths &fixed()
{
    static FixedPaths paths;
    return paths;
}

} // namespace

QString TempDir()
{
    return withSlash(QDir::tempPath());
}

QString DataDir()
{
    const QString dir = primaryDataDir();
    return prepareDataFolder(dir) ? dir : fallbackDataDir();
}

void initPaths()
{
    FixedPaths &p = fixed();
    QMutexLocker lock(&p.mutex);
    if (p.ready)
        return;
    const QString primary = primaryDataDir();
    if (prepareDataFolder(primary)) {
        p.settingsFile = primary + QStringLiteral("Norvexsoft.p");
        p.workDir = primary + QString::fromUtf16(kProductTitle) + QLatin1Char('/');
    } else {
        QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        if (config.isEmpty())
            config = QDir::homePath() + QStringLiteral("/.config");
        QDir().mkpath(config);
        p.settingsFile = withSlash(config) + QStringLiteral("Brimsoft.txt");
        p.workDir = fallbackDataDir() + QString::fromUtf16(kProductTitle) + QLatin1Char('/');
    }
    QDir().mkpath(p.workDir);
    p.ready = true;
}

QString WorkDir()
{
    initPaths();
    QMutexLocker lock(&fixed().mutex);
    return fixed().workDir;
}

QString SettingsFile()
{
    initPaths();
    QMutexLocker lock(&fixed().mutex);
    return fixed().settingsFile;
}

void resetPathsForTesting()
{
    FixedPaths &p = fixed();
    QMutexLocker lock(&p.mutex);
    p.ready = false;
    p.workDir.clear();
    p.settingsFile.clear();
}

} // namespace jm

#include "core/paths.h"

#include "core/file_io.h"
#include "core/gbk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

#include <cstdlib>
#include <unistd.h>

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

// Creates the folder and rewrites the note file in it; true when the note could be written. The
// note goes through a temporary file and a rename, so this also proves that new files can be made
// there (a read-only folder that still holds an old note is not taken for a writable one).
bool prepareDataFolder(const QString &dir)
{
    QDir().mkpath(dir);
    const QByteArray bytes = toGbk(QString::fromUtf16(kNoteText)) + "\r\n";
    return writeFileAtomically(dir + QString::fromUtf16(kNoteFileName), bytes, Durability::Cached);
}

// <temp>/3d-<uid>/: a folder of this user alone, so that nobody else can plant links in it or take
// the name first. When another user holds that name, a fresh private folder is made for the run.
QString fallbackDataDir()
{
    const QString dir = TempDir() + QStringLiteral("3d-%1/").arg(::getuid());
    if (ensurePrivateFolder(dir))
        return dir;
    static QMutex mutex;
    static QString own;
    QMutexLocker lock(&mutex);
    if (own.isEmpty() || !ensurePrivateFolder(own)) {
        QByteArray tmpl =
            QFile::encodeName(TempDir() + QStringLiteral("3d-%1.XXXXXX").arg(::getuid()));
        if (::mkdtemp(tmpl.data()))
            own = QFile::decodeName(tmpl) + QLatin1Char('/');
    }
    return own.isEmpty() ? dir : own;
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
    // Temporary files left by runs that were killed while writing.
    removeStaleTemporaryFiles(p.workDir);
    removeStaleTemporaryFiles(QFileInfo(p.settingsFile).path());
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

#include "core/paths.h"

#include "core/file_io.h"
#include "core/gbk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace jm {

namespace {

constexpr char kOriginFile[] = ".norvex-origin";

QString withSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// The home folder when it can hold the user's files: set, absolute, and not the root.
QString usableHome()
{
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty() || !home.startsWith(QLatin1Char('/')) ||
        QDir::cleanPath(home) == QLatin1String("/"))
        return {};
    return home;
}

// The data folder the user's files belong in; empty when there is no home to put it in.
QString primaryDataDir()
{
    const QString norvex = qEnvironmentVariable("NORVEX_HOME");
    if (!norvex.isEmpty())
        return withSlash(norvex);
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (!base.startsWith(QLatin1Char('/'))) {
        const QString home = usableHome();
        if (home.isEmpty())
            return {};
        base = home + QStringLiteral("/.local/share");
    }
    return withSlash(base) + QStringLiteral("Norvex/");
}

// Like mkdir -p, but every folder made is the user's alone (0700). errno tells a failure.
bool makeFolders(const QString &dir)
{
    const QByteArray path = QFile::encodeName(QDir::cleanPath(dir));
    for (qsizetype at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path.at(at) != '/')
            continue;
        const QByteArray part = path.left(at);
        if (::mkdir(part.constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

QString troubleText(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘已满");
    case EROFS:
        return QStringLiteral("所在的磁盘是只读的");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有写入的权限");
    case ENOTDIR:
    case EEXIST:
        return QStringLiteral("那里是一个文件，不是文件夹");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

// Creates the folder and rewrites the note file in it; true when the note could be written. The
// note goes through a temporary file and a rename, so this also proves that new files can be made
// there (a read-only folder that still holds an old note is not taken for a writable one). why
// gets the reason of a failure in plain words.
bool prepareDataFolder(const QString &dir, QString *why = nullptr)
{
    if (dir.isEmpty()) {
        if (why)
            *why = QStringLiteral("没有设置主目录（HOME）");
        return false;
    }
    if (!makeFolders(dir)) {
        if (why)
            *why = troubleText(errno);
        return false;
    }
    const QByteArray bytes = toGbk(QString::fromUtf16(kNoteText)) + "\r\n";
    errno = 0;
    if (writeFileAtomically(dir + QString::fromUtf16(kNoteFileName), bytes, Durability::Cached))
        return true;
    if (why)
        *why = troubleText(errno ? errno : EACCES);
    return false;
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

QString workDirIn(const QString &dataDir)
{
    return dataDir + QString::fromUtf16(kProductTitle) + QLatin1Char('/');
}

bool copyFile(const QString &from, const QString &to)
{
    ReadResult result = ReadResult::Failed;
    const QByteArray bytes = readRegularFile(from, 256LL * 1024 * 1024, &result);
    return result == ReadResult::Read && writeFileAtomically(to, bytes, Durability::Cached);
}

// What the data folder holds is copied into the temporary folder where that has nothing of its
// own yet, so that the favourites, results and settings stay in view while new ones are kept there.
void copyIntoFallback(const QString &primaryWork, const QString &fallbackWork,
                      const QString &primarySettings, const QString &fallbackSettings)
{
    for (const QString &name : SavedWorkFiles(primaryWork)) {
        if (nameExists(fallbackWork + name))
            continue;
        // A database and its log go together, so that the copy holds every commit.
        if (copyFile(primaryWork + name, fallbackWork + name) &&
            QFileInfo::exists(primaryWork + name + QStringLiteral("-wal")))
            copyFile(primaryWork + name + QStringLiteral("-wal"),
                     fallbackWork + name + QStringLiteral("-wal"));
    }
    if (!nameExists(fallbackSettings) && QFileInfo(primarySettings).isFile())
        copyFile(primarySettings, fallbackSettings);
}

struct FixedPaths {
    QMutex mutex;
    bool ready = false;
    QString workDir;
    QString settingsFile;
    bool fallback = false;
    QString primary; // the data folder that could not be written (fallback only)
    QString why;
    QString fallbackDir;
};

FixedPaths &fixed()
{
    static FixedPaths paths;
    return paths;
}

// The settings file of a run in the temporary folder: $XDG_CONFIG_HOME/Brimsoft.txt (~/.config),
// or the temporary folder itself when there is no such folder to write in.
QString fallbackSettingsFile(const QString &fallbackDir)
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!config.startsWith(QLatin1Char('/'))) {
        const QString home = usableHome();
        config = home.isEmpty() ? QString() : home + QStringLiteral("/.config");
    }
    if (!config.isEmpty() && makeFolders(config) &&
        ::access(QFile::encodeName(config).constData(), W_OK) == 0)
        return withSlash(config) + QStringLiteral("Brimsoft.txt");
    return fallbackDir + QStringLiteral("Brimsoft.txt");
}

// The mark in the temporary folder that says which data folder its contents stand in for, and
// where the settings went meanwhile: two lines.
QStringList readOrigin(const QString &fallbackDir)
{
    const QByteArray bytes = readRegularFile(fallbackDir + QLatin1String(kOriginFile), 64 * 1024);
    return QString::fromUtf8(bytes).split(QLatin1Char('\n'));
}

} // namespace

QString TempDir()
{
    // A TMPDIR that names no folder gives no path at all; the system's folder then.
    const QString temp = QDir::tempPath();
    return temp.isEmpty() || temp == QLatin1String("/") ? QStringLiteral("/tmp/") : withSlash(temp);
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
    QString why;
    if (prepareDataFolder(primary, &why)) {
        p.fallback = false;
        p.settingsFile = primary + QStringLiteral("Norvexsoft.p");
        p.workDir = workDirIn(primary);
        makeFolders(p.workDir);
        // The family's data is theirs alone: folders 0700, files 0600, also those of older runs.
        tightenFolder(primary, {QString::fromUtf16(kNoteFileName), QStringLiteral("Norvexsoft.p"),
                                QStringLiteral("Norvexsoft.p.bak"), QStringLiteral("生辰八字.htm"),
                                QStringLiteral("超吉筛选.mdb"), QStringLiteral("名字导出文本.txt"),
                                QStringLiteral("temp.txt")});
        tightenFolder(p.workDir);
    } else {
        p.fallback = true;
        p.primary = primary;
        p.why = why;
        p.fallbackDir = fallbackDataDir();
        p.settingsFile = fallbackSettingsFile(p.fallbackDir);
        p.workDir = workDirIn(p.fallbackDir);
        makeFolders(p.workDir);
        if (!primary.isEmpty())
            copyIntoFallback(workDirIn(primary), p.workDir,
                             primary + QStringLiteral("Norvexsoft.p"), p.settingsFile);
        tightenFolder(QFileInfo(p.settingsFile).path(), {QFileInfo(p.settingsFile).fileName()});
        writeFileAtomically(p.fallbackDir + QLatin1String(kOriginFile),
                            (primary + QLatin1Char('\n') + p.settingsFile).toUtf8(),
                            Durability::Cached);
    }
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

bool UsingFallbackFolder()
{
    initPaths();
    QMutexLocker lock(&fixed().mutex);
    return fixed().fallback;
}

QString FallbackNotice()
{
    initPaths();
    const FixedPaths &p = fixed();
    QMutexLocker lock(&fixed().mutex);
    if (!p.fallback)
        return {};
    const QString where =
        p.primary.isEmpty() ? QStringLiteral("没有设置主目录（HOME），程序找不到数据文件夹")
                            : QStringLiteral("数据文件夹 %1 无法写入（%2）").arg(p.primary, p.why);
    QString text =
        where + QStringLiteral("。这次新保存的收藏、高分结果等暂存在 %1，设置保存在 %2；")
                    .arg(p.workDir, p.settingsFile);
    if (!p.primary.isEmpty())
        text += QStringLiteral("数据文件夹里原有的收藏和设置已复制过来，照常可用；");
    text += QStringLiteral("临时文件夹可能在电脑重启后被清空。");
    if (!p.primary.isEmpty())
        text += QStringLiteral("数据文件夹恢复可写后，程序会提出把暂存的内容移回。");
    return text;
}

QString FallbackSaveNote()
{
    initPaths();
    const FixedPaths &p = fixed();
    QMutexLocker lock(&fixed().mutex);
    if (!p.fallback)
        return {};
    return QStringLiteral("只暂存在临时文件夹 %1，还没有进数据文件夹（%2）")
        .arg(p.workDir, p.primary.isEmpty() ? QStringLiteral("没有设置主目录") : p.why);
}

FallbackLeftovers PendingFallbackData()
{
    initPaths();
    FallbackLeftovers out;
    QString primary;
    {
        QMutexLocker lock(&fixed().mutex);
        if (fixed().fallback)
            return out;
        primary = QDir::cleanPath(workDirIn(primaryDataDir()));
    }
    const QString dir = TempDir() + QStringLiteral("3d-%1/").arg(::getuid());
    const QStringList origin = readOrigin(dir);
    // Only what was kept in place of this very data folder.
    if (origin.size() < 2 || QDir::cleanPath(workDirIn(withSlash(origin.at(0)))) != primary)
        return out;
    if (!SavedWorkFiles(workDirIn(dir)).isEmpty())
        out.workDir = workDirIn(dir);
    if (QFileInfo(origin.at(1)).isFile() && !isLink(origin.at(1)))
        out.settingsFile = origin.at(1);
    return out;
}

void ForgetFallbackData()
{
    QFile::remove(TempDir() + QStringLiteral("3d-%1/").arg(::getuid()) +
                  QLatin1String(kOriginFile));
}

void resetPathsForTesting()
{
    FixedPaths &p = fixed();
    QMutexLocker lock(&p.mutex);
    p.ready = false;
    p.workDir.clear();
    p.settingsFile.clear();
    p.fallback = false;
    p.primary.clear();
    p.why.clear();
    p.fallbackDir.clear();
}

QStringList SavedWorkFiles(const QString &dir)
{
    QStringList out;
    const QStringList names =
        QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString &name : names) {
        if (name.startsWith(QLatin1Char('.')) || name.endsWith(QLatin1String(".lock")) ||
            name.endsWith(QLatin1String("-wal")) || name.endsWith(QLatin1String("-shm")) ||
            name.endsWith(QLatin1String("-journal")) || name.contains(QLatin1String(".damaged-")))
            continue;
        out << name;
    }
    return out;
}

} // namespace jm

#include "core/file_io.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jm {

namespace {

constexpr char kTempMarker[] = ".jmtmp";

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

QByteArray randomSuffix()
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray s(6, '0');
    for (char &c : s)
        c = alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet - 1))];
    return s;
}

} // namespace

bool writeFileAtomically(const QString &path, const QByteArray &bytes, Durability durability)
{
    const QByteArray target = QFile::encodeName(path);
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray dir = slash < 0 ? QByteArray() : target.left(slash + 1);
    QByteArray base = slash < 0 ? target : target.mid(slash + 1);
    if (base.isEmpty())
        return false;
    // Keep the temporary name within the 255 bytes a file name may have.
    if (base.size() > 200)
        base.truncate(200);

    struct stat old {};
    const bool replacing = ::lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode);

    const QByteArray prefix =
        dir + '.' + base + kTempMarker + QByteArray::number(qint64(::getpid())) + '.';
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = prefix + randomSuffix();
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;

    bool ok = writeAll(fd, bytes);
    if (ok && replacing)
        ok = ::fchmod(fd, old.st_mode & 07700) == 0;
    if (ok && durability == Durability::Synced)
        ok = ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    // rename() replaces the name itself: a link standing at the target is replaced, not followed.
    if (!ok || ::rename(temp.constData(), target.constData()) != 0) {
        ::unlink(temp.constData());
        return false;
    }
    return true;
}

QByteArray readRegularFile(const QString &path, qint64 maxBytes, ReadResult *result)
{
    ReadResult dummy;
    ReadResult &r = result ? *result : dummy;
    const QByteArray name = QFile::encodeName(path);
    // Not blocking: opening a FIFO for reading would otherwise wait for a writer forever.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        r = errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
        if (errno == ENOENT && isLink(path))
            r = ReadResult::NotAFile; // a link to nothing
        return {};
    }
    struct stat st {};
    QByteArray bytes;
    if (::fstat(fd, &st) != 0) {
        r = ReadResult::Failed;
    } else if (!S_ISREG(st.st_mode)) {
        r = ReadResult::NotAFile;
    } else if (st.st_size > maxBytes) {
        r = ReadResult::TooLarge;
    } else {
        r = ReadResult::Read;
        bytes.resize(qsizetype(st.st_size));
        qsizetype got = 0;
        // The file may grow or shrink while we read: read to its end, within the limit.
        for (;;) {
            if (got == bytes.size()) {
                if (bytes.size() >= maxBytes)
                    break;
                bytes.resize(qMin<qint64>(maxBytes, qint64(bytes.size()) + 4096));
            }
            const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                r = ReadResult::Failed;
                bytes.clear();
                break;
            }
            if (n == 0)
                break;
            got += n;
        }
        if (r == ReadResult::Read) {
            bytes.truncate(got);
            char extra;
            if (got >= maxBytes && ::read(fd, &extra, 1) == 1) {
                r = ReadResult::TooLarge;
                bytes.clear();
            }
        }
    }
    ::close(fd);
    return bytes;
}

bool nameExists(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

bool isLink(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

void tightenFolder(const QString &dir, const QStringList &only)
{
    QByteArray path = QFile::encodeName(dir);
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    const uid_t me = ::getuid();
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != me)
        return;
    // A folder shared on purpose (sticky or open to all, as /tmp) or the home folder itself keeps
    // its mode; the files of ours in it are still made private.
    const QByteArray home = QFile::encodeName(QDir::cleanPath(qEnvironmentVariable("HOME")));
    const bool shared = (st.st_mode & (S_ISVTX | S_IWOTH)) || path == home || path == "/";
    if (!shared && (st.st_mode & 077))
        ::chmod(path.constData(), st.st_mode & 07700);
    const QStringList names =
        only.isEmpty()
            ? QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
            : only;
    for (const QString &name : names) {
        const QByteArray file = path + '/' + QFile::encodeName(name);
        if (::lstat(file.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == me &&
            (st.st_mode & 077))
            ::chmod(file.constData(), st.st_mode & 07700);
    }
}

QString setDamagedFileAside(const QString &path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    QString aside = path + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; nameExists(aside); ++n)
        aside = path + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    // The name itself moves (a link stays a link and is never followed or copied through).
    return ::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) == 0
               ? aside
               : QString();
}

int removeStaleTemporaryFiles(const QString &dir)
{
    static const QRegularExpression ours(QStringLiteral("^\\..+\\.jmtmp(\\d+)\\.[A-Za-z0-9]{6}$"));
    static const QRegularExpression older(QStringLiteral(
        "^(NamePf\\.htm|NamePf2011\\.htm|NamePf\\.txt|WeiBoShare\\.htm)\\.[A-Za-z0-9]{6}$"));
    const QDir d(dir);
    int removed = 0;
    const QStringList names =
        d.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QByteArray path = QFile::encodeName(d.filePath(name));
        bool stale = false;
        if (const auto m = ours.match(name); m.hasMatch()) {
            // A process of that number that still runs may be writing it now.
            const long long pid = m.captured(1).toLongLong();
            stale = pid > 0 && pid <= 0x7fffffff && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
        } else if (older.match(name).hasMatch()) {
            struct stat st {};
            stale = ::lstat(path.constData(), &st) == 0 && std::time(nullptr) - st.st_mtime > 60;
        }
        if (stale && ::unlink(path.constData()) == 0)
            ++removed;
    }
    return removed;
}

bool ensurePrivateFolder(const QString &dir)
{
    QByteArray path = QFile::encodeName(dir);
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    const uid_t me = ::getuid();
    for (int attempt = 0; attempt < 3; ++attempt) {
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0) {
            if (errno != ENOENT)
                return false;
            if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
                return false;
            continue; // look again: someone may have raced us to the name
        }
        if (st.st_uid != me)
            return false;
        if (!S_ISDIR(st.st_mode)) {
            // A link or a file of ours under the folder's name: out of the way.
            if (::unlink(path.constData()) != 0)
                return false;
            continue;
        }
        if ((st.st_mode & 07777) != 0700 && ::chmod(path.constData(), 0700) != 0)
            return false;
        return true;
    }
    return false;
}

} // namespace jm

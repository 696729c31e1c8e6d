#include "core/settings.h"

#include "core/file_io.h"
#include "core/gbk.h"
#include "core/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jm {

namespace {

// Line breaks and backslashes inside values are written as \n, \r and \\ so that one value stays
// on one line; any other backslash is kept as it stands.
QString escapeValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else if ((c.unicode() < 0x20 && c != QLatin1Char('\t')) || c == QChar::ReplacementCharacter)
            out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

QString unescapeValue(const QString &raw)
{
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c == QLatin1Char('\\') && i + 1 < raw.size()) {
            const QChar n = raw.at(i + 1);
            if (n == QLatin1Char('\\')) {
                out += n;
                ++i;
                continue;
            }
            if (n == QLatin1Char('n') || n == QLatin1Char('r')) {
                out += n == QLatin1Char('n') ? QLatin1Char('\n') : QLatin1Char('\r');
                ++i;
                continue;
            }
            bool ok = false;
            const int code = n == QLatin1Char('u') ? raw.mid(i + 2, 4).toInt(&ok, 16) : -1;
            if (ok && raw.mid(i + 2, 4).size() == 4) {
                out += QChar(char16_t(code));
                i += 5;
                continue;
            }
        }
        out += c;
    }
    return out;
}

bool isCleanText(const QString &s)
{
    for (QChar c : s) {
        if ((c.unicode() < 0x20 && c != QLatin1Char('\t')) || c == QChar::ReplacementCharacter)
            return false;
    }
    return true;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The settings file as lines. A write changes only the lines of the keys it sets (and adds lines
// for new keys); every other line goes back to the file byte for byte, whatever it holds: comments,
// keys before the first section, lines we cannot read. Lines that were read as GBK (the encoding of
// the program's earlier versions) are written back as UTF-8 with the same text.
struct Line {
    enum Kind { Other, Header, Entry };
    QByteArray raw; // as in the file, without the line end
    QByteArray end; // "\n", "\r\n" or "" for a last line without one
    QString text;   // decoded (empty for Other lines that could not be decoded)
    Kind kind = Other;
    bool usable = false; // Header: a clean name that can be matched
    QString name;        // Header: section name; Entry: key
    QString value;       // Entry: the value, unescaped
    bool gbk = false;    // decoded from GBK
    bool changed = false;
};

struct IniFile {
    QByteArray bom;
    QList<Line> lines;
    QByteArray eol = "\n"; // for lines we add: the ending the file already uses

    bool hasGbk() const
    {
        for (const Line &l : lines) {
            if (l.gbk)
                return true;
        }
        return false;
    }
};

bool isGbkText(QByteArrayView bytes, QString *text)
{
    QStringDecoder dec("GBK", QStringConverter::Flag::Stateless);
    if (!dec.isValid())
        return false;
    *text = dec.decode(bytes);
    return !dec.hasError() && !text->contains(QChar::ReplacementCharacter);
}

// Valid UTF-8 but for a sequence cut short at the very end (a file cut mid-character).
bool isCutUtf8(QByteArrayView bytes)
{
    qsizetype lead = bytes.size() - 1;
    while (lead >= 0 && lead > bytes.size() - 4 && (uchar(bytes.at(lead)) & 0xC0) == 0x80)
        --lead;
    if (lead < 0)
        return false;
    const uchar b = uchar(bytes.at(lead));
    const int need = b >= 0xF0 && b <= 0xF4   ? 4
                     : b >= 0xE0 && b <= 0xEF ? 3
                     : b >= 0xC2 && b <= 0xDF ? 2
                                              : 0;
    return need > bytes.size() - lead && bytes.first(lead).isValidUtf8();
}

void classify(Line &l, bool &inSection)
{
    const QStringView t = QStringView(l.text).trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return;
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
        l.kind = Line::Header;
        l.name = t.mid(1, t.size() - 2).trimmed().toString();
        l.usable = isCleanText(l.name);
        inSection = l.usable;
        return;
    }
    const qsizetype eq = l.text.indexOf(QLatin1Char('='));
    if (!inSection || eq <= 0)
        return;
    const QString key = QStringView(l.text).left(eq).trimmed().toString();
    const QString raw = l.text.mid(eq + 1);
    if (key.isEmpty() || !isCleanText(key) || !isCleanText(raw))
        return;
    l.kind = Line::Entry;
    l.name = key;
    l.value = unescapeValue(raw);
}

IniFile parseIni(const QByteArray &bytes)
{
    IniFile ini;
    QByteArrayView rest(bytes);
    if (rest.startsWith("\xEF\xBB\xBF")) {
        ini.bom = "\xEF\xBB\xBF";
        rest = rest.sliced(3);
    }
    bool eolKnown = false;
    while (!rest.isEmpty()) {
        Line l;
        const qsizetype nl = rest.indexOf('\n');
        QByteArrayView raw = nl < 0 ? rest : rest.first(nl);
        rest = nl < 0 ? QByteArrayView() : rest.sliced(nl + 1);
        if (nl >= 0) {
            l.end = raw.endsWith('\r') ? "\r\n" : "\n";
            if (raw.endsWith('\r'))
                raw.chop(1);
            if (!eolKnown) {
                ini.eol = l.end;
                eolKnown = true;
            }
        }
        l.raw = raw.toByteArray();
        if (raw.isValidUtf8())
            l.text = QString::fromUtf8(raw);
        else if (!(nl < 0 && isCutUtf8(raw)) && isGbkText(raw, &l.text))
            l.gbk = true;
        ini.lines.append(l);
    }

    // A section whose header was written in GBK is GBK throughout, even where a short line happens
    // to be valid UTF-8 as well.
    bool gbkSection = false;
    for (Line &l : ini.lines) {
        const QStringView t = QStringView(l.text).trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
            gbkSection = l.gbk;
        else if (gbkSection && !l.gbk) {
            QString text;
            bool ascii = true;
            for (char c : std::as_const(l.raw))
                ascii = ascii && uchar(c) < 0x80;
            if (!ascii && isGbkText(l.raw, &text)) {
                l.text = text;
                l.gbk = true;
            }
        }
    }
    bool inSection = false;
    for (Line &l : ini.lines)
        classify(l, inSection);
    return ini;
}

QByteArray serializeIni(const IniFile &ini)
{
    QByteArray out = ini.bom;
    for (const Line &l : ini.lines) {
        if (l.changed)
            out += l.text.toUtf8();
        else if (l.gbk)
            out += l.text.toUtf8();
        else
            out += l.raw;
        out += l.end;
    }
    return out;
}

// The value lines of a section [from, to) and where new keys go.
struct SectionSpan {
    qsizetype header = -1;
    qsizetype end = -1; // one past its last line
};

SectionSpan findSection(const IniFile &ini, const QString &section)
{
    SectionSpan span;
    for (qsizetype i = 0; i < ini.lines.size(); ++i) {
        const Line &l = ini.lines.at(i);
        if (l.kind != Line::Header)
            continue;
        if (span.header >= 0) {
            span.end = i;
            return span;
        }
        if (l.usable && sameName(l.name, section))
            span.header = i;
    }
    if (span.header >= 0)
        span.end = ini.lines.size();
    return span;
}

// Sets the values in the section; true when something changed.
bool applyValues(IniFile &ini, const QString &section,
                 const QList<std::pair<QString, QString>> &values)
{
    SectionSpan span = findSection(ini, section);
    const auto terminateLast = [&ini] {
        if (!ini.lines.isEmpty() && ini.lines.last().end.isEmpty())
            ini.lines.last().end = ini.eol;
    };
    if (span.header < 0) {
        terminateLast();
        if (!ini.lines.isEmpty()) {
            Line blank;
            blank.end = ini.eol;
            ini.lines.append(blank);
        }
        Line header;
        header.kind = Line::Header;
        header.usable = true;
        header.name = section;
        header.text = QLatin1Char('[') + section + QLatin1Char(']');
        header.changed = true;
        header.end = ini.eol;
        ini.lines.append(header);
        span = {ini.lines.size() - 1, ini.lines.size()};
    }
    bool changed = false;
    for (const auto &[key, value] : values) {
        qsizetype found = -1;
        qsizetype lastEntry = span.header;
        for (qsizetype i = span.header + 1; i < span.end; ++i) {
            const Line &l = ini.lines.at(i);
            if (l.kind != Line::Entry)
                continue;
            lastEntry = i;
            if (sameName(l.name, key)) {
                found = i;
                break;
            }
        }
        if (found >= 0) {
            Line &l = ini.lines[found];
            if (l.value == value)
                continue;
            // The key and whatever stands before the '=' stay as they were.
            l.text = l.text.left(l.text.indexOf(QLatin1Char('=')) + 1) + escapeValue(value);
            l.value = value;
            l.changed = true;
            changed = true;
            continue;
        }
        Line entry;
        entry.kind = Line::Entry;
        entry.name = key;
        entry.value = value;
        entry.text = key + QLatin1Char('=') + escapeValue(value);
        entry.changed = true;
        entry.end = ini.eol;
        if (ini.lines.at(lastEntry).end.isEmpty())
            ini.lines[lastEntry].end = ini.eol;
        ini.lines.insert(lastEntry + 1, entry);
        ++span.end;
        changed = true;
    }
    return changed;
}

const Line *findEntry(const IniFile &ini, const QString &section, const QString &key)
{
    const SectionSpan span = findSection(ini, section);
    for (qsizetype i = span.header + 1; span.header >= 0 && i < span.end; ++i) {
        const Line &l = ini.lines.at(i);
        if (l.kind == Line::Entry && sameName(l.name, key))
            return &l;
    }
    return nullptr;
}

// What identifies one version of the file on disk: every replacement is a new file.
struct FileStamp {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    timespec ctime{};

    static FileStamp of(const QByteArray &path)
    {
        FileStamp s;
        struct stat st {};
        if (::stat(path.constData(), &st) != 0)
            return s;
        s.exists = true;
        s.dev = st.st_dev;
        s.ino = st.st_ino;
        s.size = st.st_size;
        s.mtime = st.st_mtim;
        s.ctime = st.st_ctim;
        return s;
    }
    bool operator==(const FileStamp &o) const
    {
        return exists == o.exists && dev == o.dev && ino == o.ino && size == o.size &&
               mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec &&
               ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

// What went wrong with the settings file, told to the user once per kind and run.
struct Problems {
    QMutex mutex;
    QSet<int> told;
    QString last;
    std::function<void(const QString &)> handler;
};

Problems &problems()
{
    static Problems p;
    return p;
}

enum ProblemKind { WriteFailed, NotAFileKind, TooLargeKind, UnreadableKind };

void tellProblem(int kind, const QString &message)
{
    Problems &p = problems();
    std::function<void(const QString &)> handler;
    {
        QMutexLocker lock(&p.mutex);
        if (p.told.contains(kind))
            return;
        p.told.insert(kind);
        p.last = message;
        handler = p.handler;
    }
    if (handler)
        handler(message);
}

QString whyNotWritten(const QString &file, int error)
{
    struct stat st {};
    const QByteArray path = QFile::encodeName(file);
    if (::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return QStringLiteral(
                   "设置无法保存：%1 是一个文件夹，不是设置文件。本次改动的设置在程序关闭后会丢失；"
                   "请把这个文件夹移走或改名。")
            .arg(file);
    if (error == ENOSPC || error == EDQUOT)
        return QStringLiteral("设置无法保存：磁盘已满（%1）。本次改动的设置在程序关闭后会丢失；"
                              "请腾出一些磁盘空间。")
            .arg(file);
    if (error == EROFS)
        return QStringLiteral(
                   "设置无法保存：%1 所在的磁盘是只读的。本次改动的设置在程序关闭后会丢失。")
            .arg(file);
    return QStringLiteral(
               "设置无法保存：没有写入 %1 的权限（%2）。本次改动的设置在程序关闭后会丢失；"
               "请检查这个文件和它所在文件夹的权限。")
        .arg(file, QString::fromLocal8Bit(std::strerror(error)));
}

// The bytes of the settings file, read only when it is a plain file of a sane size. A file far
// larger than any settings file is put aside (never deleted) and the program starts from its
// defaults. ok is false when the file exists but cannot be read: it must then not be written over.
QByteArray readBytes(const QString &file, bool *ok = nullptr)
{
    ReadResult result = ReadResult::Failed;
    QByteArray bytes = readRegularFile(file, kMaxSettingsFileBytes, &result);
    bool readable = true;
    switch (result) {
    case ReadResult::Read:
    case ReadResult::Missing:
        break;
    case ReadResult::NotAFile:
        if (QFileInfo(file).isDir()) {
            // Nothing can be written there either: one message says both.
            tellProblem(WriteFailed, whyNotWritten(file, EISDIR));
            readable = false;
            break;
        }
        tellProblem(
            NotAFileKind,
            QStringLiteral(
                "设置文件 %1 不是普通文件（可能是文件夹、管道或失效的链接），程序没有读取它，"
                "这次用默认设置启动。")
                .arg(file));
        break;
    case ReadResult::TooLarge: {
        const QString aside = setDamagedFileAside(file);
        if (aside.isEmpty()) {
            readable = false;
            tellProblem(
                TooLargeKind,
                QStringLiteral("设置文件 %1 超过 %2 MB，不像是本程序的设置，程序没有读取它，"
                               "也无法把它改名，这次用默认设置启动。")
                    .arg(file)
                    .arg(kMaxSettingsFileBytes / (1024 * 1024)));
        } else {
            tellProblem(
                TooLargeKind,
                QStringLiteral("设置文件 %1 超过 %2 MB，不像是本程序的设置，已改名为 %3 保存，"
                               "这次用默认设置启动。")
                    .arg(file)
                    .arg(kMaxSettingsFileBytes / (1024 * 1024))
                    .arg(aside));
        }
        break;
    }
    case ReadResult::Failed:
        readable = false;
        tellProblem(UnreadableKind,
                    QStringLiteral(
                        "设置文件 %1 无法读取（%2），这次用默认设置启动，改动的设置也不会写进它。")
                        .arg(file, QString::fromLocal8Bit(std::strerror(errno))));
        break;
    }
    if (ok)
        *ok = readable;
    return bytes;
}

// The parsed file, kept while the file on disk is unchanged.
struct Cache {
    QMutex mutex;
    QString file;
    FileStamp stamp;
    IniFile ini;
};

Cache &cache()
{
    static Cache c;
    return c;
}

// Caller holds the mutex.
const IniFile &loadLocked(Cache &c, const QString &file)
{
    const FileStamp stamp = FileStamp::of(QFile::encodeName(file));
    if (c.file == file && c.stamp == stamp)
        return c.ini;
    c.file = file;
    c.stamp = stamp;
    c.ini = parseIni(stamp.exists ? readBytes(file) : QByteArray());
    return c.ini;
}

// An advisory lock on "<file>.lock" held while the file is read, changed and replaced, so that two
// programs (the desktop program and the command line, or two windows) never write over each other's
// changes. The lock goes with the process, so a killed writer leaves nothing to clean up.
class FileLock {
public:
    explicit FileLock(const QString &file)
    {
        const QByteArray path = QFile::encodeName(file) + ".lock";
        fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            error_ = errno;
            return;
        }
        // Writers hold it for milliseconds; one that holds it much longer is stuck.
        for (int waited = 0; waited < 10000; waited += 5) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
                locked_ = true;
                return;
            }
            if (errno != EWOULDBLOCK && errno != EINTR) {
                error_ = errno;
                return;
            }
            ::usleep(5000);
        }
    }
    ~FileLock()
    {
        if (fd_ >= 0)
            ::close(fd_); // releases the lock
    }
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;
    bool locked() const { return locked_; }
    int error() const { return error_; }

private:
    int fd_ = -1;
    int error_ = EBUSY;
    bool locked_ = false;
};

QString capToBytes(const QString &value, int maxBytes)
{
    if (value.size() * 2 <= maxBytes)
        return value;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        bytes += gbkCharLength(value, i);
        if (bytes > maxBytes)
            return value.left(i);
    }
    return value;
}

} // namespace

QString readIniValue(const QString &file, const QString &section, const QString &key,
                     const QString &def)
{
    Cache &c = cache();
    QMutexLocker lock(&c.mutex);
    const Line *entry = findEntry(loadLocked(c, file), section, key);
    return entry ? capToBytes(entry->value, kMaxSettingBytes) : def;
}

QList<std::pair<QString, QString>> readIniSection(const QString &file, const QString &section)
{
    Cache &c = cache();
    QMutexLocker lock(&c.mutex);
    const IniFile &ini = loadLocked(c, file);
    QList<std::pair<QString, QString>> out;
    const SectionSpan span = findSection(ini, section);
    for (qsizetype i = span.header + 1; span.header >= 0 && i < span.end; ++i) {
        const Line &l = ini.lines.at(i);
        if (l.kind == Line::Entry)
            out.append({l.name, l.value});
    }
    return out;
}

QString ReadSettingUncut(const QString &key, const QString &def)
{
    Cache &c = cache();
    QMutexLocker lock(&c.mutex);
    const Line *entry =
        findEntry(loadLocked(c, SettingsFile()), QString::fromUtf16(kSettingsSection), key);
    return entry ? entry->value : def;
}

bool isValidSettingKey(const QString &key)
{
    return !key.isEmpty() && isCleanText(key) && key == key.trimmed() &&
           !key.contains(QLatin1Char('=')) && !key.contains(QLatin1Char('\t')) &&
           !key.startsWith(QLatin1Char(';')) && !key.startsWith(QLatin1Char('['));
}

bool writeIniValues(const QString &file, const QString &section,
                    const QList<std::pair<QString, QString>> &values)
{
    if (!isValidSettingKey(section.trimmed()) || section != section.trimmed() ||
        section.contains(QLatin1Char(']')))
        return false;
    for (const auto &kv : values) {
        if (!isValidSettingKey(kv.first))
            return false;
    }
    Cache &c = cache();
    QMutexLocker lock(&c.mutex);
    const FileLock fileLock(file);
    if (!fileLock.locked()) {
        tellProblem(WriteFailed, whyNotWritten(file, fileLock.error()));
        return false;
    }
    // Read again under the lock: another program may have written since our last look.
    const QByteArray path = QFile::encodeName(file);
    bool readable = true;
    const QByteArray original = readBytes(file, &readable);
    if (!readable) {
        tellProblem(WriteFailed, whyNotWritten(file, EACCES));
        return false;
    }
    const FileStamp before = FileStamp::of(path);
    IniFile ini = parseIni(original);
    // Nothing new to store: the file on disk already says it (and stays untouched).
    if (!applyValues(ini, section, values) && before.exists) {
        c.file = file;
        c.stamp = before;
        c.ini = std::move(ini);
        return true;
    }
    // A file of the earlier versions is rewritten as UTF-8; the original is kept beside it.
    if ((ini.hasGbk() && !writeFileAtomically(file + QStringLiteral(".bak"), original)) ||
        !writeFileAtomically(file, serializeIni(ini))) {
        tellProblem(WriteFailed, whyNotWritten(file, errno));
        return false;
    }
    c.file.clear(); // the next read parses what is on disk now
    return true;
}

bool writeIniValue(const QString &file, const QString &section, const QString &key,
                   const QString &value)
{
    return writeIniValues(file, section, {{key, value}});
}

QString ReadSetting(const QString &key, const QString &def)
{
    return readIniValue(SettingsFile(), QString::fromUtf16(kSettingsSection), key, def);
}

bool WriteSetting(const QString &key, const QString &value)
{
    return writeIniValue(SettingsFile(), QString::fromUtf16(kSettingsSection), key, value);
}

bool WriteSettings(const QList<std::pair<QString, QString>> &values)
{
    return writeIniValues(SettingsFile(), QString::fromUtf16(kSettingsSection), values);
}

void setSettingsProblemHandler(std::function<void(const QString &)> handler)
{
    Problems &p = problems();
    QMutexLocker lock(&p.mutex);
    p.handler = std::move(handler);
}

QString lastSettingsProblem()
{
    Problems &p = problems();
    QMutexLocker lock(&p.mutex);
    return p.last;
}

void resetSettingsProblemsForTesting()
{
    Problems &p = problems();
    QMutexLocker lock(&p.mutex);
    p.told.clear();
    p.last.clear();
}

int ReadIndex(const QString &key, int def)
{
    const QString missing = QStringLiteral("\x01");
    const QString stored = ReadSetting(key, missing);
    if (stored == missing)
        return def;
    bool ok = false;
    const int value = stored.trimmed().toInt(&ok);
    return ok ? value : 0;
}

bool WriteIndex(const QString &key, int index)
{
    return WriteSetting(key, QString::number(index));
}

QList<SettingKeyInfo> KnownSettingKeys(QDate today)
{
    const QString zero = QStringLiteral("0");
    QList<SettingKeyInfo> keys = {
        {QStringLiteral("编辑框1.内容"), QStringLiteral("姓氏"), QString()},
        {QStringLiteral("男女组合框.现行选中项"), QStringLiteral("性别序号（0 男，1 女）"), zero},
        {QStringLiteral("个数组合框.现行选中项"),
         QStringLiteral("姓名字数序号（0 二字，1 三字，2 四字）"), zero},
        {QStringLiteral("组合框_年"), QStringLiteral("出生年序号（年份 − 1970）"),
         QString::number(today.year() - 1970)},
        {QStringLiteral("组合框_月"), QStringLiteral("出生月序号（月 − 1）"),
         QString::number(today.month() - 1)},
        {QStringLiteral("组合框_日"), QStringLiteral("出生日序号（日 − 1）"),
         QString::number(today.day() - 1)},
        {QStringLiteral("组合框_时"), QStringLiteral("出生时辰序号（24 = 未知）"), zero},
        {QStringLiteral("组合框2.现行选中项"), QStringLiteral("评名页出生年序号（1913 起）"),
         QStringLiteral("68")},
        {QStringLiteral("组合框3.现行选中项"), QStringLiteral("评名页出生月序号"), QString()},
        {QStringLiteral("组合框4.现行选中项"), QStringLiteral("评名页出生日序号"), QString()},
        {QStringLiteral("编辑框9.内容"), QStringLiteral("母亲姓氏"), QString()},
        {QStringLiteral("编辑框10.内容"), QStringLiteral("母亲名字"), QString()},
        {QStringLiteral("编辑框4.内容"), QStringLiteral("评名页姓氏"), QString()},
        {QStringLiteral("编辑框5.内容"), QStringLiteral("评名页名字"), QString()},
        {QStringLiteral("组合框18"), QStringLiteral("八字页手工出生年序号（1930 起）"), zero},
        {QStringLiteral("组合框21"), QStringLiteral("八字页手工出生月序号"), zero},
        {QStringLiteral("组合框22"), QStringLiteral("八字页手工出生日序号"), zero},
        {QStringLiteral("组合框23"), QStringLiteral("八字页手工出生时序号"), zero},
        {QStringLiteral("组合框13"), QStringLiteral("称骨页出生年序号（1930 起）"), zero},
        {QStringLiteral("组合框14"), QStringLiteral("称骨页出生月序号"), zero},
        {QStringLiteral("组合框15"), QStringLiteral("称骨页出生日序号"), zero},
        {QStringLiteral("组合框16"), QStringLiteral("称骨页出生时序号"), zero},
        {QStringLiteral("组合框7"), QStringLiteral("生男生女页母亲年龄序号（18 起）"), zero},
        {QStringLiteral("组合框8"), QStringLiteral("生男生女页受孕月份序号"), zero},
        {QStringLiteral("playsound"), QStringLiteral("按钮提示音（1 开，0 关）"), QStringLiteral("1")},
        {QStringLiteral("已有大名"), QStringLiteral("起小名窗口：宝宝已有的名字（不含姓）"), QString()},
        {QStringLiteral("喜用神"), QStringLiteral("喜用神：金木水火土之一；空则按八字推算"), QString()},
        {QStringLiteral("真太阳时"), QStringLiteral("八字按出生地的真太阳时排（1 开，0 关）"), zero},
        {QStringLiteral("出生地"), QStringLiteral("出生地（省、市、县的全称），用于真太阳时"), QString()},
        {QStringLiteral("已有大名设置"), QStringLiteral("起小名窗口：是否用已有的名字（真 / 假）"), QStringLiteral("假")},
        {QStringLiteral("zy_set1"), QStringLiteral("超吉筛选窗口：姓氏"), QString()},
        {QStringLiteral("zy_set3"), QStringLiteral("超吉筛选窗口：性别序号（0 男，1 女）"), zero},
        {QStringLiteral("ename_z1"), QStringLiteral("取英文名窗口：最少字母数序号（3 起）"), zero},
        {QStringLiteral("ename_z2"), QStringLiteral("取英文名窗口：最多字母数序号（3 起）"),
         QStringLiteral("7")},
        {QStringLiteral("ename_b2"), QStringLiteral("取英文名窗口：宝宝的中文名"), QString()},
        {QStringLiteral("导出编码"),
         QStringLiteral("导出的文本文件的编码：UTF-8，或 GBK（给旧版 Windows 程序用）"),
         QStringLiteral("UTF-8")},
    };
    return keys;
}

QString SettingDefault(const QString &key, QDate today)
{
    for (const SettingKeyInfo &k : KnownSettingKeys(today)) {
        if (k.key == key)
            return k.defaultValue;
    }
    return {};
}

} // namespace jm

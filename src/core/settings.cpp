#include "core/settings.h"

#include "core/gbk.h"
#include "core/paths.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>

namespace jm {

namespace {

struct Entry {
    QString key;
    QString value;
};
struct Section {
    QString name;
    QList<Entry> entries;
};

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

// Reads what can be read; lines that are neither a section header nor key=value are dropped.
QList<Section> parseIni(const QByteArray &bytes)
{
    QList<Section> sections;
    const QString text = QString::fromUtf8(bytes);
    Section *current = nullptr;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QStringView t = line.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
            continue;
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            const QString name = t.mid(1, t.size() - 2).trimmed().toString();
            if (!isCleanText(name)) {
                current = nullptr;
                continue;
            }
            sections.append(Section{name, {}});
            current = &sections.last();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!current || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toString();
        const QString raw = line.mid(eq + 1).toString();
        if (key.isEmpty() || !isCleanText(key) || !isCleanText(raw))
            continue;
        current->entries.append(Entry{key, unescapeValue(raw)});
    }
    return sections;
}

QByteArray serializeIni(const QList<Section> &sections)
{
    QString out;
    for (const Section &s : sections) {
        if (!out.isEmpty())
            out += QLatin1Char('\n');
        out += QLatin1Char('[') + s.name + QLatin1String("]\n");
        for (const Entry &e : s.entries)
            out += e.key + QLatin1Char('=') + escapeValue(e.value) + QLatin1Char('\n');
    }
    return out.toUtf8();
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The parsed file, kept while the file on disk is unchanged.
struct Cache {
    QMutex mutex;
    QString file;
    QDateTime modified;
    qint64 size = -1;
    QList<Section> sections;
};

Cache &cache()
{
    static Cache c;
    return c;
}

// Caller holds the mutex.
const QList<Section> &loadLocked(Cache &c, const QString &file)
{
    const QFileInfo info(file);
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    const qint64 size = info.exists() ? info.size() : -1;
    if (c.file == file && c.modified == modified && c.size == size)
        return c.sections;
    c.file = file;
    c.modified = modified;
    c.size = size;
    c.sections.clear();
    QFile f(file);
    if (f.open(QIODevice::ReadOnly))
        c.sections = parseIni(f.readAll());
    return c.sections;
}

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
    for (const Section &s : loadLocked(c, file)) {
        if (!sameName(s.name, section))
            continue;
        for (const Entry &e : s.entries) {
            if (sameName(e.key, key))
                return capToBytes(e.value, kMaxSettingBytes);
        }
    }
    return def;
}

bool isValidSettingKey(const QString &key)
{
    return !key.isEmpty() && isCleanText(key) && key == key.trimmed() && !key.contains(QLatin1Char('=')) &&
           !key.contains(QLatin1Char('\t')) && !key.startsWith(QLatin1Char(';')) &&
           !key.startsWith(QLatin1Char('['));
}

bool writeIniValues(const QString &file, const QString &section,
                    const QList<std::pair<QString, QString>> &values)
{
    for (const auto &kv : values) {
        if (!isValidSettingKey(kv.first))
            return false;
    }
    Cache &c = cache();
    QMutexLocker lock(&c.mutex);
    QList<Section> sections = loadLocked(c, file);

    Section *target = nullptr;
    for (Section &s : sections) {
        if (sameName(s.name, section)) {
            target = &s;
            break;
        }
    }
    if (!target) {
        sections.append(Section{section, {}});
        target = &sections.last();
    }
    bool changed = false;
    for (const auto &[key, value] : values) {
        bool found = false;
        for (Entry &e : target->entries) {
            if (sameName(e.key, key)) {
                found = true;
                if (e.value != value) {
                    e.value = value;
                    changed = true;
                }
                break;
            }
        }
        if (!found) {
            target->entries.append(Entry{key, value});
            changed = true;
        }
    }
    // Nothing new to store: the file on disk already says it (a clean file stays untouched).
    if (!changed && QFileInfo::exists(file))
        return true;

    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(serializeIni(sections));
    if (!out.commit())
        return false;
    // The next read parses the file again (its time stamp changed); keep nothing stale.
    c.file.clear();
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
        {QStringLiteral("个数组合框.现行选中项"), QStringLiteral("姓名字数序号（0 二字，1 三字，2 四字）"), zero},
        {QStringLiteral("组合框_年"), QStringLiteral("出生年序号（年份 − 1970）"),
         QString::number(today.year() - 1970)},
        {QStringLiteral("组合框_月"), QStringLiteral("出生月序号（月 − 1）"), QString::number(today.month() - 1)},
        {QStringLiteral("组合框_日"), QStringLiteral("出生日序号（日 − 1）"), QString::number(today.day() - 1)},
        {QStringLiteral("组合框_时"), QStringLiteral("出生时辰序号（24 = 未知）"), zero},
        {QStringLiteral("组合框2.现行选中项"), QStringLiteral("评名页出生年序号（1913 起）"), QStringLiteral("68")},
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
        {QStringLiteral("已有大名设置"), QStringLiteral("起小名窗口：是否用已有的名字（真 / 假）"), QStringLiteral("假")},
        {QStringLiteral("zy_set1"), QStringLiteral("超吉筛选窗口：姓氏"), QString()},
        {QStringLiteral("zy_set3"), QStringLiteral("超吉筛选窗口：性别序号（0 男，1 女）"), zero},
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

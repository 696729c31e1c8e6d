#include "generate/classic.h"

#include "core/file_io.h"

#include "core/gbk.h"
#include "core/random.h"
#include "core/resources.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>

namespace jm {

QString DecodePoolDocument(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString asUtf8 = utf8.decode(bytes);
    if (!utf8.hasError())
        return asUtf8;
    return fromGbk(bytes);
}

bool IsNameCharacter(QChar ch)
{
    const char16_t u = ch.unicode();
    // CJK Unified Ideographs and Extension A, the compatibility ideographs GBK maps, and 〇.
    if (!((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF) ||
          (u >= 0xF900 && u <= 0xFAFF) || u == 0x3007))
        return false;
    static thread_local QHash<char16_t, bool> known;
    auto it = known.constFind(u);
    if (it != known.cend())
        return *it;
    const QByteArray g = toGbk(QStringView(&ch, 1));
    const bool ok = g.size() == 2 && g != "??";
    known.insert(u, ok);
    return ok;
}

bool IsNameText(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!IsNameCharacter(c))
            return false;
    return true;
}

QString PoolSection(const QString &document, const QString &section)
{
    const QString open = section + QLatin1Char('{');
    const qsizetype start = document.indexOf(open);
    if (start < 0)
        return {};
    const qsizetype from = start + open.size();
    const qsizetype end = document.indexOf(QLatin1Char('}'), from);
    if (end < 0)
        return {};
    return document.mid(from, end - from);
}

static const QString &poolSectionName(int poolNumber)
{
    static const QString names[] = {QString(),
                                    QStringLiteral("男2"),
                                    QStringLiteral("女2"),
                                    QStringLiteral("男3_1"),
                                    QStringLiteral("男3_2"),
                                    QStringLiteral("女3_1"),
                                    QStringLiteral("女3_2")};
    return names[(poolNumber >= 1 && poolNumber <= 6) ? poolNumber : 0];
}

QString LoadPool(const QString &nameDocument, int poolNumber)
{
    const QString &section = poolSectionName(poolNumber);
    if (section.isEmpty() || !nameDocument.contains(QStringLiteral("男")))
        return {};
    const QString body = PoolSection(nameDocument, section);
    QString out;
    for (const QString &piece : body.split(QLatin1Char('/'))) {
        const QString name = piece.trimmed();
        if (!IsNameText(name))
            continue;
        out += kPlaceholderSurname;
        out += name;
        out += QLatin1Char(' ');
    }
    return out;
}

QString CollapseDoubleSpaces(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text.at(i);
        if (text.at(i) == QLatin1Char(' ') && i + 1 < text.size() &&
            text.at(i + 1) == QLatin1Char(' '))
            ++i;
    }
    return out;
}

QString ShuffleNames(const QString &text, RandomSource &random)
{
    QStringList pieces = CollapseDoubleSpaces(text).split(QLatin1Char(' '));
    // Fisher–Yates: the same distribution as drawing and removing one element at a time.
    for (qsizetype i = pieces.size() - 1; i > 0; --i)
        pieces.swapItemsAt(i, random.between(0, int(i)));
    QString out;
    for (const QString &p : pieces) {
        out += p;
        out += QLatin1String("  ");
    }
    return out;
}

QString CharacterPool(const QString &charDocument, int sexCode)
{
    if (sexCode != 1 && sexCode != 2)
        return {};
    const QString body =
        PoolSection(charDocument, sexCode == 1 ? QStringLiteral("男") : QStringLiteral("女"));
    QString pool;
    for (QChar c : body)
        if (IsNameCharacter(c))
            pool += c;
    return pool;
}

QString DrawCharacter(const QString &pool, RandomSource &random)
{
    if (pool.isEmpty())
        return {};
    return QString(pool.at(random.index(int(pool.size()))));
}

std::pair<int, int> PoolsFor(int sexCode, int givenLength)
{
    const bool male = sexCode == 1;
    if (givenLength == 1)
        return {male ? 1 : 2, 0};
    if (givenLength == 2)
        return male ? std::pair{3, 4} : std::pair{5, 6};
    return {0, 0};
}

QString AssembleClassic(const QString &surname, int sexCode, int givenLength,
                        const QString &nameDocument, const QString &charDocument,
                        RandomSource &random, int count, const ProgressFn &progress)
{
    const QString pool = CharacterPool(charDocument, sexCode);
    QString randomPart;
    randomPart.reserve(qsizetype(count) * (surname.size() + givenLength + 1));
    int shown = -1;
    for (int j = 1; j <= count; ++j) {
        const int value = j * 80 / count;
        if (progress && value != shown)
            progress(shown = value);
        randomPart += surname;
        for (int k = 0; k < givenLength; ++k)
            randomPart += DrawCharacter(pool, random);
        randomPart += QLatin1Char(' ');
    }

    const auto [first, second] = PoolsFor(sexCode, givenLength);
    QString curated;
    if (first)
        curated += ShuffleNames(LoadPool(nameDocument, first), random);
    if (second)
        curated += ShuffleNames(LoadPool(nameDocument, second), random);
    curated.replace(kPlaceholderSurname, surname);
    QString all = curated + randomPart;
    // A drawn placeholder character in the random part becomes the surname as well.
    all.replace(kPlaceholderSurname, surname);
    return all;
}

namespace {

// Every piece of name at code-point boundaries, so that "contains" can be answered by one lookup.
void addSubstrings(QSet<QString> &set, const QString &name)
{
    QList<qsizetype> bounds;
    for (qsizetype i = 0; i < name.size(); ++i)
        if (!name.at(i).isLowSurrogate())
            bounds.append(i);
    bounds.append(name.size());
    for (qsizetype a = 0; a + 1 < bounds.size(); ++a)
        for (qsizetype b = a + 1; b < bounds.size(); ++b)
            set.insert(name.mid(bounds[a], bounds[b] - bounds[a]));
}

} // namespace

FormattedResult FormatResult(const QString &raw, int widthPx, const ProgressFn &progress)
{
    FormattedResult result;
    result.normalized = CollapseDoubleSpaces(raw);
    const QStringList pieces = result.normalized.split(QLatin1Char(' '));
    int c = 0;
    for (const QString &p : pieces) {
        if (!p.isEmpty()) {
            c = int(gbkLength(p) / 2);
            break;
        }
    }
    QSet<QString> shown;
    shown.reserve(pieces.size() * 6);
    QString &display = result.display;
    display.reserve(result.normalized.size() + pieces.size() * 2);
    int a = 0;
    int lastProgress = -1;
    const qsizetype n = pieces.size();
    for (qsizetype i = 0; i < n; ++i) {
        const int value = 80 + int(20 * (i + 1) / n);
        if (progress && value != lastProgress)
            progress(lastProgress = value);
        const QString &piece = pieces.at(i);
        const bool contained = piece.isEmpty() ? !display.isEmpty() : shown.contains(piece);
        if (contained)
            continue;
        display += piece;
        display += QLatin1String("  ");
        if (!piece.isEmpty()) {
            addSubstrings(shown, piece);
            result.names.append(piece);
        }
        ++a;
        if (widthPx - double(a) * 13.0 * (c + 1) - 10.0 < -0.0000001) {
            display += QLatin1String("\r\n");
            a = 0;
        }
    }
    return result;
}

QStringList ReadResultNames(const QString &text)
{
    QString t = text;
    t.remove(QStringLiteral("\r\n"));
    t.remove(QLatin1Char('\n'));
    t.remove(QLatin1Char('\r'));
    t.replace(QLatin1String("  "), QLatin1String(" "));
    QStringList names;
    for (const QString &p : t.split(QLatin1Char(' ')))
        if (!p.isEmpty())
            names.append(p);
    return names;
}

QString ClassicCacheFileName(const BabyInfo &info)
{
    QString name = info.surname + QString::number(info.sex + 1) +
                   QString::number(info.givenNameLength()) + QStringLiteral("真") +
                   info.yearText() + info.monthText() + info.dayText() + info.hourText();
    for (QChar &c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 ||
            c.unicode() == 0x7f)
            c = QLatin1Char('_');
    if (name.startsWith(QLatin1Char('.')))
        name[0] = QLatin1Char('_');
    return name + QStringLiteral(".dat");
}

QString ReadClassicCacheText(const QString &path, const QString &surname, int givenLength)
{
    // A plain file only (a FIFO under the name must not make the run wait), of a sane size.
    const QByteArray bytes = readRegularFile(path, 4 * 1024 * 1024);
    if (bytes.isEmpty())
        return {};
    QStringDecoder gbk("GBK", QStringConverter::Flag::Stateless);
    const QString text = gbk.isValid() ? gbk.decode(bytes) : QString();
    if (!gbk.isValid() || gbk.hasError() || text.contains(QChar::ReplacementCharacter))
        return {};
    bool any = false;
    for (const QString &piece : text.split(QLatin1Char(' '))) {
        if (piece.isEmpty())
            continue;
        // A name is the surname followed by the given name; a run without character pool leaves
        // the surname alone, and a drawn placeholder may have turned into a second surname.
        if (!piece.startsWith(surname) || !IsNameText(piece))
            return {};
        const qsizetype given = piece.size() - surname.size();
        if (given != 0 && given != givenLength &&
            !(given > givenLength && piece.count(surname) > 1))
            return {};
        any = true;
    }
    return any ? text : QString();
}

QStringList ReadClassicCache(const QString &path, const QString &surname, int givenLength)
{
    return ReadResultNames(ReadClassicCacheText(path, surname, givenLength));
}

bool WriteClassicCache(const QString &path, const QString &normalized)
{
    return writeFileAtomically(path, toGbk(normalized));
}

QString CleanSurname(const QString &typed)
{
    QString s = typed;
    s.remove(QLatin1Char(' '));
    s.remove(QChar(0x3000));
    return s;
}

bool IsValidSurname(const QString &surname)
{
    return surname.size() >= 1 && surname.size() <= 2 && IsNameText(surname);
}

} // namespace jm

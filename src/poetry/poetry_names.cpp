#include "poetry/poetry_names.h"

#include "core/gbk.h"
#include "core/resources.h"
#include "core/text.h"
#include "poetry/corpus.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace jm {

const QString &NameCharList()
{
    static const QString list =
        readResourceText(QStringLiteral(":/poetry/name_chars.txt")).trimmed();
    return list;
}

bool IsNameChar(QStringView ch)
{
    return !ch.isEmpty() && NameCharList().contains(ch);
}

static QString between(const QString &text, const QString &open, const QString &close)
{
    const qsizetype i = text.indexOf(open);
    if (i < 0)
        return {};
    const qsizetype start = i + open.size();
    const qsizetype j = text.indexOf(close, start);
    return j < 0 ? QString() : text.mid(start, j - start);
}

QString PoemPageTitle(const QString &page)
{
    return between(page, QStringLiteral("<title>"), QStringLiteral("</title>"));
}

QString PoemPageBody(const QString &page)
{
    const QString body = between(page, QStringLiteral("<body>"), QStringLiteral("</body>"));
    const qsizetype mark = body.indexOf(QString::fromUtf16(kPoemOtherReadingsMark));
    return mark < 0 ? body : body.left(mark);
}

QString PoemTitleText(const QString &pageTitle)
{
    return QString(pageTitle).replace(QLatin1Char(':'), QStringLiteral("《")) +
           QStringLiteral("》");
}

QString CleanPoemText(const QString &body)
{
    // Line ends: CR LF pairs stay, lone CRs and LFs go.
    QString text;
    text.reserve(body.size());
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        if (c == u'\r' && i + 1 < body.size() && body[i + 1] == u'\n') {
            text += QStringLiteral("\r\n");
            ++i;
        } else if (c != u'\r' && c != u'\n') {
            text += c;
        }
    }
    text = toHalfWidth(text);
    static const QRegularExpression br(QStringLiteral("<br>"),
                                       QRegularExpression::CaseInsensitiveOption);
    text.remove(br);
    const QString crlf = QStringLiteral("\r\n");
    for (const char16_t *p : {u",", u".", u"，", u"。"})
        text.replace(QString::fromUtf16(p), crlf);
    text.remove(QLatin1Char(' '));
    for (const char16_t *p : {u"!", u"！", u"?", u"？"})
        text.replace(QString::fromUtf16(p), crlf);
    text.remove(QLatin1Char('['));
    text.remove(QLatin1Char(']'));
    for (int n = 1; n <= 10; ++n)
        text.remove(QString::number(n));
    return text;
}

QList<QStringList> CharGridRows(const QString &poemText)
{
    QList<QStringList> rows;
    for (const QString &piece : poemText.split(QStringLiteral("\r\n"))) {
        if (gbkLength(piece) <= 4)
            continue;
        QStringList row;
        // Two-byte units: a character of the poem each (a stray ASCII pair stays one box).
        const QByteArray bytes = toGbk(piece);
        for (qsizetype w = 0; w + 1 < bytes.size() && row.size() < kGridColumns; w += 2)
            row << fromGbk(bytes.mid(w, 2));
        rows << row;
        if (rows.size() == kGridRows)
            break;
    }
    return rows;
}

QStringList CollectCharacters(const QStringList &ticked)
{
    QStringList out;
    for (const QString &c : ticked) {
        if (!c.isEmpty() && !out.contains(c))
            out << c;
    }
    return out;
}

QString PoetryScoreText(const QString &scoreText)
{
    bool ok = false;
    const double v = scoreText.toDouble(&ok);
    if (!ok)
        return scoreText;
    // The score as the name's report shows it: one decimal, no trailing zero.
    return ScoreText(v);
}

QList<ListColumn> PoetryResultColumns()
{
    return {{QStringLiteral("编号"), 66}, {QStringLiteral("名字"), 100},
            {QStringLiteral("五行"), 95}, {QStringLiteral("五格"), 100},
            {QStringLiteral("三才"), 60}, {QStringLiteral("评分 (双击查看)"), 109}};
}

QStringList PoetryResultRow(const QString &surname, const QString &c1, const QString &c2)
{
    const NameCandidate c = MakeNameCandidate(surname, c1 + c2);
    return {QString(), c.name, c.elements, c.grids, c.sancai, PoetryScoreText(c.score)};
}

bool RunPoetryNames(const QString &surname, const QStringList &chars,
                    const std::function<void(const QStringList &)> &row,
                    const std::function<void(int, int)> &progress,
                    const std::function<bool()> &keepGoing)
{
    QSet<QString> listed;
    const int n = static_cast<int>(chars.size());
    const int total = n * n;
    int counter = 0;
    for (int j = 0; j < n; ++j) {
        for (int k = 0; k < n; ++k) {
            if (keepGoing && !keepGoing())
                return false;
            ++counter;
            if (progress)
                progress(counter, total);
            if (chars[j] == chars[k])
                continue;
            const QString name = surname + chars[j] + chars[k];
            if (listed.contains(name))
                continue;
            listed.insert(name);
            row(PoetryResultRow(surname, chars[j], chars[k]));
        }
    }
    return true;
}

QList<QStringList> GeneratePoetryNames(const QString &surname, const QStringList &chars,
                                       const std::function<void(int, int)> &progress)
{
    QList<QStringList> rows;
    RunPoetryNames(surname, chars, [&](const QStringList &r) { rows << r; }, progress, {});
    return rows;
}

void SortPoetryResults(ResultListModel *model)
{
    if (model->rowCount() == 0)
        return;
    model->sortList(5, false, false, SortInteger);
    model->renumber();
}

QString PoetryExportText(const QList<QStringList> &rows)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral("名字/五行/五格/三才/评分") + crlf;
    static const int widths[] = {10, 10, 20, 10, 10};
    for (const QStringList &row : rows) {
        for (int c = 1; c <= 5; ++c)
            text += PadGbk(row.value(c), widths[c - 1]);
        text += crlf;
    }
    return text;
}

PoetryNameWorker::PoetryNameWorker(const QString &surname, const QStringList &chars,
                                   QObject *parent)
    : BatchWorker(parent), surname_(surname), chars_(chars)
{
}

void PoetryNameWorker::work()
{
    QElapsedTimer since;
    since.start();
    RunPoetryNames(
        surname_, chars_, [this](const QStringList &row) { addRow(row); },
        [&](int counter, int total) {
            // The caption follows a few times a second; the last pair always shows.
            if (counter == total || since.elapsed() >= 100) {
                emit counted(counter, total);
                since.restart();
            }
        },
        [this] { return checkpoint(); });
    flush();
}

QString PoetrySearchUrl(const QString &searchBase, const QString &name)
{
    // The fixed phrase, as percent-encoded GBK.
    return searchBase + QStringLiteral("/s?bs=") + UrlEncode(QStringLiteral("嘉名诗词起名")) +
           QStringLiteral("&f=8&wd=") + name;
}

} // namespace jm

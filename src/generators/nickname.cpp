#include "generators/nickname.h"

#include "core/resources.h"
#include "engine/dictionary.h"
#include "engine/numerology.h"

#include <QSet>

namespace jm {

namespace {

QString withoutSpaces(QString text)
{
    text.remove(QLatin1Char(' '));
    text.remove(QChar(0x3000));
    return text.trimmed();
}

// Reading, element and strokes of each character; nullopt when one of them has no reading or no
// strokes.
struct CharFacts {
    QString pinyin;
    QString elements;
    QList<int> strokes;
};

std::optional<CharFacts> factsOf(const QString &nickname)
{
    CharFacts f;
    for (QStringView ch : splitCharacters(nickname)) {
        const QString reading = FirstPinyin(ch);
        const int strokes = KangxiStrokes(ch);
        if (reading.isEmpty() || strokes <= 0)
            return std::nullopt;
        f.pinyin += reading + QLatin1Char(' ');
        f.elements += CharElement(ch);
        f.strokes.append(strokes);
    }
    if (f.strokes.isEmpty())
        return std::nullopt;
    return f;
}

int surnameStrokes(const QString &surname)
{
    int sum = 0;
    for (QStringView ch : splitCharacters(withoutSpaces(surname)))
        sum += KangxiStrokes(ch);
    return sum;
}

} // namespace

int NicknameNumber(const QString &surname, const QString &nickname)
{
    int sum = surnameStrokes(surname);
    for (QStringView ch : splitCharacters(nickname))
        sum += KangxiStrokes(ch);
    return sum;
}

int NicknameGrade(const QString &luck)
{
    static const QStringList grades{QStringLiteral("大凶"), QStringLiteral("凶"),
                                    QStringLiteral("平"),   QStringLiteral("半吉"),
                                    QStringLiteral("吉"),   QStringLiteral("大吉")};
    return int(grades.indexOf(luck)) + 1; // −1 + 1 = 0 for anything else
}

NicknameReading NicknameNumberReading(int number)
{
    NicknameReading r;
    r.number = number;
    const NumberRecordData record = NumberRecord(number);
    if (!record.found || number < 1 || number > 81) {
        r.summary = QStringLiteral("笔画总数为%1，超出了八十一数的范围，无从评价").arg(number);
        return r;
    }
    QString summary = record.summary;
    summary.remove(QStringLiteral("女性不宜此数。"));
    summary.remove(QStringLiteral("此数为最大好运数。"));
    summary.remove(QStringLiteral("。"));
    r.summary = summary;
    r.luck = record.luck;
    r.grade = NicknameGrade(r.luck);
    return r;
}

std::optional<NicknameReading> TestNickname(const QString &surname, const QString &nickname)
{
    const QString name = withoutSpaces(nickname);
    if (name.isEmpty() || !factsOf(name))
        return std::nullopt;
    return NicknameNumberReading(NicknameNumber(surname, name));
}

QString NicknameTestText(const NicknameReading &reading)
{
    const QString luck = reading.luck.isEmpty() ? QStringLiteral("无评价") : reading.luck;
    return reading.summary + QStringLiteral(" （") + luck + QStringLiteral("）");
}

QString NicknameTestTitle(const QString &surname, const QString &nickname)
{
    return QStringLiteral("『") + surname + QStringLiteral("』- ") + nickname;
}

QList<ListColumn> NicknameColumns()
{
    return {{QStringLiteral("编号"), 55},
            {QStringLiteral("小名"), 80},
            {QStringLiteral("读音"), 110},
            {QStringLiteral("五行"), 60},
            {QStringLiteral("康熙笔画"), 100},
            {QStringLiteral("评价 (双击复制)"), 420},
            {QStringLiteral("吉凶"), 60},
            {QStringLiteral("数值"), 50}};
}

std::optional<QStringList> NicknameRow(const QString &surname, const QString &nickname)
{
    const std::optional<CharFacts> facts = factsOf(nickname);
    if (!facts)
        return std::nullopt;
    QStringList parts;
    int sum = 0;
    for (int s : facts->strokes) {
        parts << QString::number(s);
        sum += s;
    }
    const NicknameReading reading = NicknameNumberReading(sum + surnameStrokes(surname));
    return QStringList{QString(),
                       nickname,
                       facts->pinyin,
                       facts->elements,
                       parts.join(QLatin1Char('+')) + QLatin1Char('=') + QString::number(sum),
                       reading.summary,
                       reading.luck,
                       QString::number(reading.grade)};
}

QString BuiltInNicknameList()
{
    static const QString text = readResourceText(QStringLiteral(":/generators/nicknames.txt"));
    return text;
}

QString NicknameExclusionText()
{
    static const QString text = QStringLiteral(
        "* 小二横\n* 小丑鱼\n* 小楚怡\n* 小米书\n* 小周浩\n* 小周函\n* 小博乐\n* 小神风\n* 小角楼\n"
        "* 小文华\n* 小茱婷\n* 小冯姐\n* 小茱葶\n* 小建林\n* 小建权\n* 小建佳\n* 小昭维\n* 小佳宝\n"
        "* 小眯羹\n* 小陈玄\n* 小小侠\n小秘\n小老鼠\n小孩\n去儿\n中儿\n上上\n小沈\n");
    return text;
}

QString ExistingGivenName(const QString &existingName, const QString &surname)
{
    QString given = existingName;
    const QString s = withoutSpaces(surname);
    if (!s.isEmpty())
        given.remove(s);
    return withoutSpaces(given);
}

static bool fitsPattern(const QList<QStringView> &chars, NicknamePattern pattern)
{
    if (chars.isEmpty())
        return false;
    switch (pattern) {
    case NicknamePattern::Doubled:
        return chars.size() == 2 && chars.at(0) == chars.at(1);
    case NicknamePattern::Small:
        return chars.first() == u"小";
    case NicknamePattern::Er:
        return chars.last() == u"儿";
    }
    return false;
}

QStringList NicknameCandidates(const QString &list, const QString &givenName,
                               NicknamePattern pattern)
{
    QStringList items = list.split(QLatin1Char('\n'));
    const QList<QStringView> given = splitCharacters(givenName);
    if (!given.isEmpty()) {
        const QString l = given.first().toString();
        const QString r = given.last().toString();
        switch (pattern) {
        case NicknamePattern::Doubled:
            items << l + l << r + r;
            break;
        case NicknamePattern::Small:
            items << QStringLiteral("小") + l << QStringLiteral("小") + r;
            break;
        case NicknamePattern::Er:
            items << l + QStringLiteral("儿") << r + QStringLiteral("儿");
            break;
        }
    }
    const QString &exclusions = NicknameExclusionText();
    QSet<QString> seen;
    QStringList out;
    for (QString item : items) {
        item = withoutSpaces(item.remove(QLatin1Char('\r')));
        if (item.isEmpty() || seen.contains(item))
            continue;
        seen.insert(item);
        if (!fitsPattern(splitCharacters(item), pattern) || exclusions.contains(item))
            continue;
        out << item;
    }
    return out;
}

QList<QStringList> NicknameRows(const QString &surname, const QStringList &candidates)
{
    QList<QStringList> rows;
    for (const QString &c : candidates)
        if (std::optional<QStringList> row = NicknameRow(surname, c))
            rows.append(*row);
    SortRows(rows, int(NicknameColumns().size()), 7, false, false, SortText);
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i][0] = QString::number(i + 1);
    return rows;
}

QString NicknameDoneText(const QString &surname)
{
    return QStringLiteral("【宝宝姓氏】") + surname +
           QStringLiteral("；小名生成不分性别；注意：小名的数理评价与姓氏有关，同一小名，不同人使用，"
                          "数理评价不同。本次生成的小名仅供【") +
           surname + QStringLiteral("】宝宝挑选。");
}

NicknameWorker::NicknameWorker(const QString &surname, const QStringList &candidates,
                               QObject *parent)
    : BatchWorker(parent), surname_(surname), candidates_(candidates)
{
}

void NicknameWorker::work()
{
    const qsizetype n = candidates_.size();
    int kept = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (!checkpoint())
            return;
        setProgress(int(qRound(double(i + 1) * 100.0 / double(n))));
        if (std::optional<QStringList> row = NicknameRow(surname_, candidates_.at(i))) {
            (*row)[0] = QString::number(++kept);
            addRow(*row);
        }
    }
}

} // namespace jm

#include "engine/builtin_tables.h"

#include "core/resources.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

namespace jm {

namespace {

const QString &sectionText()
{
    static const QString text = readResourceText(QStringLiteral(":/engine/section_text.txt"));
    return text;
}

QString findSection(const QString &name)
{
    // The name is taken literally, so that a name with pattern characters cannot break the search.
    const QString n = QRegularExpression::escape(name);
    const QRegularExpression re(n + QStringLiteral("_1\\[(.*?)\\]") + n + QStringLiteral("_2"),
                                QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(sectionText());
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

QString ReadSection(const QString &name)
{
    static QMutex mutex;
    static QHash<QString, QString> kept;
    QMutexLocker lock(&mutex);
    const auto it = kept.constFind(name);
    if (it != kept.constEnd())
        return *it;
    const QString body = findSection(name);
    kept.insert(name, body);
    return body;
}

QString SymbolItem(int n)
{
    static const QStringList items = [] {
        const QString body = ReadSection(QStringLiteral("符号"));
        return body.isEmpty() ? QStringList() : body.split(QLatin1Char(','));
    }();
    if (n < 1 || n > items.size())
        return {};
    return items.at(n - 1);
}

const NamingConfig &BuiltInNamingConfig()
{
    static const NamingConfig config = [] {
        NamingConfig c;
        QString text = readResourceText(QStringLiteral(":/engine/naming_config.txt"));
        while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        const QStringList f = text.split(QLatin1Char('/'));
        if (f.size() != 5)
            return c;
        c.statusWord = f.at(0);
        c.count = f.at(1);
        c.auspiciousText = f.at(2);
        for (const QString &item : f.at(2).split(QLatin1Char(','), Qt::SkipEmptyParts))
            c.auspiciousNumbers.append(item.toInt());
        const qsizetype mid = f.at(3).indexOf(QStringLiteral("{|}"));
        const QString male = mid < 0 ? f.at(3) : f.at(3).left(mid);
        const QString female = mid < 0 ? QString() : f.at(3).mid(mid + 3);
        c.malePool = male.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
        c.femalePool = female.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
        c.weights = f.at(4).split(QLatin1Char('\\'));
        return c;
    }();
    return config;
}

QString NumberLuck(int n)
{
    static const QList<QString> lucks = [] {
        QList<QString> out(82);
        const QString table = readResourceText(QStringLiteral(":/engine/luck_table.txt")).trimmed();
        const QStringList f = table.split(QLatin1Char('|'));
        // "|1|大吉|2|大凶|…|": the fields alternate number, luck; the first occurrence wins.
        for (qsizetype i = 1; i + 1 < f.size(); i += 2) {
            bool ok = false;
            const int k = f.at(i).toInt(&ok);
            if (ok && k >= 1 && k <= 81 && out.at(k).isEmpty())
                out[k] = f.at(i + 1);
        }
        return out;
    }();
    return n >= 1 && n <= 81 ? lucks.at(n) : QString();
}

} // namespace jm

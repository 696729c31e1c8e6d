#include "cli/baby_options.h"
#include "cli/cli.h"

#include "core/gbk.h"
#include "generate/classic.h"
#include "generate/text_filter.h"

#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>

#include <cstdio>

namespace {

bool parseRange(const QString &text, int &low, int &high)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,3})-(\\d{1,3})$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    low = m.captured(1).toInt();
    high = m.captured(2).toInt();
    return low <= high;
}

bool parseElements(const QString &text, QStringList &out)
{
    static const QString all = QStringLiteral("金木水火土");
    for (QChar c : text) {
        if (!all.contains(c))
            return false;
        if (!out.contains(QString(c)))
            out.append(QString(c));
    }
    return !out.isEmpty();
}

int runFilter(jm::cli::Context &ctx)
{
    bool missing = false;
    const QString has = ctx.takeOption(QStringLiteral("--has"), QString(), &missing);
    const QString lacks = ctx.takeOption(QStringLiteral("--not"), QString(), &missing);
    const bool kangxi = ctx.takeFlag(QStringLiteral("--kangxi"));
    const QString total = ctx.takeOption(QStringLiteral("--total"), QString(), &missing);
    const QString position = ctx.takeOption(QStringLiteral("--position"), QString(), &missing);
    const QString range = ctx.takeOption(QStringLiteral("--range"), QString(), &missing);
    const QString pinyin = ctx.takeOption(QStringLiteral("--pinyin"), QString(), &missing);
    const QString generation = ctx.takeOption(QStringLiteral("--generation"), QString(), &missing);
    if (missing)
        return ctx.usageError(QStringLiteral("an option is missing its value"));
    if (!ctx.args.isEmpty())
        return ctx.usageError(QStringLiteral("unexpected argument: %1").arg(ctx.args.first()));

    using Tab = jm::TextFilterCriteria::Tab;
    QList<jm::TextFilterCriteria> steps;
    if (!has.isEmpty() || !lacks.isEmpty()) {
        jm::TextFilterCriteria c;
        c.tab = Tab::Elements;
        c.mustHaveOn = !has.isEmpty();
        c.mustNotOn = !lacks.isEmpty();
        if ((c.mustHaveOn && !parseElements(has, c.mustHave)) ||
            (c.mustNotOn && !parseElements(lacks, c.mustNot)))
            return ctx.usageError(QStringLiteral("elements are written with 金木水火土"));
        steps.append(c);
    }
    if (!total.isEmpty() || !range.isEmpty() || !position.isEmpty()) {
        jm::TextFilterCriteria c;
        c.tab = Tab::Strokes;
        c.kangxi = kangxi;
        if (!total.isEmpty()) {
            c.totalOn = true;
            if (!parseRange(total, c.totalLow, c.totalHigh))
                return ctx.usageError(QStringLiteral("--total must be LOW-HIGH, for example 20-40"));
        }
        if (!range.isEmpty() || !position.isEmpty()) {
            c.positionOn = true;
            bool ok = false;
            c.position = position.toInt(&ok);
            if (!ok || c.position < 1 || c.position > 5)
                return ctx.usageError(QStringLiteral("--position must be 1-5 (with --range)"));
            if (!parseRange(range, c.positionLow, c.positionHigh))
                return ctx.usageError(QStringLiteral("--range must be LOW-HIGH, for example 5-12"));
        }
        steps.append(c);
    }
    if (!pinyin.isEmpty()) {
        jm::TextFilterCriteria c;
        c.tab = Tab::Pinyin;
        c.pinyin = pinyin.trimmed();
        steps.append(c);
    }
    if (!generation.isEmpty()) {
        static const QRegularExpression re(QStringLiteral("^([1-5]):(.?)$"));
        const auto m = re.match(generation);
        if (!m.hasMatch() || (!m.captured(2).isEmpty() && !jm::IsNameText(m.captured(2))))
            return ctx.usageError(
                QStringLiteral("--generation must be POSITION:CHARACTER, for example 3:松"));
        jm::TextFilterCriteria c;
        c.tab = Tab::Generation;
        c.generationPosition = m.captured(1).toInt();
        c.generationText = m.captured(2);
        steps.append(c);
    }

    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return ctx.failure(QStringLiteral("cannot read standard input"));
    const QByteArray bytes = in.readAll();
    QString text = jm::DecodePoolDocument(bytes);
    // One name a line, or several separated by spaces or tabs.
    static const QRegularExpression separators(QStringLiteral("[\\s\\x{3000}]+"));
    text.replace(separators, QStringLiteral(" "));
    QStringList names;
    for (const QString &name : jm::ReadResultNames(text))
        if (jm::IsNameText(name))
            names.append(name);

    for (const jm::TextFilterCriteria &c : steps)
        names = jm::ReadResultNames(jm::ApplyTextFilter(names, c));
    const jm::FormattedResult result = jm::FormatResult(names.join(QLatin1Char(' ')), 550);

    jm::cli::printNames(ctx, result.names);
    return 0;
}

} // namespace

JM_CLI_COMMAND("filter", "narrow a list of names read from standard input",
               "usage: jiaming-cli filter [--has ELEMENTS] [--not ELEMENTS] [--kangxi]\n"
               "                          [--total LOW-HIGH] [--position N --range LOW-HIGH]\n"
               "                          [--pinyin READING] [--generation N:CHARACTER] [--json]\n"
               "Reads names (separated by spaces or line breaks, UTF-8 or GBK) and prints those\n"
               "that pass, one per line, without repeats:\n"
               "  --has 金木      every name contains these elements (surname included)\n"
               "  --not 火        no name contains these elements\n"
               "  --total 20-40   the strokes of the whole name lie in the range (simplified\n"
               "                  strokes, or Kangxi strokes with --kangxi)\n"
               "  --position 2 --range 5-12   the strokes of the 2nd character lie in the range\n"
               "  --pinyin hao    one character reads hao (first reading, no tone)\n"
               "  --generation 3:松   the 3rd character becomes 松 (names made equal collapse)\n"
               "Several criteria are all applied, the generational character last.\n",
               runFilter);

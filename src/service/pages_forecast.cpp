// The forecast service's four body-sign forms (耳鸣, 眼跳, 心惊, 面热): the readings of the old
// almanac tables (data/service/folk_forecast.txt), one cell per two-hour period and side, answered
// in a page whose reading sits after "预测结果如下" inside <font color=blue> … </font>.
#include "service/pages.h"

#include "core/resources.h"
#include "core/text.h"
#include "fortune/folk_forecast.h"

#include <QHash>

namespace jm {

namespace {

struct Cell {
    QString verdict;     // the almanac's words
    QString explanation; // ours
};

const QStringList &branches()
{
    static const QStringList names = {
        QStringLiteral("子"), QStringLiteral("丑"), QStringLiteral("寅"), QStringLiteral("卯"),
        QStringLiteral("辰"), QStringLiteral("巳"), QStringLiteral("午"), QStringLiteral("未"),
        QStringLiteral("申"), QStringLiteral("酉"), QStringLiteral("戌"), QStringLiteral("亥")};
    return names;
}

QString cellKey(const QString &kind, int branch, const QString &side)
{
    return kind + QLatin1Char('|') + QString::number(branch) + QLatin1Char('|') + side;
}

const QHash<QString, Cell> &cells()
{
    static const QHash<QString, Cell> table = [] {
        QHash<QString, Cell> map;
        const QString text = readResourceText(QStringLiteral(":/service/folk_forecast.txt"));
        for (QStringView line : QStringView(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.startsWith(QLatin1Char('#')))
                continue;
            const auto f = line.split(QLatin1Char('|'));
            if (f.size() != 5)
                continue;
            map.insert(cellKey(f[0].toString(), f[1].toInt(), f[2].toString()),
                       Cell{f[3].toString(), f[4].trimmed().toString()});
        }
        return map;
    }();
    return table;
}

// A word of care for each sign: these are bodily things first.
QString careLine(const QString &kind)
{
    static const QHash<QString, QString> lines = {
        {QStringLiteral("耳鸣"), QStringLiteral("耳鸣若频繁发作或久久不退，请到医院耳鼻喉科查一查。")},
        {QStringLiteral("眼跳"),
         QStringLiteral("眼皮跳多与疲劳、熬夜、用眼过度有关，若跳个不停或牵连面部，请去看医生。")},
        {QStringLiteral("心惊"), QStringLiteral("心慌心悸若反复出现，或伴有胸闷气短，请及时就医。")},
        {QStringLiteral("面热"),
         QStringLiteral("脸上常常无故潮热，可能与血压、内分泌等有关，别只当兆头，请医生看看。")},
    };
    return lines.value(kind);
}

const QString kForFun = QStringLiteral("以上是民间流传的说法，只供娱乐，不必当真。");

QString periodText(int branch)
{
    // 子时 runs from 23:00 to 01:00; the others follow two hours at a time.
    const int start = (branch * 2 + 23) % 24;
    return branches()[branch] + QStringLiteral("时（%1:00—%2:00）")
                                    .arg(start, 2, 10, QLatin1Char('0'))
                                    .arg((start + 2) % 24, 2, 10, QLatin1Char('0'));
}

// The page around a reading (plain text with CR LF between its lines).
ServiceReply forecastPage(const QString &title, const QString &reading)
{
    const QString body =
        QStringLiteral("<h1>%1</h1><p>预测结果如下：</p>"
                       "<div style=\"white-space:pre-wrap\"><font color=blue>%2</font></div>")
            .arg(htmlEscape(title), htmlEscape(reading));
    return ServiceReply::html(sitePage(title, body));
}

ServiceReply refusal(const ForecastForm &form, const QString &why)
{
    return forecastPage(form.title, QStringLiteral("没能预测：") + why + QStringLiteral("\r\n") + kForFun);
}

// How often each field name occurs in the raw form body and query.
int occurrences(const ServiceRequest &req, const QString &field)
{
    int n = 0;
    for (const QByteArray &pair : req.body.split('&'))
        if (pair.split('=').first() == field.toLatin1())
            ++n;
    if (n == 0 && req.query.contains(field))
        n = 1;
    return n;
}

ServiceReply answer(const ForecastForm &form, const ServiceRequest &req)
{
    const bool sided = !form.sideWord.isEmpty();
    for (const QString &field : {QStringLiteral("act"), QStringLiteral("fx"), QStringLiteral("stime")})
        if (occurrences(req, field) > 1)
            return refusal(form, QStringLiteral("字段 %1 出现了不止一次。").arg(field));
    if (req.value(QStringLiteral("act")) != QStringLiteral("ok"))
        return refusal(form, QStringLiteral("缺少 act=ok。"));

    const QString stime = req.value(QStringLiteral("stime")).trimmed();
    if (stime.isEmpty())
        return refusal(form, QStringLiteral("没有选择时辰（stime）。"));
    bool ok = false;
    const int period = stime.toInt(&ok);
    // 1 … 11 are 丑时 … 亥时 as the program's box sends them; 0 or 12 is 子时.
    if (!ok || period < 0 || period > 12)
        return refusal(form, QStringLiteral("时辰要写成 0—12 之间的数字（1—11 为丑时至亥时，0 或 12 为子时）。"));
    const int branch = period % 12;

    QString side = QStringLiteral("-");
    QString sideText;
    if (sided) {
        side = req.value(QStringLiteral("fx")).trimmed();
        if (side.isEmpty())
            return refusal(form, QStringLiteral("没有选择左右（fx）。"));
        if (side != QStringLiteral("左") && side != QStringLiteral("右"))
            return refusal(form, QStringLiteral("左右只能是“左”或“右”。"));
        sideText = side + (form.kind == QStringLiteral("耳鸣") ? QStringLiteral("耳")
                                                               : QStringLiteral("眼"));
    }
    const auto it = cells().constFind(cellKey(form.kind, branch, side));
    if (it == cells().constEnd())
        return refusal(form, QStringLiteral("这一格的断语暂缺。"));

    const QString heading = (sided ? sideText + QStringLiteral(" · ") : QString()) + periodText(branch);
    const QString reading =
        form.kind + QStringLiteral(" · ") + heading + QStringLiteral("\r\n") +
        QStringLiteral("《玉匣记》断语：") + it->verdict + QStringLiteral("\r\n") +
        it->explanation + QStringLiteral("\r\n") + careLine(form.kind) + QStringLiteral("\r\n") +
        kForFun;
    return forecastPage(form.title, reading);
}

} // namespace

void registerForecastPages(ContentService &service)
{
    for (const ForecastForm &form : forecastForms())
        service.addRoute(form.path, [&form](const ServiceRequest &req) { return answer(form, req); });
}

} // namespace jm

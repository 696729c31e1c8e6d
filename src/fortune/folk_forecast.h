#pragma once

#include <QList>
#include <QString>

namespace jm {

// The four body-sign forecasts of page 民, each a form posted to the forecast service.
struct ForecastForm {
    QString kind;         // 耳鸣, 眼跳, 心惊, 面热
    QString title;        // 耳鸣预测 …
    QString path;         // below ForecastServiceBase: "/yuce/emyc.asp" …
    QString bodyTemplate; // "act=ok&fx=耳朵&stime=时间" …
    QString sideWord;     // the word of the template that the side replaces ("耳朵", "眼睛"), or empty
};
const QList<ForecastForm> &forecastForms();
// The form of a kind (耳鸣 …), or nullptr.
const ForecastForm *forecastForm(const QString &kind);

// The eleven two-hour periods of the time boxes; period n (1 … 11) is item n - 1.
QStringList forecastPeriods();

// The form body: the side word replaced by the percent-encoded GBK side (左 → %D7%F3, 右 → %D3%D2)
// and "时间" by the period number.
QString forecastBody(const ForecastForm &form, const QString &side, int period);

// The piece of a forecast reply the program shows: after "预测结果如下", after "<font color=blue>",
// before "</font>".
QString forecastResult(const QString &reply);

// The lucky-code pages of the site, below SiteBase: "/Y20120128/srmm/9-10.htm",
// "/Y20120128/xzmm/处女座.htm", "/Y20120128/sxmm/鼠.htm".
QString birthdayCodePath(const QString &monthText, const QString &dayText);
QString starSignCodePath(const QString &starSign);
QString zodiacCodePath(const QString &zodiac);

} // namespace jm

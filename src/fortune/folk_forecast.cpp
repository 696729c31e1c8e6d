#include "fortune/folk_forecast.h"

#include "core/text.h"

namespace jm {

const QList<ForecastForm> &forecastForms()
{
    static const QList<ForecastForm> forms = {
        {QStringLiteral("耳鸣"), QStringLiteral("耳鸣预测"), QStringLiteral("/yuce/emyc.asp"),
         QStringLiteral("act=ok&fx=耳朵&stime=时间"), QStringLiteral("耳朵")},
        {QStringLiteral("眼跳"), QStringLiteral("眼跳预测"), QStringLiteral("/yuce/ytyc.asp"),
         QStringLiteral("act=ok&fx=眼睛&stime=时间"), QStringLiteral("眼睛")},
        {QStringLiteral("心惊"), QStringLiteral("心惊预测"), QStringLiteral("/yuce/xjyc.asp"),
         QStringLiteral("act=ok&stime=时间"), QString()},
        {QStringLiteral("面热"), QStringLiteral("面热预测"), QStringLiteral("/yuce/myyc.asp"),
         QStringLiteral("act=ok&stime=时间"), QString()},
    };
    return forms;
}

const ForecastForm *forecastForm(const QString &kind)
{
    for (const ForecastForm &form : forecastForms())
        if (form.kind == kind)
            return &form;
    return nullptr;
}

QStringList forecastPeriods()
{
    return {QStringLiteral("01-03[丑时]"), QStringLiteral("03-05[寅时]"),
            QStringLiteral("05-07[卯时]"), QStringLiteral("07-09[辰时]"),
            QStringLiteral("09-11[巳时]"), QStringLiteral("11-13[午时]"),
            QStringLiteral("13-15[未时]"), QStringLiteral("15-17[申时]"),
            QStringLiteral("17-19[酉时]"), QStringLiteral("19-21[戌时]"),
            QStringLiteral("21-23[亥时]")};
}

QString forecastBody(const ForecastForm &form, const QString &side, int period)
{
    QString body = form.bodyTemplate;
    if (!form.sideWord.isEmpty())
        body.replace(form.sideWord, UrlEncode(side));
    return body.replace(QStringLiteral("时间"), QString::number(period));
}

QString forecastResult(const QString &reply)
{
    return TextBefore(TextAfter(TextAfter(reply, QStringLiteral("预测结果如下")),
                                QStringLiteral("<font color=blue>")),
                      QStringLiteral("</font>"));
}

QString birthdayCodePath(const QString &monthText, const QString &dayText)
{
    return QStringLiteral("/Y20120128/srmm/") + monthText + QLatin1Char('-') + dayText +
           QStringLiteral(".htm");
}

QString starSignCodePath(const QString &starSign)
{
    return QStringLiteral("/Y20120128/xzmm/") + starSign + QStringLiteral(".htm");
}

QString zodiacCodePath(const QString &zodiac)
{
    return QStringLiteral("/Y20120128/sxmm/") + zodiac + QStringLiteral(".htm");
}

} // namespace jm

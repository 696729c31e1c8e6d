#include "fortune/local_tables.h"

#include "core/resources.h"
#include "core/text.h"

namespace jm {

namespace {

// The data files are kept with LF line ends; the program's texts use CR LF.
QString withCrLf(const QString &resource)
{
    QString text = readResourceText(resource);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

} // namespace

const QString &BloodTypeTable()
{
    static const QString table = withCrLf(QStringLiteral(":/fortune/blood_types.txt"));
    return table;
}

QString bloodTypeKey(const QString &man, const QString &woman)
{
    return QStringLiteral("「男生」血型为「") + man + QStringLiteral("」,「女生」血型为「") + woman +
           QStringLiteral("」");
}

QString bloodTypePairing(const QString &man, const QString &woman)
{
    const QString key = bloodTypeKey(man, woman);
    // The closing "」" of the key keeps "A" from finding the entry of "AB".
    if (!BloodTypeTable().contains(key))
        return key + QStringLiteral("\r\n");
    return key + QStringLiteral("\r\n") +
           TextBefore(TextAfter(BloodTypeTable(), key), QStringLiteral("#"));
}

const QString &FestivalList()
{
    static const QString list = [] {
        // The file ends with its last separator line (one space) and a final LF.
        QString text = withCrLf(QStringLiteral(":/fortune/festivals.txt"));
        if (text.endsWith(QStringLiteral("\r\n")))
            text.chop(2);
        return text;
    }();
    return list;
}

QString festivalPageHtml()
{
    return QString(FestivalList()).replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
}

} // namespace jm

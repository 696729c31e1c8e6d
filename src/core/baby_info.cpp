#include "core/baby_info.h"

#include "core/settings.h"

namespace jm {

BabyInfo BabyInfo::startDefaults(QDate today)
{
    BabyInfo b;
    b.yearIndex = today.year() - kFirstYear;
    b.monthIndex = today.month() - 1;
    b.dayIndex = today.day() - 1;
    b.hourIndex = 0;
    return b;
}

QString BabyInfo::hourText() const
{
    return hourIndex == kUnknownHour ? QStringLiteral("未知") : QString::number(hourIndex);
}

QString BabyInfo::sexText() const
{
    return sex == 1 ? QStringLiteral("女") : QStringLiteral("男");
}

BabyInfo ReadBabyInfo(const BabyInfo &current)
{
    BabyInfo b = current;
    b.surname = ReadSetting(keys::surname, current.surname);
    b.sex = ReadIndex(keys::sex, current.sex);
    b.nameLength = ReadIndex(keys::nameLength, current.nameLength);
    b.yearIndex = ReadIndex(keys::year, current.yearIndex);
    b.monthIndex = ReadIndex(keys::month, current.monthIndex);
    b.dayIndex = ReadIndex(keys::day, current.dayIndex);
    b.hourIndex = ReadIndex(keys::hour, current.hourIndex);
    return b;
}

void WriteBabyInfo(const BabyInfo &info)
{
    WriteSettings({{keys::surname, info.surname},
                   {keys::sex, QString::number(info.sex)},
                   {keys::nameLength, QString::number(info.nameLength)},
                   {keys::year, QString::number(info.yearIndex)},
                   {keys::month, QString::number(info.monthIndex)},
                   {keys::day, QString::number(info.dayIndex)},
                   {keys::hour, QString::number(info.hourIndex)}});
}

} // namespace jm

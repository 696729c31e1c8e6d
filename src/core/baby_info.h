#pragma once

#include <QDate>
#include <QString>

namespace jm {

// The baby's data as the birth controls hold it: the surname text and combo indexes.
struct BabyInfo {
    static constexpr int kFirstYear = 1970;
    static constexpr int kLastYear = 2030;
    static constexpr int kUnknownHour = 24;

    QString surname;
    int sex = 0;        // 0 男, 1 女
    int nameLength = 0; // 0 二字, 1 三字, 2 四字: the given name has nameLength + 1 characters
    int yearIndex = 0;  // year − 1970
    int monthIndex = 0; // month − 1
    int dayIndex = 0;   // day − 1
    int hourIndex = 0;  // hour, or 24 for 未知

    // What a first start shows: today's date, hour 0, the first sex and length, no surname.
    static BabyInfo startDefaults(QDate today = QDate::currentDate());

    // The texts the combo boxes show ("2008", "9", "10", "15" or "未知").
    QString yearText() const { return QString::number(kFirstYear + yearIndex); }
    QString monthText() const { return QString::number(monthIndex + 1); }
    QString dayText() const { return QString::number(dayIndex + 1); }
    QString hourText() const;
    QString sexText() const;
    int givenNameLength() const { return nameLength + 1; }

    bool operator==(const BabyInfo &) const = default;
};

// Setting keys of the baby information, shared by every window that holds these controls.
namespace keys {
inline const QString surname = QStringLiteral("编辑框1.内容");
inline const QString sex = QStringLiteral("男女组合框.现行选中项");
inline const QString nameLength = QStringLiteral("个数组合框.现行选中项");
inline const QString year = QStringLiteral("组合框_年");
inline const QString month = QStringLiteral("组合框_月");
inline const QString day = QStringLiteral("组合框_日");
inline const QString hour = QStringLiteral("组合框_时");
} // namespace keys

// Reads the stored baby information; every field missing from the settings keeps its value in
// current. A stored index that is not a number reads as 0.
BabyInfo ReadBabyInfo(const BabyInfo &current);

// Writes the surname and the six indexes.
void WriteBabyInfo(const BabyInfo &info);

} // namespace jm

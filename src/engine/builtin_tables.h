#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace jm {

// The built-in text tables of data/engine/, compiled in as resources (":/engine/<file>"). They are
// UTF-8 with LF line ends; the program reads them as text, not as files on disk.

// The body of the first section named name in the section text: the regular expression
// name + "_1\[(.*?)\]" + name + "_2" ('.' matching line breaks), first match, first group. Empty when
// there is no such section. Bodies are read once and kept.
QString ReadSection(const QString &name);

// Item n (from 1) of the comma-separated body of section "符号": 1 two spaces, 2 one space, 3 "/",
// 4 "\", 5 "邹", 6-11 the web pool section names, 12 the program's web address, 13 "name.htm".
// Empty when n is outside the list.
QString SymbolItem(int n);

// The built-in naming configuration: five fields separated by "/".
struct NamingConfig {
    QString statusWord;              // "继续"
    QString count;                   // "4" (not used)
    QList<int> auspiciousNumbers;    // the 31 grid numbers allowed by the high-score search
    QString auspiciousText;          // "1,3,5,…,81," as written
    QStringList malePool;            // 356 characters
    QStringList femalePool;          // 602 characters
    QStringList weights;             // "|", "1", "2", "3", "5", "格"
};
const NamingConfig &BuiltInNamingConfig();

// The luck of a grid number 1 … 81 from the luck table ("大吉", "吉", "半吉", "凶", "大凶"); empty
// for any other number.
QString NumberLuck(int n);

} // namespace jm

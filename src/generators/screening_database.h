#pragma once

#include <QList>
#include <QString>

namespace jm {

// The screening database "超吉筛选.mdb" in the data folder: an SQLite file with the tables N81 (the
// 81 numbers: num, yy, jx, as, content) and SC (the 125 three-talents triples: title, yy, jx,
// content, jcy, cgy, rjgx, xg, jx1, jx2, jx3), written from the engine's tables.

QString ScreeningDatabasePath();

struct N81Row {
    QString num;     // "1" … "81"
    QString grade;   // jx: 大吉, 吉, 半吉, 凶, 大凶
    QString summary; // yy
    QString hint;    // as
    QString detail;  // content, with <BR> line breaks
};

struct SanCaiRow {
    QString title; // 金金火 …
    QString grade; // 吉, 平, 凶
};

struct ScreeningDatabase {
    bool ok = false;
    // When the file was damaged: where it was put aside (the file was then written anew).
    QString setAside;
    // Why the database could not be had (ok == false).
    QString error;
    QList<N81Row> numbers;
    QList<SanCaiRow> triples;
};

// Makes sure the database exists and is sound (a missing file is written; a damaged one is renamed
// to "超吉筛选.mdb.damaged" (numbered when that exists) and written anew), then reads both tables
// in their stored order.
ScreeningDatabase OpenScreeningDatabase();

// The message for a database that was put aside.
QString ScreeningDatabaseRecreatedText(const QString &setAside);

} // namespace jm

#include "generators/screening_database.h"

#include "core/file_io.h"

#include "core/paths.h"
#include "engine/builtin_tables.h"
#include "engine/numerology.h"
#include "generators/screening.h"

#include <QAtomicInteger>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cstdio>

namespace jm {

QString ScreeningDatabasePath()
{
    return DataDir() + QStringLiteral("超吉筛选.mdb");
}

QString ScreeningDatabaseRecreatedText(const QString &setAside)
{
    return QStringLiteral("筛选数据库已损坏，原文件已改名为“") + setAside +
           QStringLiteral("”保存，程序已重新建立了数据库。");
}

namespace {

// One connection per use, closed and removed when the object goes.
class Connection {
public:
    explicit Connection(const QString &path)
    {
        static QAtomicInteger<int> counter;
        name_ = QStringLiteral("jm-screening-%1").arg(counter.fetchAndAddRelaxed(1));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        open_ = db.open();
    }
    ~Connection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }
    bool isOpen() const { return open_; }
    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }

private:
    QString name_;
    bool open_ = false;
};

bool exec(QSqlQuery &q, const QString &sql)
{
    return q.exec(sql);
}

// Writes a fresh database to path (which must not exist).
bool writeDatabase(const QString &path, QString *error)
{
    Connection c(path);
    if (!c.isOpen()) {
        *error = c.db().lastError().text();
        return false;
    }
    QSqlDatabase db = c.db();
    QSqlQuery q(db);
    const bool created =
        exec(q, QStringLiteral("CREATE TABLE N81 (num TEXT, yy TEXT, jx TEXT, \"as\" TEXT, "
                               "content TEXT)")) &&
        exec(q, QStringLiteral("CREATE TABLE SC (title TEXT, yy TEXT, jx TEXT, content TEXT, "
                               "jcy TEXT, cgy TEXT, rjgx TEXT, xg TEXT, jx1 TEXT, jx2 TEXT, "
                               "jx3 TEXT)"));
    if (!created || !db.transaction()) {
        *error = q.lastError().text();
        return false;
    }
    QSqlQuery n81(db);
    n81.prepare(
        QStringLiteral("INSERT INTO N81 (num, yy, jx, \"as\", content) VALUES (?, ?, ?, ?, ?)"));
    for (int n = 1; n <= 81; ++n) {
        const NumberRecordData r = NumberRecord(n);
        n81.addBindValue(QString::number(n));
        n81.addBindValue(r.summary);
        // The grade of the luck table, the one the score and the lists use.
        n81.addBindValue(NumberLuck(n));
        n81.addBindValue(r.category);
        n81.addBindValue(r.detail);
        if (!n81.exec()) {
            *error = n81.lastError().text();
            db.rollback();
            return false;
        }
    }
    QSqlQuery sc(db);
    sc.prepare(QStringLiteral("INSERT INTO SC (title, yy, jx, content, jcy, cgy, rjgx, xg, jx1, "
                              "jx2, jx3) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const QString &triple : ScreeningSanCaiOrder()) {
        const SanCaiLuck lucks = SanCaiLucks(triple);
        const SanCaiTexts texts = SanCaiText(triple);
        for (const QVariant &v :
             {QVariant(triple), QVariant(texts.verdict), QVariant(luckText(lucks.sanCai)),
              QVariant(texts.details), QVariant(texts.base), QVariant(texts.success),
              QVariant(QString()), QVariant(QString()), QVariant(luckText(lucks.sanCai)),
              QVariant(luckText(lucks.base)), QVariant(luckText(lucks.success))})
            sc.addBindValue(v);
        if (!sc.exec()) {
            *error = sc.lastError().text();
            db.rollback();
            return false;
        }
    }
    if (!db.commit()) {
        *error = db.lastError().text();
        return false;
    }
    return true;
}

// Reads both tables; false when the file is not a sound screening database.
bool readDatabase(const QString &path, ScreeningDatabase *out)
{
    Connection c(path);
    if (!c.isOpen())
        return false;
    QSqlQuery q(c.db());
    QList<N81Row> numbers;
    if (!q.exec(QStringLiteral("SELECT num, jx, yy, \"as\", content FROM N81 ORDER BY rowid")))
        return false;
    while (q.next())
        numbers.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                        q.value(3).toString(), q.value(4).toString()});
    QList<SanCaiRow> triples;
    if (!q.exec(QStringLiteral("SELECT title, jx FROM SC ORDER BY rowid")))
        return false;
    while (q.next())
        triples.append({q.value(0).toString(), q.value(1).toString()});
    // A sound file has the 81 numbers in order and the 125 triples, each once.
    if (numbers.size() != 81 || triples.size() != 125)
        return false;
    for (int i = 0; i < 81; ++i)
        if (numbers.at(i).num != QString::number(i + 1))
            return false;
    QStringList titles;
    for (const SanCaiRow &t : triples)
        titles << t.title;
    QStringList sorted = titles, expected = ScreeningSanCaiOrder();
    sorted.sort();
    expected.sort();
    if (sorted != expected)
        return false;
    out->numbers = numbers;
    out->triples = triples;
    return true;
}

// Writes the database next to path and moves it into place, so that no half-written file is left.
bool createDatabase(const QString &path, QString *error)
{
    const QString temp = path + QStringLiteral(".new");
    QFile::remove(temp);
    if (!writeDatabase(temp, error)) {
        QFile::remove(temp);
        return false;
    }
    QFile::setPermissions(temp, QFile::ReadOwner | QFile::WriteOwner);
    // rename() replaces whatever stands at the name; it never writes through a link there.
    if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0) {
        *error = QStringLiteral("无法写入") + path;
        QFile::remove(temp);
        return false;
    }
    return true;
}

} // namespace

ScreeningDatabase OpenScreeningDatabase()
{
    ScreeningDatabase result;
    const QString path = ScreeningDatabasePath();
    // A link at the name is never followed: it is put aside like a damaged file.
    if (nameExists(path)) {
        if (!isLink(path) && QFileInfo(path).isFile() && readDatabase(path, &result)) {
            result.ok = true;
            return result;
        }
        const QString aside = setDamagedFileAside(path);
        if (aside.isEmpty()) {
            result.error = QStringLiteral("筛选数据库已损坏，且无法改名：") + path;
            return result;
        }
        result.setAside = aside;
    }
    QString error;
    if (!createDatabase(path, &error) || !readDatabase(path, &result)) {
        result.error = QStringLiteral("无法建立筛选数据库：") + (error.isEmpty() ? path : error);
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace jm

#include "poetry/favourites.h"

#include "core/file_io.h"
#include "core/paths.h"
#include "core/text.h"
#include "core/text_encoding.h"
#include "generate/classic.h"
#include "generate/result_list.h"

#include <QDateTime>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace jm {

QString FavouritesFilePath()
{
    return WorkDir() + QStringLiteral("shicizixuan.mdb");
}

std::pair<QString, QString> GivenCharacters(const QString &fullName)
{
    if (fullName.size() < 2)
        return {QString(), fullName};
    return {fullName.mid(fullName.size() - 2, 1), fullName.right(1)};
}

QString FavouriteExcerpt(const QString &poemText, const QString &c1, const QString &c2)
{
    QString line1;
    QString line2;
    for (const QString &line : poemText.split(QStringLiteral("\r\n"))) {
        if (line1.isEmpty() && !c1.isEmpty() && line.contains(c1))
            line1 = line;
        if (line2.isEmpty() && !c2.isEmpty() && line.contains(c2))
            line2 = line;
    }
    return line1 != line2 ? line1 + QLatin1Char(' ') + line2 : line1;
}

QString FavouriteSourcePage(const QString &name, const QString &source, const QString &fullText)
{
    const auto [c1, c2] = GivenCharacters(name);
    QString text = fullText;
    while (text.startsWith(QLatin1Char(' ')))
        text.remove(0, 1);
    // Escape first, then mark: the characters are plain Chinese and survive escaping unchanged.
    text = htmlEscape(text);
    const auto mark = [](const QString &c) {
        return QStringLiteral("<font color=red ><b>") + c + QStringLiteral("</b></font>");
    };
    // Mark both characters in one pass, so that a mark never lands inside another one's markup.
    QString marked;
    for (QChar ch : text) {
        const QString s(ch);
        marked += (!c1.isEmpty() && s == c1) || (!c2.isEmpty() && s == c2) ? mark(s) : s;
    }
    marked.replace(QStringLiteral("\r\n"), QStringLiteral("<br><br>"));
    QString page = QStringLiteral(
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"
        "<title>名字的诗词来源</title></head>"
        "<body leftmargin=50 topmargin=50 rightmargin=50 bottommargin=50 "
        "style=\"margin:50px\"><font color=#FF9900><b>[名字]的诗词来源</b></font><br><br><br>"
        "<b>诗词标题</b><br><p>诗词内容</p></body></html>");
    page.replace(QStringLiteral("名字"), htmlEscape(name));
    page.replace(QStringLiteral("诗词标题"), htmlEscape(source));
    page.replace(QStringLiteral("诗词内容"), marked);
    page.replace(QStringLiteral("<p><br><br>"), QStringLiteral("<p>"));
    return page;
}

QStringList FavouriteListHeaders()
{
    return {QStringLiteral("编号"),     QStringLiteral("名字"), QStringLiteral("评分"),
            QStringLiteral("来源诗词"), QStringLiteral("摘录"), QStringLiteral("全文"),
            QStringLiteral("id")};
}

QList<QStringList> FavouriteListRows(const QList<FavouriteRecord> &examples,
                                     const QList<FavouriteRecord> &own)
{
    QList<QStringList> rows;
    const auto row = [](const QString &number, const FavouriteRecord &r) {
        // The score as the name's report gives it (older favourites kept it cut to a whole number).
        QString score = r.score;
        if (!r.surname.isEmpty() && r.name.size() > r.surname.size() && r.name.startsWith(r.surname)) {
            const QString computed = MakeNameCandidate(r.surname, r.name.mid(r.surname.size())).score;
            if (!computed.isEmpty())
                score = computed;
        }
        return QStringList{number,    r.name, score, r.source, r.excerpt, QStringLiteral("▽双击查看"),
                           QString::number(r.id)};
    };
    int i = 0;
    for (const FavouriteRecord &r : examples)
        rows << row(QStringLiteral("演示 %1").arg(++i), r);
    if (!examples.isEmpty())
        rows << QStringList(7, QString());
    int j = 0;
    for (const FavouriteRecord &r : own)
        rows << row(QStringLiteral("自选 %1").arg(++j), r);
    return rows;
}

QString FavouritesExportText(const QList<QStringList> &rows, bool withDetails)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    if (withDetails)
        text = QStringLiteral("名字/评分/来源诗词格/摘录") + crlf;
    for (const QStringList &row : rows) {
        if (withDetails)
            text += PadGbk(row.value(1), 10) + PadGbk(row.value(2), 5) + row.value(3) +
                    QStringLiteral("  ") + row.value(4) + crlf;
        else
            text += row.value(1) + crlf;
    }
    return text;
}

QString NameLogFilePath(const QString &surname, int sex)
{
    if (!IsValidSurname(surname))
        return {};
    return WorkDir() + surname + QStringLiteral("_") +
           (sex == 1 ? QStringLiteral("女") : QStringLiteral("男")) +
           QStringLiteral("_真_Name.txt");
}

static std::optional<QString> readLog(const QString &path)
{
    ReadResult result = ReadResult::Failed;
    const QByteArray bytes = readRegularFile(path, 8 * 1024 * 1024, &result);
    if (result == ReadResult::Missing)
        return QString();
    if (result != ReadResult::Read)
        return std::nullopt;
    return decodeText(bytes);
}

static bool writeLog(const QString &path, const QString &text)
{
    return writeFileAtomically(path, encodeText(text, ExportEncoding()));
}

bool AppendToNameLog(const QString &path, const QString &name)
{
    if (path.isEmpty() || name.isEmpty())
        return false;
    const std::optional<QString> text = readLog(path);
    if (!text)
        return false;
    if (text->contains(name))
        return true;
    return writeLog(path, *text + name + QStringLiteral("\r\n"));
}

bool RemoveFromNameLog(const QString &path, const QString &name)
{
    if (path.isEmpty() || name.isEmpty())
        return false;
    const std::optional<QString> text = readLog(path);
    if (!text)
        return false;
    if (!text->contains(name))
        return true;
    return writeLog(path, QString(*text).remove(name + QStringLiteral("\r\n")));
}

// ---------------------------------------------------------------------------------------------
// The store

namespace {

const char *kCreateTable =
    "CREATE TABLE IF NOT EXISTS zxlist (id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "自选_姓氏 TEXT, 自选_生日 TEXT, 自选_名字 TEXT, 自选_评分 TEXT, 自选_来源诗词 TEXT, "
    "自选_摘录 TEXT, 自选_全文 TEXT, aaaaa TEXT, bbbbb INTEGER, ccccc TEXT, ddddd TEXT, eeeee "
    "TEXT)";
const char *kCreateIndexName = "CREATE INDEX IF NOT EXISTS zxlist_name ON zxlist (自选_名字)";
const char *kCreateIndexSurname = "CREATE INDEX IF NOT EXISTS zxlist_surname ON zxlist (自选_姓氏)";

FavouriteRecord recordOf(const QSqlQuery &q)
{
    FavouriteRecord r;
    r.id = q.value(0).toLongLong();
    r.surname = q.value(1).toString();
    r.name = q.value(2).toString();
    r.score = q.value(3).toString();
    r.source = q.value(4).toString();
    r.excerpt = q.value(5).toString();
    r.fullText = q.value(6).toString();
    r.example = q.value(7).toString() == QLatin1String("1");
    return r;
}

} // namespace

FavouritesStore::FavouritesStore()
    : file_(QStringLiteral("favourites"), [] {
          StoreFile::Schema schema;
          schema.create = {QString::fromUtf8(kCreateTable), QString::fromUtf8(kCreateIndexName),
                           QString::fromUtf8(kCreateIndexSurname)};
          schema.probes = {QStringLiteral(
              "SELECT id, 自选_姓氏, 自选_名字, 自选_评分, 自选_来源诗词, 自选_摘录, "
              "自选_全文, aaaaa FROM zxlist LIMIT 1")};
          return schema;
      }())
{
}

QList<FavouriteRecord> FavouritesStore::select(const QString &where,
                                               const QVariantList &values) const
{
    QList<FavouriteRecord> out;
    if (!isOpen())
        return out;
    QSqlQuery q(file_.db());
    q.setForwardOnly(true);
    q.prepare(
        QStringLiteral("SELECT id, 自选_姓氏, 自选_名字, 自选_评分, 自选_来源诗词, 自选_摘录, "
                       "自选_全文, aaaaa FROM zxlist WHERE ") +
        where + QStringLiteral(" ORDER BY id"));
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        lastError_ = StoreErrorText(q.lastError());
        return out;
    }
    while (q.next())
        out << recordOf(q);
    return out;
}

QList<FavouriteRecord> FavouritesStore::all() const
{
    return select(QStringLiteral("1 = 1"), {});
}

QList<FavouriteRecord> FavouritesStore::examples() const
{
    return select(QStringLiteral("aaaaa = '1'"), {});
}

QList<FavouriteRecord> FavouritesStore::ofSurname(const QString &surname) const
{
    return select(QStringLiteral("自选_姓氏 = ? AND aaaaa IS NULL"), {surname});
}

std::optional<FavouriteRecord> FavouritesStore::byId(qint64 id) const
{
    const QList<FavouriteRecord> r = select(QStringLiteral("id = ?"), {id});
    return r.isEmpty() ? std::nullopt : std::optional(r.first());
}

std::optional<FavouriteRecord> FavouritesStore::byName(const QString &name) const
{
    const QList<FavouriteRecord> r = select(QStringLiteral("自选_名字 = ?"), {name});
    return r.isEmpty() ? std::nullopt : std::optional(r.first());
}

FavouritesStore::AddResult FavouritesStore::add(const FavouriteRecord &record)
{
    if (!isOpen() || record.name.isEmpty())
        return AddResult::Failed;
    QSqlDatabase db = file_.db();
    QSqlQuery q(db);
    // The check and the insert in one transaction: two windows cannot both add the same name.
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        lastError_ = StoreErrorText(q.lastError());
        return AddResult::Failed;
    }
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM zxlist WHERE 自选_名字 = ?"));
    q.addBindValue(record.name);
    if (!q.exec() || !q.next()) {
        lastError_ = StoreErrorText(q.lastError());
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return AddResult::Failed;
    }
    if (q.value(0).toLongLong() > 0) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return AddResult::Exists;
    }
    q.prepare(QStringLiteral(
        "INSERT INTO zxlist (自选_姓氏, 自选_名字, 自选_评分, 自选_来源诗词, 自选_摘录, "
        "自选_全文, aaaaa) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(record.surname);
    q.addBindValue(record.name);
    q.addBindValue(record.score);
    q.addBindValue(record.source);
    q.addBindValue(record.excerpt);
    q.addBindValue(record.fullText);
    q.addBindValue(record.example ? QVariant(QStringLiteral("1")) : QVariant());
    if (!q.exec()) {
        lastError_ = StoreErrorText(q.lastError());
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return AddResult::Failed;
    }
    if (!QSqlQuery(db).exec(QStringLiteral("COMMIT"))) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return AddResult::Failed;
    }
    return AddResult::Added;
}

bool FavouritesStore::remove(qint64 id)
{
    if (!isOpen())
        return false;
    QSqlQuery q(file_.db());
    q.prepare(QStringLiteral("DELETE FROM zxlist WHERE id = ?"));
    q.addBindValue(id);
    if (!q.exec()) {
        lastError_ = StoreErrorText(q.lastError());
        return false;
    }
    return true;
}

bool FavouritesStore::clear()
{
    if (!isOpen())
        return false;
    QSqlQuery q(file_.db());
    if (!q.exec(QStringLiteral("DELETE FROM zxlist"))) {
        lastError_ = StoreErrorText(q.lastError());
        return false;
    }
    return true;
}

QString FavouritesStoreMessage(FavouritesStore::OpenResult result, const QString &keptAside)
{
    switch (result) {
    case FavouritesStore::OpenResult::Opened:
        return {};
    case FavouritesStore::OpenResult::Replaced:
        return QStringLiteral("收藏列表文件已损坏，原文件已另存为 %1，现已新建一个空的收藏列表。")
            .arg(keptAside);
    case FavouritesStore::OpenResult::Busy:
        return QStringLiteral("收藏列表文件正被其他程序占用，暂时无法读写，请稍后再试。");
    case FavouritesStore::OpenResult::NotAFile:
        return QStringLiteral("收藏列表文件的位置上是一个链接或文件夹（%1），程序不会经它读写；"
                              "收藏的名字这次不能保存，请把它移走后再试。")
            .arg(FavouritesFilePath());
    case FavouritesStore::OpenResult::Failed:
        return QStringLiteral("无法打开收藏列表文件，收藏的名字这次不能保存。");
    }
    return {};
}

} // namespace jm

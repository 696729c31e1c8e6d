#pragma once

#include "generate/store_file.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace jm {

// A favourite of poetry naming (a row of zxlist).
struct FavouriteRecord {
    qint64 id = 0;
    QString surname;  // 自选_姓氏
    QString name;     // 自选_名字, the full name
    QString score;    // 自选_评分, as the list showed it when the name was kept
    QString source;   // 自选_来源诗词, poet + "《" + title + "》"
    QString excerpt;  // 自选_摘录, the verse line(s) holding the two characters
    QString fullText; // 自选_全文, the cleaned poem, verse lines separated by CR LF
    bool example = false; // aaaaa = '1'
};

// The favourites file in the work folder.
QString FavouritesFilePath();

// The two characters of the given name: the last two characters of the full name.
std::pair<QString, QString> GivenCharacters(const QString &fullName);

// The excerpt of a favourite: the first line of text holding c1 and the first holding c2, joined
// by a space when they differ.
QString FavouriteExcerpt(const QString &poemText, const QString &c1, const QString &c2);

// The page that shows where a name comes from: the name as title and heading, the poem's title,
// and the poem with every c1 and c2 in red bold, verse lines separated by two line breaks.
QString FavouriteSourcePage(const QString &name, const QString &source, const QString &fullText);

// The rows of the favourites list: the example rows ("演示 1" …), an empty separator row when
// there were any, then the surname's own favourites ("自选 1" …). Columns: 编号, 名字, 评分,
// 来源诗词, 摘录, 全文, id.
QList<QStringList> FavouriteListRows(const QList<FavouriteRecord> &examples,
                                     const QList<FavouriteRecord> &own);
QStringList FavouriteListHeaders();

// The export of the favourites list: with details a header line, then per row the name padded to
// 10 GBK bytes, the score to 5, the source, two spaces and the excerpt; without, one name a line.
QString FavouritesExportText(const QList<QStringList> &rows, bool withDetails);

// The name log of a surname and sex: surname + "_" + sex + "_真_Name.txt" in the work folder
// (empty when the surname cannot stand in a file name). It is read in either encoding and written
// in the export encoding.
QString NameLogFilePath(const QString &surname, int sex);
// Appends name + CR LF unless the file holds the name already.
bool AppendToNameLog(const QString &path, const QString &name);
// Deletes every name + CR LF from the file.
bool RemoveFromNameLog(const QString &path, const QString &name);

// The favourites file: an SQLite database with the table zxlist. All statements use bound values.
class FavouritesStore {
public:
    using OpenResult = StoreOpenResult;
    enum class AddResult { Added, Exists, Failed };

    FavouritesStore();
    FavouritesStore(const FavouritesStore &) = delete;
    FavouritesStore &operator=(const FavouritesStore &) = delete;

    OpenResult open(const QString &path) { return file_.open(path); }
    bool isOpen() const { return file_.isOpen(); }
    void close() { file_.close(); }
    QString keptAside() const { return file_.keptAside(); }
    QString lastError() const { return lastError_; }

    // Every row, examples included, in the order they were added.
    QList<FavouriteRecord> all() const;
    QList<FavouriteRecord> examples() const;
    QList<FavouriteRecord> ofSurname(const QString &surname) const;
    std::optional<FavouriteRecord> byId(qint64 id) const;
    std::optional<FavouriteRecord> byName(const QString &name) const;
    // Adds the record unless a favourite of the same full name exists (of any surname).
    AddResult add(const FavouriteRecord &record);
    bool remove(qint64 id);
    // Removes every row, of every surname, examples included.
    bool clear();

private:
    QList<FavouriteRecord> select(const QString &where, const QVariantList &values) const;

    StoreFile file_;
    mutable QString lastError_;
};

// The message for a file that could not be used as it was (empty for Opened).
QString FavouritesStoreMessage(FavouritesStore::OpenResult result, const QString &keptAside);

} // namespace jm

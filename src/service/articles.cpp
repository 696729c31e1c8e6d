#include "service/articles.h"

#include "core/resources.h"

#include <QDir>

namespace jm {

namespace {

struct CategoryName {
    const char16_t *name;
    const char *folder;
};

// Several categories share the folder "page4"; their file names carry the category, so they never
// meet.
constexpr CategoryName kCategories[] = {
    {u"育儿知识天天读", "page1"}, {u"育儿知识月月读", "page4"}, {u"新生儿知识", "page7"},
    {u"新生儿护理", "page8"},     {u"母婴交流", "page9"},       {u"母乳喂养", "page10"},
    {u"人工喂养", "page11"},      {u"宝宝潜能开发", "page12"},  {u"宝宝玩具知识", "page5"},
    {u"育儿经验杂谈", "page6"},   {u"家庭教育知识一", "page4"}, {u"家庭教育知识二", "page4"},
    {u"家庭教育知识三", "page4"}, {u"家庭教育知识四", "page4"}, {u"家庭教育知识五", "page4"},
};

QList<ArticleCategory> loadCategories()
{
    QList<ArticleCategory> out;
    const QStringList files =
        QDir(QStringLiteral(":/service/articles")).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    for (int i = 0; i < int(std::size(kCategories)); ++i) {
        ArticleCategory c;
        c.name = QString::fromUtf16(kCategories[i].name);
        c.folder = QString::fromLatin1(kCategories[i].folder);
        // A category may be written in several files ("00-1.txt", "00-2.txt"), read in name order.
        QString text;
        const QString prefix = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        for (const QString &file : files) {
            if (file.startsWith(prefix) && (file.size() == prefix.size() + 4 || !file.at(2).isDigit()))
                text += readResourceText(QStringLiteral(":/service/articles/") + file) + QLatin1Char('\n');
        }
        c.articles = ParseArticles(text, i);
        out.append(c);
    }
    return out;
}

} // namespace

QList<ArticleEntry> ParseArticles(const QString &text, int category)
{
    QList<ArticleEntry> out;
    ArticleEntry current;
    QString paragraph;
    auto endParagraph = [&] {
        if (!paragraph.isEmpty() && !current.title.isEmpty())
            current.paragraphs << paragraph;
        paragraph.clear();
    };
    auto endArticle = [&] {
        endParagraph();
        if (!current.title.isEmpty() && !current.paragraphs.isEmpty()) {
            current.file = QStringLiteral("a%1_%2.htm").arg(category).arg(out.size() + 1);
            out.append(current);
        }
        current = ArticleEntry{};
    };
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (raw.startsWith(QLatin1String("## "))) {
            endArticle();
            // A "|" would cut the built-in list's line in two.
            current.title = line.mid(3).trimmed().remove(QLatin1Char('|'));
        } else if (line.isEmpty()) {
            endParagraph();
        } else {
            paragraph += line;
        }
    }
    endArticle();
    return out;
}

const QList<ArticleCategory> &ArticleCategories()
{
    static const QList<ArticleCategory> categories = loadCategories();
    return categories;
}

QStringList ArticleCategoryNames()
{
    QStringList names;
    for (const CategoryName &c : kCategories)
        names << QString::fromUtf16(c.name);
    return names;
}

QString ArticleListText(int category)
{
    const QList<ArticleCategory> &all = ArticleCategories();
    if (category < 0 || category >= all.size())
        return {};
    QStringList lines;
    for (const ArticleEntry &a : all[category].articles)
        lines << a.title + QLatin1Char('|') + a.file;
    return lines.join(QStringLiteral("\r\n"));
}

QString ArticleDoctorLine()
{
    return QStringLiteral("本文介绍的是一般育儿知识，不能代替医生的诊断；宝宝有任何不适，请及时就医。");
}

} // namespace jm

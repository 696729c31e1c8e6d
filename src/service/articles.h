#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace jm {

// One article of the parenting reader: its title, the page file that serves it below the
// category's folder of the site, and its paragraphs.
struct ArticleEntry {
    QString title;
    QString file;
    QStringList paragraphs;
};

// A category of the reader: its name, its folder of the site ("page4") and its articles.
struct ArticleCategory {
    QString name;
    QString folder;
    QList<ArticleEntry> articles;
};

// The fifteen categories in their fixed order, with the articles compiled into the program.
const QList<ArticleCategory> &ArticleCategories();

// The fifteen category names, without reading any article.
QStringList ArticleCategoryNames();

// The built-in list of a category: "title|file" lines joined by CR LF; empty for an unknown index.
QString ArticleListText(int category);

// Reads the articles of one category from its text ("## title", then paragraphs separated by empty
// lines). Anything that is not an article (text before the first title, an empty title, a title
// without a paragraph) is passed over; files are numbered "a<category>_<n>.htm" from 1.
QList<ArticleEntry> ParseArticles(const QString &text, int category);

// The line every article page ends with.
QString ArticleDoctorLine();

} // namespace jm

#include "service/pages.h"

#include "core/resources.h"
#include "core/text.h"
#include "poetry/corpus.h"

namespace jm {

namespace {

// Poet names are short; anything longer cannot name one.
constexpr qsizetype kMaxPoetName = 40;

} // namespace

void registerPoetryPages(ContentService &service)
{
    // The poem list of a poet: "poet: title /id" lines. An unknown poet gets an empty reply.
    service.addRoute(QStringLiteral("/stitlelist2.asp"), [](const ServiceRequest &request) {
        const QString poet = request.value(QStringLiteral("sname")).trimmed();
        if (poet.isEmpty() || poet.size() > kMaxPoetName)
            return ServiceReply::html(QString());
        return ServiceReply::html(PoemListReply(PoemCorpus::instance(), poet));
    });
    // The page of one poem.
    service.addRoute(QStringLiteral("/sword.asp"), [](const ServiceRequest &request) {
        bool ok = false;
        const int id = request.value(QStringLiteral("id")).trimmed().toInt(&ok);
        if (!ok || id <= 0)
            return ServiceReply::badRequest(QStringLiteral("诗词编号有误"));
        const std::optional<QString> page = PoemPageHtml(PoemCorpus::instance(), id);
        return page ? ServiceReply::html(*page) : ServiceReply::notFound();
    });
    // The tutorial of the poetry window's help tab.
    service.addRoute(QStringLiteral("/help3/"), [](const ServiceRequest &) {
        QString title;
        const QString body =
            tutorialHtml(readResourceText(QStringLiteral(":/service/poetry_help.txt")), &title);
        if (body.isEmpty())
            return ServiceReply::notFound();
        return ServiceReply::html(sitePage(title, body));
    }, true);
}

} // namespace jm

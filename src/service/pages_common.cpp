#include "service/pages.h"

#include "service/fortune_pages.h"

#include "core/text.h"

namespace jm {

QString sitePage(const QString &title, const QString &bodyHtml)
{
    // The program's colours and font, so that a page sits well inside its windows; every page fits
    // the narrowest browser the program shows (about 540 pixels): tables shrink and their cells
    // wrap, nothing asks for a horizontal scroll bar.
    static const QString style = QStringLiteral(
        "*{box-sizing:border-box}"
        "body{margin:0;background:#f6f3ee;color:#2b2b2b;font-family:'Noto Sans CJK SC','Noto Sans SC',"
        "'Microsoft YaHei',sans-serif;font-size:15px;line-height:1.7;overflow-wrap:anywhere}"
        ".bar{background:#2f5d62;color:#fff;padding:8px 20px;font-size:17px;letter-spacing:2px}"
        ".bar a{color:#fff;text-decoration:none}"
        ".main{max-width:920px;margin:14px auto;background:#fffdf8;padding:14px 24px;border-radius:6px;"
        "border:1px solid #e0d6c0}"
        "h1{font-size:21px;color:#2f5d62;margin:4px 0 12px}h2{font-size:17px;color:#2f5d62;"
        "border-left:4px solid #c9a25f;padding-left:8px;margin-top:20px}"
        "table{border-collapse:collapse;max-width:100%}td,th{border:1px solid #e2d9c8;padding:4px 8px}"
        "th{background:#f3ead8;font-weight:bold;color:#4a4436}a{color:#2f5d62}"
        ".muted{color:#8a8170;font-size:13px}img{max-width:100%;height:auto}"
        "form{margin:6px 0 10px;display:flex;flex-wrap:wrap;align-items:center;gap:6px}"
        "select,input,button{font:inherit;font-size:14px;color:#2b2b2b}"
        "select,input[type=text],input[type=number]{background:#fff;border:1px solid #cfc5ae;"
        "border-radius:3px;padding:2px 4px;min-height:26px}"
        "select:focus,input:focus{outline:none;border-color:#2f5d62}"
        "input[type=submit],button{background:#2f5d62;color:#fff;border:1px solid #2f5d62;"
        "border-radius:4px;padding:3px 14px;min-height:26px;font-weight:bold;cursor:pointer}"
        "input[type=submit]:hover,button:hover{background:#3a7175}"
        "@media (max-width:700px){body{font-size:14px}.bar{padding:6px 12px;font-size:15px}"
        ".main{margin:0;border:none;border-radius:0;padding:10px 12px}td,th{padding:3px 5px}}"
        "@media print{.bar{display:none}.main{border:none;margin:0}}");
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"zh-CN\"><head>"
                          "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"
                          "<title>%1</title><style>%2</style></head><body>"
                          "<div class=\"bar\">嘉名 · %1</div><div class=\"main\">%3</div></body></html>")
        .arg(htmlEscape(title), style, bodyHtml);
}

QString tutorialHtml(const QString &text, QString *title)
{
    QString html;
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1String("## ")))
            html += QStringLiteral("<h2>%1</h2>\n").arg(htmlEscape(line.mid(3)));
        else if (line.startsWith(QLatin1String("# ")))
            *title = line.mid(2);
        else
            html += QStringLiteral("<p>%1</p>\n").arg(htmlEscape(line));
    }
    if (!title->isEmpty())
        html.prepend(QStringLiteral("<h1>%1</h1>\n").arg(htmlEscape(*title)));
    return html;
}

void registerAllPages(ContentService &service)
{
    registerSitePages(service);
    registerDictionaryPages(service);
    registerSurnamePages(service);
    registerHistoryPages(service);
    registerCalendarPages(service);
    registerChartPages(service);
    registerPoetryPages(service);
    registerArticlePages(service);
    registerForecastPages(service);
    registerLuckyCodePages(service);
    registerAnalysisPages(service);
    registerReadingPages(service);
    registerEnglishNamePages(service);
}

} // namespace jm

#include "service/pages.h"

#include "core/text.h"

namespace jm {

QString sitePage(const QString &title, const QString &bodyHtml)
{
    static const QString style = QStringLiteral(
        "body{margin:0;background:#f6f3ee;color:#2b2b2b;font-family:'Noto Sans CJK SC','Noto Sans SC',"
        "'Microsoft YaHei',sans-serif;font-size:15px;line-height:1.7}"
        ".bar{background:#7a2e2e;color:#fff;padding:10px 24px;font-size:18px;letter-spacing:2px}"
        ".bar a{color:#fff;text-decoration:none}"
        ".main{max-width:920px;margin:18px auto;background:#fff;padding:18px 28px;border-radius:6px;"
        "box-shadow:0 1px 4px rgba(0,0,0,.08)}"
        "h1{font-size:22px;color:#7a2e2e;margin:6px 0 14px}h2{font-size:18px;color:#7a2e2e;"
        "border-left:4px solid #c9a25f;padding-left:8px;margin-top:22px}"
        "table{border-collapse:collapse}td,th{border:1px solid #e2d9c8;padding:4px 8px}"
        "th{background:#f3ead8}a{color:#8a3b12}.muted{color:#888;font-size:13px}"
        "@media print{.bar{display:none}.main{box-shadow:none;margin:0}}");
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"zh-CN\"><head>"
                          "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"
                          "<title>%1</title><style>%2</style></head><body>"
                          "<div class=\"bar\">嘉名 · %1</div><div class=\"main\">%3</div></body></html>")
        .arg(htmlEscape(title), style, bodyHtml);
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
}

} // namespace jm

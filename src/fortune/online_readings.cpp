#include "fortune/online_readings.h"

#include "core/text.h"

#include <QRegularExpression>

namespace jm {

namespace {

// A pattern whose letter case counts and whose '.' does not cross lines unless told.
QString removeAll(QString text, const QString &pattern, const QString &with = {},
                  bool dotAll = true)
{
    QRegularExpression::PatternOptions options;
    if (dotAll)
        options |= QRegularExpression::DotMatchesEverythingOption;
    return text.replace(QRegularExpression(pattern, options), with);
}

// The service's link to its shop (any host), which a reply may carry and we never show.
QString withoutProductLink(const QString &text)
{
    return removeAll(text, QStringLiteral("https?://[^\\s\"'<>]*/viewproducts\\.aspx\\?id=50"),
                     {}, false);
}

QString replaceCaseless(QString text, const QString &what, const QString &with)
{
    return text.replace(what, with, Qt::CaseInsensitive);
}

// Each word of the template replaced in turn, everywhere it stands, by its value.
QString fillTemplate(QString text, std::initializer_list<std::pair<QString, QString>> values)
{
    for (const auto &[word, value] : values)
        text.replace(word, value);
    return text;
}

const QString kBoyGirlNote = QStringLiteral(
    "\r\n\r\n测算数据来自《中国古代生男生女示意表》，仅供参考！怀孕月份以农历为准。遇润月，上半月以上个月份"
    "计算，下半月以下个月份计算。");

} // namespace

const QList<AnalysisService> &analysisServices()
{
    static const QList<AnalysisService> list = {
        {QStringLiteral("人物分析"), QStringLiteral("/XingMingCeShi.html"), true},
        {QStringLiteral("事业分析"), QStringLiteral("/AstroCarrer.html"), true},
        {QStringLiteral("爱情分析"), QStringLiteral("/AstroLove.html"), true},
        {QStringLiteral("今日运气"), QStringLiteral("/AstrologyFortuneToday.html"), false},
        {QStringLiteral("明日运气"), QStringLiteral("/AstrologyFortuneTomorrow.html"), false},
        {QStringLiteral("本周运气"), QStringLiteral("/AstrologyFortuneWeek.html"), false},
        {QStringLiteral("人生建议"), QStringLiteral("/AstroTips.html"), false},
    };
    return list;
}

const AnalysisService *findAnalysisService(const QString &caption)
{
    for (const AnalysisService &s : analysisServices()) {
        if (s.caption == caption)
            return &s;
    }
    return nullptr;
}

QString analysisBody(const QString &surname, const QString &given, const QString &sex,
                     const QString &year, const QString &month, const QString &day)
{
    return QStringLiteral("txtMFirstName=") + surname + QStringLiteral("&txtMLastName=") + given +
           QStringLiteral("&sex1=") + sex + QStringLiteral("&year1=") + year +
           QStringLiteral("&month1=") + month + QStringLiteral("&day1=") + day;
}

QString analysisCreditLine()
{
    return QStringLiteral("以上分析由嘉名起名的内容服务按姓名与生日推算提供---->");
}

QString scrapeAnalysisA(const QString &reply)
{
    QString s = RegexExtract(reply, QStringLiteral("(您用.*?测得.*?)说明下第五部分"));
    if (!s.isEmpty()) {
        s = removeAll(s, QStringLiteral("<img.*?>"));
        s = removeAll(s, QStringLiteral("<a.*?</a>"));
        s = removeAll(s, QStringLiteral("<div class=\"explain\">.*?</div>"), QStringLiteral("<br>"));
    }
    s = withoutProductLink(s);
    return s + analysisCreditLine();
}

QString scrapeAnalysisB(const QString &reply)
{
    QString s = RegexExtract(reply, QStringLiteral("说明下第一部分\\-{1,5}>(.*?)说明下第五部分"));
    s = removeAll(s, QStringLiteral("<img.*?>"));
    s = removeAll(s, QStringLiteral("<a.*?</a>"));
    s = withoutProductLink(s);
    s.replace(QStringLiteral("的结果为："), QStringLiteral("的结果为：<br>"));
    s += analysisCreditLine();
    return removeAll(s, QStringLiteral("<table.*?>"),
                     QStringLiteral(" <table width=\"100%\" border=\"0\" cellpadding=\"0\" "
                                    "cellspacing=\"0\" bgcolor=\"#FDFBF2\"\r\n"
                                    "                    style=\"border: 1px solid #DFD2A6; "
                                    "text-indent:3; line-height:150%\">"));
}

QString analysisResultHtml(const AnalysisService &service, const QString &reply)
{
    if (service.scrapeA)
        return QStringLiteral("<title>分析结果</title>") + scrapeAnalysisA(reply);
    return scrapeAnalysisB(reply);
}

QString resultPageText(const QString &html)
{
    QString text = html;
    text = removeAll(text, QStringLiteral("<!--.*?-->"));
    text = removeAll(text, QStringLiteral("(?i)<(style|title|script)[^>]*>.*?</\\1>"));
    text = removeAll(text, QStringLiteral("(?i)<br\\s*/?>|</p>|</h\\d>|</tr>|</div>"), QStringLiteral("\n"));
    text = removeAll(text, QStringLiteral("(?i)</td>"), QStringLiteral(" "));
    text = StripTags(text);
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
        .replace(QStringLiteral("&nbsp;"), QStringLiteral(" "))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    QStringList lines;
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("[\r\n]+")))) {
        const QString t = line.simplified();
        if (!t.isEmpty())
            lines << t;
    }
    return lines.join(QLatin1Char('\n'));
}

QString boneWeightBody(const QString &year, const QString &month, const QString &day,
                       const QString &hour)
{
    return fillTemplate(
        QStringLiteral("xing=%D0%D5&ming=%C3%FB&xingbie=%C4%D0&xuexing=A&nian=年&yue=月&ri=日&hh=时&mm=0"),
        {{QStringLiteral("年"), year}, {QStringLiteral("月"), month}, {QStringLiteral("日"), day},
         {QStringLiteral("时"), hour}});
}

QString boneWeightText(const QString &reply)
{
    static const QString crlf = QStringLiteral("\r\n");
    QString p = TextAfter(reply, QStringLiteral("您的骨重为"));
    p = TextBefore(p, QStringLiteral("</table>"));
    p = TextAfter(TextAfter(p, QStringLiteral("<span")), QStringLiteral(">"));
    QString weight = TextBefore(p, QStringLiteral("<"));
    weight.remove(crlf).remove(QLatin1Char(' '));
    p = TextAfter(TextAfter(p, QStringLiteral("<div")), QStringLiteral(">"));
    QString verse = TextBefore(p, QStringLiteral("</div>"));
    verse.remove(crlf).remove(QLatin1Char(' ')).remove(QStringLiteral("<br>"), Qt::CaseInsensitive);
    p = TextAfter(TextAfter(p, QStringLiteral("<font")), QStringLiteral(">"));
    QString explanation = TextBefore(p, QStringLiteral("<"));
    explanation.remove(QStringLiteral("&nbsp;")).remove(QLatin1Char(' ')).remove(crlf);
    return QStringLiteral("骨重：") + weight + QStringLiteral("两") + crlf + crlf +
           QStringLiteral("称骨歌：") + verse + crlf + crlf + QStringLiteral("命书解释：") +
           explanation + crlf;
}

QString mobileBody(const QString &number)
{
    return QStringLiteral("mobile=") + number;
}

QString mobileText(const QString &reply)
{
    if (!reply.contains(QStringLiteral("</html>")))
        return {};
    QString text = TextBefore(TextAfter(reply, QStringLiteral("号码吉凶分析：")),
                              QStringLiteral("</font>"));
    text = replaceCaseless(text, QStringLiteral("</p>"), QStringLiteral("\r\n"));
    text = replaceCaseless(text, QStringLiteral("<br>"), QStringLiteral("\r\n"));
    text.remove(QLatin1Char('\t'));
    text = StripTags(text);
    text.remove(QLatin1Char('\t'));
    text.remove(QLatin1Char(' ')).remove(QChar(0x3000));
    return text;
}

QString mobileCaption(const QString &number)
{
    return QStringLiteral("号码") + number + QStringLiteral("吉凶分析");
}

QString boyGirlBody(const QString &surname, const QString &given, const QString &age,
                    const QString &month)
{
    return fillTemplate(QStringLiteral("act=ok&cs=1&mqname=姓名&nn=年龄&yue=月份"),
                        {{QStringLiteral("姓"), surname}, {QStringLiteral("名"), given},
                         {QStringLiteral("年龄"), age}, {QStringLiteral("月份"), month}});
}

bool boyGirlSaysGirl(const QString &reply)
{
    return reply.contains(QStringLiteral("小公主"));
}

QString boyGirlText(const QString &reply)
{
    return (boyGirlSaysGirl(reply) ? QStringLiteral("恭喜,您的宝贝可能是位千金")
                                   : QStringLiteral("恭喜,您的宝贝可能是位公子")) +
           kBoyGirlNote;
}

} // namespace jm

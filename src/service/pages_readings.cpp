// The short readings: bone weight and boy-or-girl on the forecast service, the mobile number on
// the analysis service.
#include "service/fortune_pages.h"

#include "calendar/calendar.h"
#include "core/resources.h"
#include "core/text.h"
#include "engine/numerology.h"

#include <QHash>

namespace jm {

QString folkTraditionNote()
{
    return QStringLiteral("这是流传已久的民间说法，读来图个乐趣，仅供娱乐，请勿当真。");
}

namespace {

namespace cal = calendar;

struct BoneTables {
    QHash<QString, int> year; // 甲子 → 12
    int month[13] = {};
    int day[31] = {};
    QHash<QString, int> hour; // 子 → 16
    QHash<int, QPair<QString, QString>> verses; // 47 → verse, explanation
};

const BoneTables &boneTables()
{
    static const BoneTables tables = [] {
        BoneTables t;
        const QString text = readResourceText(QStringLiteral(":/service/bone_weight.txt"));
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList f = line.trimmed().split(QLatin1Char('|'));
            if (f.size() < 3)
                continue;
            const int n = f[2].toInt();
            if (f[0] == QStringLiteral("年"))
                t.year.insert(f[1], n);
            else if (f[0] == QStringLiteral("月") && f[1].toInt() >= 1 && f[1].toInt() <= 12)
                t.month[f[1].toInt()] = n;
            else if (f[0] == QStringLiteral("日") && f[1].toInt() >= 1 && f[1].toInt() <= 30)
                t.day[f[1].toInt()] = n;
            else if (f[0] == QStringLiteral("时"))
                t.hour.insert(f[1], n);
            else if (f[0] == QStringLiteral("歌") && f.size() >= 4)
                t.verses.insert(f[1].toInt(), {f[2], f[3]});
        }
        return t;
    }();
    return tables;
}

const QString kDigits = QStringLiteral("零一二三四五六七八九");

bool readInt(const ServiceRequest &r, const QString &key, int *value)
{
    const QString text = r.value(key).trimmed();
    if (text.isEmpty() || text.size() > 6)
        return false;
    bool ok = false;
    *value = text.toInt(&ok);
    return ok;
}

QString gbkPage(const QString &title, const QString &body)
{
    return QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                          "charset=gb2312\"><title>%1</title><style>body{font-size:14px;"
                          "line-height:1.8;color:#333;background:#fffdf8;margin:16px}"
                          ".verse{font-size:16px;color:#7a4b1c}.note{color:#8a8170;font-size:12px}"
                          "</style></head><body>%2</body></html>")
        .arg(title, body);
}

// ---- bone weight -------------------------------------------------------------------------

ServiceReply boneWeightPage(const ServiceRequest &req)
{
    int year = 0, month = 0, day = 0, hour = 0;
    BoneWeight w;
    if (!readInt(req, QStringLiteral("nian"), &year) || !readInt(req, QStringLiteral("yue"), &month) ||
        !readInt(req, QStringLiteral("ri"), &day) || !readInt(req, QStringLiteral("hh"), &hour))
        w.error = QStringLiteral("出生的年、月、日、时要填写数字，请检查后再称。");
    else
        w = weighBones(year, month, day, hour);
    const QString weight = w.ok ? QString::number(w.total / 10) + QLatin1Char('.') +
                                      QString::number(w.total % 10)
                                : QStringLiteral("—");
    const QString verse = w.ok ? QString(w.verse).replace(QStringLiteral("，"), QStringLiteral("，<br>"))
                               : QStringLiteral("（未能称骨）");
    QString explanation;
    if (w.ok) {
        explanation = QStringLiteral("农历%1。年骨%2，月骨%3，日骨%4，时骨%5，合计%6。%7")
                          .arg(w.lunarText, liangQianText(w.yearQian), liangQianText(w.monthQian),
                               liangQianText(w.dayQian), liangQianText(w.hourQian),
                               liangQianText(w.total), w.explanation);
    } else {
        explanation = w.error;
    }
    const QString body =
        QStringLiteral("<h3>称骨算命</h3><table class=\"result\"><tr><td>您的骨重为"
                       "<span class=\"w\">%1</span>两</td></tr><tr><td><div class=\"verse\">%2</div>"
                       "</td></tr><tr><td><font color=\"#2f5d62\">%3</font></td></tr></table>"
                       "<p class=\"note\">%4</p>")
            .arg(weight, verse, htmlEscape(explanation), folkTraditionNote());
    return ServiceReply::html(gbkPage(QStringLiteral("称骨算命"), body));
}

// ---- boy or girl -------------------------------------------------------------------------

// The chart as it is commonly printed: one row per lunar age 18 … 45, the months 1 … 12, 女 or 男.
const char16_t *const kBoyGirlChart[] = {
    u"女男女男男男男男男男男男", u"男女男女女男男男男男女女", u"女男女男男男男男男女男男",
    u"男女女女女女女女女女女女", u"女男男女男女女男女女女女", u"男男女男男女男女男男男女",
    u"男女男男女男男女女女女女", u"女男男女女男女男男男男男", u"男女男女女男女男女女女女",
    u"女男女男女女男男男男女男", u"男女男女女女男男男男女女", u"女男女女男男男男男女女女",
    u"男女女女女女女女女女男男", u"男女男女女女女女女女女男", u"男女男女女女女女女女女男",
    u"女男女男女女女男女女女男", u"男女男女女女女女女女男男", u"男男女男女女女男女女男男",
    u"女男男女男女女女男男男男", u"男女男男女男女男女男女男", u"女男女男男女男女男女男女",
    u"男女男男男女女男女男女女", u"女男女男女男男女男女男女", u"男女男女男女男男女男女男",
    u"女男女男女男女男男女男女", u"男女男女男女男女男男男男", u"男男女男男男女男女男女女",
    u"女男男女女女男女男女男男",
};

ServiceReply boyGirlPage(const ServiceRequest &req)
{
    int age = 0, month = 0;
    const QString mother = req.value(QStringLiteral("mqname")).trimmed();
    QString body;
    std::optional<bool> girl;
    if (readInt(req, QStringLiteral("nn"), &age) && readInt(req, QStringLiteral("yue"), &month))
        girl = boyGirlChartSaysGirl(age, month);
    const QString who = mother.isEmpty() ? QStringLiteral("准妈妈") : htmlEscape(mother.left(20));
    if (!girl) {
        body = QStringLiteral("<p>这张表只列出了虚岁18到45岁、农历一到十二月，%1填写的年龄或月份"
                              "不在表内，查不到结果。请确认虚岁和受孕的农历月份后再查。</p>")
                   .arg(who);
    } else {
        body = QStringLiteral("<p>预测结果如下：<br>%1虚岁%2岁，农历%3受孕，按表上所列，%4</p>")
                   .arg(who)
                   .arg(age)
                   .arg(cal::lunarMonthName(month, false))
                   .arg(*girl ? QStringLiteral("是一位<b>小公主</b>。")
                              : QStringLiteral("是一位<b>小王子</b>。"));
        body += QStringLiteral("<p>表格按虚岁与农历月份查，遇闰月时上半月算上个月、下半月算下个月。"
                               "男孩女孩都是一家人的福气，顺顺当当最要紧。</p>");
    }
    body += QStringLiteral("<p class=\"note\">%1</p>").arg(folkTraditionNote());
    return ServiceReply::html(gbkPage(QStringLiteral("生男生女预测"), body));
}

// ---- mobile number -----------------------------------------------------------------------

ServiceReply mobilePage(const ServiceRequest &req)
{
    const QString number = req.value(QStringLiteral("mobile")).trimmed();
    QString text = htmlEscape(mobileNumberProblem(number));
    if (text.isEmpty()) {
        const int lastFour = number.right(4).toInt();
        int n = lastFour % 80;
        if (n == 0)
            n = 80;
        const NumberRecordData record = NumberRecord(n);
        text = QStringLiteral("号码：%1<br>算法：八十一数理的常见算法，取号码末四位%2除以80，余数为%3%4，"
                              "按%5的数理来读。<br>数理：%5，%6。<br>%7<br>运势类别：%8<br>%9")
                   .arg(number, number.right(4))
                   .arg(lastFour % 80)
                   .arg(lastFour % 80 == 0 ? QStringLiteral("（整除时记作80）") : QString())
                   .arg(n)
                   .arg(record.luck, record.summary, record.category, folkTraditionNote());
    }
    const QString page =
        QStringLiteral("<html><head><meta charset=\"utf-8\"><title>手机号码吉凶</title></head><body>"
                       "<p>号码吉凶分析：<font color=\"#2f5d62\">%1</font></p></body></html>")
            .arg(text);
    return ServiceReply{200, "text/html; charset=utf-8", page.toUtf8()};
}

} // namespace

QString mobileNumberProblem(const QString &number)
{
    bool digits = !number.isEmpty();
    for (QChar c : number)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (number.isEmpty())
        return QStringLiteral("没有收到号码，请输入11位手机号码后再查询。");
    if (!digits)
        return QStringLiteral("手机号码只由数字组成，“%1”里有别的字符，请检查后重新输入。")
            .arg(number.left(24));
    if (number.size() != 11)
        return QStringLiteral("手机号码是11位数字，您输入的是%1位，请检查后重新输入。").arg(number.size());
    if (number.at(0) != QLatin1Char('1'))
        return QStringLiteral("手机号码都以1开头，“%1”的第一位是%2，请检查后重新输入。")
            .arg(number, number.left(1));
    return {};
}

QString boyGirlProblem(int age, int month)
{
    if (boyGirlChartSaysGirl(age, month))
        return {};
    return QStringLiteral("这张表只列出了虚岁18到45岁、农历一到十二月，虚岁%1岁、农历%2月不在表内。")
        .arg(age)
        .arg(month);
}

QString liangQianText(int qian)
{
    if (qian <= 0)
        return QStringLiteral("零");
    const int liang = qian / 10, rest = qian % 10;
    QString text;
    if (liang > 0)
        text += (liang == 2 ? QStringLiteral("二") : QString(kDigits.at(liang))) + QStringLiteral("两");
    if (rest > 0)
        text += QString(kDigits.at(rest)) + QStringLiteral("钱");
    return text;
}

BoneWeight weighBones(int year, int month, int day, int hour)
{
    BoneWeight w;
    if (hour < 0 || hour > 23) {
        w.error = QStringLiteral("时辰要在0到23点之间，%1点不在一天之内。").arg(hour);
        return w;
    }
    SolarDate date{year, month, day};
    if (!date.isValid()) {
        w.error = QStringLiteral("公历%1年%2月并没有%3日，请重新选择出生日期。").arg(year).arg(month).arg(day);
        return w;
    }
    if (!cal::yearSupported(year)) {
        w.error = QStringLiteral("历表只收 %1 到 %2 年，%3 年不在其中。")
                      .arg(cal::kFirstYear)
                      .arg(cal::kLastYear)
                      .arg(year);
        return w;
    }
    // From 23:00 on the next day's 子时 applies.
    if (hour == 23)
        date = cal::civilFromDays(cal::daysFromCivil(year, month, day) + 1);
    const auto lunar = cal::toLunar(date);
    const BoneTables &t = boneTables();
    if (!lunar || t.verses.isEmpty()) {
        w.error = QStringLiteral("这一天的农历日期查不到，请换一个日期。");
        return w;
    }
    const GanZhi yearGz{((lunar->year - 4) % 60 + 60) % 60};
    const int branch = ((hour + 1) / 2) % 12;
    const QString hourBranch = QString(cal::branchChar(branch));
    w.yearQian = t.year.value(yearGz.name());
    w.monthQian = t.month[lunar->month];
    w.dayQian = t.day[lunar->day];
    w.hourQian = t.hour.value(hourBranch);
    w.total = w.yearQian + w.monthQian + w.dayQian + w.hourQian;
    w.lunarText = yearGz.name() + QStringLiteral("年") + cal::lunarMonthName(lunar->month, lunar->leap) +
                  cal::lunarDayName(lunar->day) + QLatin1Char(' ') + hourBranch + QStringLiteral("时");
    const auto verse = t.verses.value(w.total);
    if (verse.first.isEmpty()) {
        w.error = QStringLiteral("骨重%1不在歌诀之内。").arg(liangQianText(w.total));
        return w;
    }
    w.verse = verse.first;
    w.explanation = verse.second;
    if (lunar->leap)
        w.explanation += QStringLiteral("生在闰月，月骨按所闰之月计。");
    w.ok = true;
    return w;
}

std::optional<bool> boyGirlChartSaysGirl(int age, int month)
{
    if (age < 18 || age > 45 || month < 1 || month > 12)
        return std::nullopt;
    return QStringView(kBoyGirlChart[age - 18]).at(month - 1) == QChar(u'女');
}

void registerReadingPages(ContentService &service)
{
    service.addRoute(QStringLiteral("/sm/sm.asp"), boneWeightPage);
    service.addRoute(QStringLiteral("/yuce/snsn.asp"), boyGirlPage);
    service.addRoute(QStringLiteral("/ShouJiJiXiong.html"), mobilePage);
}

} // namespace jm

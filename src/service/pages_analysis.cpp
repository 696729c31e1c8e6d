// The seven personal analyses of the analysis service. Every reply is put together from the
// name's five grids and their elements, the sex, the birth date (zodiac, star sign, nayin, the
// elements the chart lacks) and, for the luck of a day or a week, the date asked about. The pieces
// are short texts written for one element, sign, animal, officer or weekday each; the rules below
// choose and join them, so the same inputs always read the same and different inputs differ.
#include "service/fortune_pages.h"

#include "calendar/bazi.h"
#include "calendar/calendar.h"
#include "core/text.h"
#include "engine/numerology.h"
#include "engine/report.h"
#include "service/pages.h"

#include <algorithm>

namespace jm {

namespace {

namespace cal = calendar;

// ---- the inputs --------------------------------------------------------------------------

struct Person {
    QString surname, given, sex;
    bool male = true;
    FiveGrids grids;
    SanCai sanCai;
    BaziChart chart;
    int zodiacBranch = 0; // 0 = 子 …
    int starIndex = 0;    // 0 = 白羊座 …
    Element nayin = Element::Wood;

    QString name() const { return surname + given; }
    QString pronoun() const { return male ? QStringLiteral("他") : QStringLiteral("她"); }
    Element ren() const { return sanCai.ren; }
};

const QStringList kStars = {
    QStringLiteral("白羊座"), QStringLiteral("金牛座"), QStringLiteral("双子座"), QStringLiteral("巨蟹座"),
    QStringLiteral("狮子座"), QStringLiteral("处女座"), QStringLiteral("天秤座"), QStringLiteral("天蝎座"),
    QStringLiteral("射手座"), QStringLiteral("摩羯座"), QStringLiteral("水瓶座"), QStringLiteral("双鱼座")};

Element elementFromText(const QString &e)
{
    static const QString order = QStringLiteral("木火土金水");
    const qsizetype i = order.indexOf(e.left(1));
    return i < 0 ? Element::Wood : Element(i);
}

// How b stands to a: 0 the same, 1 a gives birth to b, 2 b gives birth to a, 3 a overcomes b,
// 4 b overcomes a.
int relation(Element a, Element b)
{
    const int d = (int(b) - int(a) + 5) % 5;
    switch (d) {
    case 0: return 0;
    case 1: return 1;
    case 4: return 2;
    case 2: return 3;
    default: return 4;
    }
}

QString el(Element e) { return elementText(e); }

// An error text, or the person.
std::variant<QString, Person> readPerson(const QString &surname, const QString &given,
                                         const QString &sex, const QString &year,
                                         const QString &month, const QString &day)
{
    Person p;
    p.surname = surname.simplified().remove(QLatin1Char(' '));
    p.given = given.simplified().remove(QLatin1Char(' '));
    p.sex = sex.trimmed();
    if (p.surname.isEmpty() || p.given.isEmpty())
        return QStringLiteral("姓和名都要填写，才能按名字推算。");
    if (splitCharacters(p.surname).size() > 2 || splitCharacters(p.given).size() > 3)
        return QStringLiteral("姓限一到两个字，名限一到三个字，“%1%2”太长了，请核对后再试。")
            .arg(p.surname.left(8), p.given.left(8));
    const QString unknown = UnknownStrokeCharacter(p.surname, p.given);
    if (!unknown.isEmpty() || CleanReportName(p.surname) != p.surname ||
        CleanReportName(p.given) != p.given)
        return QStringLiteral("名字里有笔画表查不到的字（%1），只能分析常用汉字组成的姓名。")
            .arg(unknown.isEmpty() ? QStringLiteral("数字、字母或符号") : unknown);
    if (p.sex != QStringLiteral("男") && p.sex != QStringLiteral("女"))
        return QStringLiteral("性别请选“男”或“女”。");
    p.male = p.sex == QStringLiteral("男");
    QString error;
    const auto chart = ComputeBaziChart(year.trimmed(), month.trimmed(), day.trimmed(),
                                        kUnknownHourText, &error);
    if (!chart)
        return QStringLiteral("出生日期有误：%1。请选择一个真实存在的日期。").arg(error);
    p.chart = *chart;
    p.grids = ComputeFiveGrids(p.surname, p.given);
    p.sanCai = SanCaiOf(p.grids);
    p.zodiacBranch = int(std::max<qsizetype>(0, QStringLiteral("鼠牛虎兔龙蛇马羊猴鸡狗猪").indexOf(chart->zodiac)));
    p.starIndex = int(std::max<qsizetype>(0, kStars.indexOf(chart->starSign)));
    p.nayin = elementFromText(chart->nayinElement);
    return p;
}

std::variant<QString, Person> readPerson(const ServiceRequest &req)
{
    return readPerson(req.value(QStringLiteral("txtMFirstName")),
                      req.value(QStringLiteral("txtMLastName")), req.value(QStringLiteral("sex1")),
                      req.value(QStringLiteral("year1")), req.value(QStringLiteral("month1")),
                      req.value(QStringLiteral("day1")));
}

// ---- the pieces --------------------------------------------------------------------------

// 人格 element: the temperament it stands for.
const char16_t *const kRenCharacter[] = {
    u"人格属木，像春天抽条的树，性子舒展、心地仁厚，认准的方向肯慢慢长过去。",
    u"人格属火，热络爽朗，喜怒都写在脸上，走到哪里都能把场面带暖。",
    u"人格属土，沉稳厚道，答应的事一定放在心上，是身边人愿意依靠的那一个。",
    u"人格属金，做事利落、讲原则，是非分明，说出口的话常常一针见血。",
    u"人格属水，心思灵活、善于变通，遇到堵住的路总能绕出一条新路来。",
};

// The zodiac animal's temperament.
const char16_t *const kZodiacCharacter[] = {
    u"属鼠的人机灵、眼尖，家里哪样东西放在哪儿都记得清清楚楚。",
    u"属牛的人踏实肯干，不声不响地把一件事做到底。",
    u"属虎的人胆子大、有主见，遇事愿意站出来挑头。",
    u"属兔的人温和细腻，说话轻声细语，很会体贴别人。",
    u"属龙的人志气高、精神足，天生带着几分要强。",
    u"属蛇的人沉静多思，看事情透，不轻易表态。",
    u"属马的人热情好动，闲不住，喜欢新鲜和远方。",
    u"属羊的人心软和善，重感情，最见不得别人受委屈。",
    u"属猴的人聪明伶俐，点子多，学什么都快。",
    u"属鸡的人勤快守时，讲究条理，做事一丝不苟。",
    u"属狗的人忠诚仗义，认定的朋友会一直护着。",
    u"属猪的人豁达随和，知足常乐，身边总是热热闹闹。",
};

const char16_t *const kStarCharacter[] = {
    u"白羊座的冲劲让人想到早春的第一声雷，说干就干。",
    u"金牛座讲究实在，喜欢看得见、摸得着的安稳。",
    u"双子座好奇心旺盛，一件事能想出三种说法。",
    u"巨蟹座恋家，把亲人的冷暖看得比什么都重。",
    u"狮子座大方磊落，站在人群里自带光亮。",
    u"处女座心细如发，别人看不到的小差错逃不过他们的眼睛。",
    u"天秤座讲求分寸与和气，最会在两种意见之间找到平衡。",
    u"天蝎座专注而深沉，一旦投入便全心全意。",
    u"射手座乐观爽快，心里总装着下一段旅程。",
    u"摩羯座有耐性、有规划，一步一个脚印往上走。",
    u"水瓶座想法独特，常常走在众人前头。",
    u"双鱼座感受细腻，想象力丰富，容易被美好的事物打动。",
};

// 人格 element against the year's nayin element (relation index as relation()).
QString renAndNayin(const Person &p)
{
    const Element a = p.nayin, b = p.ren();
    switch (relation(a, b)) {
    case 0:
        return QStringLiteral("生年纳音属%1，与人格同气，名字和生辰像一对老朋友，性格里的长处被加倍放大。")
            .arg(el(a));
    case 1:
        return QStringLiteral("生年纳音属%1，%1生%2，生辰托着名字走，长辈与师长的帮衬来得自然。")
            .arg(el(a), el(b));
    case 2:
        return QStringLiteral("人格之%1生纳音之%2，名字反过来滋养生辰，为人大多乐于付出、肯照顾人。")
            .arg(el(b), el(a));
    case 3:
        return QStringLiteral("纳音之%1克人格之%2，小时候管束多些，磨出来的是一股韧劲。")
            .arg(el(a), el(b));
    default:
        return QStringLiteral("人格之%1克纳音之%2，主见强，不爱被安排，宜学会把话说得柔和些。")
            .arg(el(b), el(a));
    }
}

// Luck of 总格 (the later years).
QString zongLuckText(const Person &p)
{
    const int n = p.grids.zong;
    switch (gridLuckOf(n)) {
    case Luck::Excellent:
        return QStringLiteral("总格%1为大吉之数，主后运，中年以后的日子越过越宽。").arg(n);
    case Luck::Good:
        return QStringLiteral("总格%1是吉数，后运平稳向上，积累的东西守得住。").arg(n);
    case Luck::Mixed:
        return QStringLiteral("总格%1吉凶参半，后运有起有落，起时要记得为落时留些余地。").arg(n);
    case Luck::Poor:
    case Luck::Dire:
        return QStringLiteral("总格%1按数理不算吉，老话讲“数由名定，运由人走”，勤勉与好脾气最能补足它。").arg(n);
    default:
        return QStringLiteral("总格%1超出八十一数，按数理的习惯减去八十再看，已不必太当回事。").arg(n);
    }
}

// 人格 element: the kind of work it suits.
const char16_t *const kRenCareer[] = {
    u"木主生发，适合需要耐心培育的行当：教书育人、医药护理、园林农林、出版文字，都是木气舒展的地方。",
    u"火主光热，适合与人打交道、把想法传出去的工作：传媒演说、设计创意、餐饮能源，越热闹越出彩。",
    u"土主承载，适合需要信用和耐性的事业：工程建筑、行政管理、房产物业、仓储后勤，稳扎稳打最见功夫。",
    u"金主决断，适合讲规则、讲精度的领域：财务金融、法律审计、机械制造、精密技术，都能发挥长处。",
    u"水主流动，适合信息与货物往来的行当：贸易物流、研究咨询、旅游航运、网络通讯，越活络越顺手。",
};

const char16_t *const kStarWork[] = {
    u"白羊座在工作里是开路的人，新项目交到手上干劲最足，收尾时记得多请人帮着检查。",
    u"金牛座做事稳，交给他们的账目和计划最让人放心，只是换跑道前要多给自己一点时间。",
    u"双子座沟通灵活，适合需要随机应变的岗位，把兴趣收拢到一两件事上会走得更远。",
    u"巨蟹座对团队有照顾心，是小组里的“大家长”，在熟悉的环境里最能发挥。",
    u"狮子座有领导气度，愿意担责任，被信任时会拿出百分之二百的劲头。",
    u"处女座擅长把复杂的事理清楚，质量、审核、规划一类的工作最能显出本事。",
    u"天秤座善于协调，谈判、合作、对外联络都是拿手好戏。",
    u"天蝎座钻研得深，适合需要保密和专注的专业工作，认准了就能做到顶尖。",
    u"射手座视野开阔，出差、外联、教学或跨地域的工作让他们如鱼得水。",
    u"摩羯座是长跑型选手，越是需要耐力和规划的目标，越能稳稳拿下。",
    u"水瓶座点子新，适合研发、策划和需要打破常规的岗位。",
    u"双鱼座富有同理心和想象力，在艺术、服务和照顾人的工作里最有光彩。",
};

QString successLuckText(const Person &p)
{
    const SanCaiLuck l = sanCaiLucksOf(p.sanCai);
    const QString triple = p.sanCai.text();
    switch (l.success) {
    case Luck::Good:
    case Luck::Excellent:
        return QStringLiteral("三才“%1”的成功运为吉，努力容易见到回报，升迁和机会常在不经意间到来。").arg(triple);
    case Luck::Poor:
    case Luck::Dire:
        return QStringLiteral("三才“%1”的成功运偏弱，成事要比旁人多花些力气，好在功夫从不白费。").arg(triple);
    default:
        return QStringLiteral("三才“%1”的成功运平平，事业的高低更看自己的选择与坚持。").arg(triple);
    }
}

// What a chart that lacks an element is told (in career and in advice).
QString missingCareer(const Person &p)
{
    const QString missing = p.chart.missingElements;
    if (missing.isEmpty())
        return QStringLiteral("生辰年、月、日三柱五行俱全，做事少有明显短板，选行当时可以更多听从兴趣。");
    QStringList each;
    for (QChar c : missing)
        each << QString(c);
    return QStringLiteral("生辰三柱里缺%1，民间讲究在名字、职业或居处上补一补，与%1有关的行当不妨多留意。")
        .arg(each.join(QStringLiteral("、")));
}

const char16_t *const kStarLove[] = {
    u"白羊座在感情里直来直去，喜欢就说出口，需要一个跟得上节奏的伴侣。",
    u"金牛座的爱细水长流，一顿热饭、一句惦记，比山盟海誓更让他们安心。",
    u"双子座喜欢聊得来的人，感情里最怕的是无话可说。",
    u"巨蟹座把家当作港湾，被放在心上的感觉是他们最想要的礼物。",
    u"狮子座爱得大方热烈，也希望对方能看见自己的付出。",
    u"处女座的关心藏在细节里，记得对方的口味和习惯，却不太会说甜言蜜语。",
    u"天秤座向往和和美美的关系，争执时往往先退一步的是他们。",
    u"天蝎座的感情深而专一，信任一旦建立便很难动摇。",
    u"射手座需要一点自由，最好的伴侣是能陪他们一起出发的人。",
    u"摩羯座慢热而可靠，想清楚了才会开口，开口便是长久的打算。",
    u"水瓶座看重精神上的默契，朋友般的恋人最合他们心意。",
    u"双鱼座浪漫多情，容易心软，也需要对方多给一份安全感。",
};

// The 外格 element: how one meets others.
const char16_t *const kWaiSocial[] = {
    u"外格属木，待人宽厚，朋友多是一起成长起来的老交情。",
    u"外格属火，社交热情，初次见面就能聊开，聚会里少不了这个身影。",
    u"外格属土，给人可靠的印象，朋友不一定多，却个个交心。",
    u"外格属金，交友讲原则，欣赏说话算话的人，对敷衍最没耐心。",
    u"外格属水，人缘活络，圈子广，消息也灵通。",
};

// 人格 against 地格: the home and the people close by.
QString renAndDi(const Person &p)
{
    const Element a = p.sanCai.ren, b = p.sanCai.di;
    switch (relation(a, b)) {
    case 0:
        return QStringLiteral("人格与地格同为%1，家里人脾气相投，居家的日子安稳和睦。").arg(el(a));
    case 1:
        return QStringLiteral("人格之%1生地格之%2，%3愿意为家人付出，是把小家操持得妥妥帖帖的人。")
            .arg(el(a), el(b), p.pronoun());
    case 2:
        return QStringLiteral("地格之%1生人格之%2，家人与伴侣是%3最大的底气，感情里常被照顾。")
            .arg(el(b), el(a), p.pronoun());
    case 3:
        return QStringLiteral("人格之%1克地格之%2，在家里说话分量重，记得多听听另一半的想法。")
            .arg(el(a), el(b));
    default:
        return QStringLiteral("地格之%1克人格之%2，身边人对%3要求多些，把期待说开，关系反而更亲。")
            .arg(el(b), el(a), p.pronoun());
    }
}

// The animals that meet well or clash with a branch.
QString zodiacMatches(const Person &p)
{
    static const QString animals = QStringLiteral("鼠牛虎兔龙蛇马羊猴鸡狗猪");
    const int b = p.zodiacBranch;
    const int six = (13 - b) % 12; // 子丑 寅亥 卯戌 辰酉 巳申 午未
    const int trineA = (b + 4) % 12, trineB = (b + 8) % 12;
    const int clash = (b + 6) % 12;
    return QStringLiteral("按生肖的六合、三合之说，属%1的人与属%2的最投缘，与属%3、属%4的也合得来；"
                          "与属%5的相冲，相处时多一分耐心就好。")
        .arg(animals.at(b))
        .arg(animals.at(six))
        .arg(animals.at(trineA))
        .arg(animals.at(trineB))
        .arg(animals.at(clash));
}

// ---- the luck of a day -------------------------------------------------------------------

const char16_t *const kOfficerNames[] = {u"建", u"除", u"满", u"平", u"定", u"执",
                                          u"破", u"危", u"成", u"收", u"开", u"闭"};
const char16_t *const kOfficerDay[] = {
    u"建日万物初立，适合定计划、开新头，不宜把旧事翻出来争论。",
    u"除日宜除旧布新，打扫屋子、清理抽屉、了结拖欠的小事都顺手。",
    u"满日有丰盈之象，适合团聚、采买和答谢帮过自己的人。",
    u"平日平平稳稳，按部就班最好，修修补补、整理资料正合时宜。",
    u"定日宜定，签约、拜访、把悬着的事情敲定下来，都比往日牢靠。",
    u"执日讲执守，适合坚持手上的功课，答应别人的事今天要兑现。",
    u"破日宜破不宜立，大事缓一缓，拿来处理麻烦、拆掉旧摊子倒合适。",
    u"危日行事要稳，登高、远行和冒险的决定多想一遍，小心驶得万年船。",
    u"成日诸事易成，开张、上学、约见重要的人都可以安排在今天。",
    u"收日宜收，收账、收心、收拾行囊，把散出去的东西拢回来。",
    u"开日门户大开，求学、求职、出门见人都容易遇到机会。",
    u"闭日宜守，早些回家、养精蓄锐，把精力留给需要安静完成的事。",
};

// The day's element (of its stem) against 人格.
QString dayAndRen(Element day, Element ren, const QString &when)
{
    switch (relation(ren, day)) {
    case 0:
        return QStringLiteral("%1的日干属%2，与人格同气，心里有数，做熟悉的事最顺手。").arg(when, el(day));
    case 1:
        return QStringLiteral("人格之%1生%2的%3气，付出多、收获慢，适合帮人、教人、把经验分出去。")
            .arg(el(ren), when, el(day));
    case 2:
        return QStringLiteral("%1的%2气生扶人格之%3，容易得到帮助，有求于人的事不妨开口。")
            .arg(when, el(day), el(ren));
    case 3:
        return QStringLiteral("人格之%1克%2的%3气，主动出击能有斩获，钱财上的安排也较顺。")
            .arg(el(ren), when, el(day));
    default:
        return QStringLiteral("%1的%2气克人格之%3，压力来得快，先做最要紧的一件，其余的放一放。")
            .arg(when, el(day), el(ren));
    }
}

// The day's branch against the zodiac.
QString dayAndZodiac(int dayBranch, int zodiacBranch, const QString &when)
{
    static const QString animals = QStringLiteral("鼠牛虎兔龙蛇马羊猴鸡狗猪");
    const QString day = QStringLiteral("%1的地支为%2（属%3）").arg(when, QString(cal::branchChar(dayBranch)),
                                                              QString(animals.at(dayBranch)));
    const QString me = QString(animals.at(zodiacBranch));
    if (dayBranch == zodiacBranch)
        return QStringLiteral("%1，正逢本命，心气足，但别把话说满。").arg(day);
    if ((dayBranch + zodiacBranch) % 12 == 1)
        return QStringLiteral("%1，与属%2的六合，人缘好，适合约朋友或谈合作。").arg(day, me);
    if ((dayBranch - zodiacBranch + 12) % 4 == 0)
        return QStringLiteral("%1，与属%2的三合，做事有人呼应，团队里的事推进得快。").arg(day, me);
    if ((dayBranch - zodiacBranch + 12) % 12 == 6)
        return QStringLiteral("%1，与属%2的相冲，出门多留点时间，遇到分歧先缓一缓再说。").arg(day, me);
    return QStringLiteral("%1，与属%2的不冲不合，顺其自然即可。").arg(day, me);
}

const char16_t *const kWeekdayTip[] = {
    u"周一刚开始，把一周的事列个清单，心里就不慌。",
    u"周二手脚最快，适合啃一块硬骨头。",
    u"周三过半，停下来看看进度，该调整的早调整。",
    u"周四是收获日，之前铺下的线往往在今天有了回音。",
    u"周五适合收尾，把答应别人的小事一一办完。",
    u"周六留给家人，一起吃顿饭、散个步，比什么都养人。",
    u"周日宜休整，早点睡，为下一周攒足精神。",
};

const char16_t *const kElementColour[] = {u"青绿色", u"红色", u"黄色", u"白色", u"黑色或深蓝色"};
const char16_t *const kElementDirection[] = {u"东方", u"南方", u"中央或本地", u"西方", u"北方"};
const char16_t *const kElementNumbers[] = {u"3、8", u"2、7", u"5、0", u"4、9", u"1、6"};

struct DayReading {
    QDate date;
    Pillars pillars;
    int officer = 0;
    int score = 0; // 1 … 5
};

std::optional<DayReading> readDay(const QDate &date, const Person &p)
{
    if (!date.isValid() || !cal::yearSupported(date.year()))
        return std::nullopt;
    const auto pillars =
        cal::pillars(SolarDateTime{SolarDate{date.year(), date.month(), date.day()}, 12, 0, 0});
    const int officer = dayOfficer(date.year(), date.month(), date.day());
    if (!pillars || officer < 0)
        return std::nullopt;
    DayReading d{date, *pillars, officer, 3};
    const Element day = elementFromText(ElementOf(cal::stemChar(pillars->day.stem())));
    static const int byRelation[] = {1, 0, 1, 1, -1};
    static const int byOfficer[] = {1, 0, 1, 0, 1, 0, -1, -1, 1, 0, 1, -1};
    d.score += byRelation[relation(p.ren(), day)] + byOfficer[officer];
    const int b = pillars->day.branch();
    if ((b - p.zodiacBranch + 12) % 12 == 6)
        d.score -= 1;
    else if ((b + p.zodiacBranch) % 12 == 1)
        d.score += 1;
    d.score = std::clamp(d.score, 1, 5);
    return d;
}

QString stars(int n)
{
    return QString(n, QChar(u'★')) + QString(5 - n, QChar(u'☆'));
}

QString dateText(const QDate &d)
{
    static const QString weekdays = QStringLiteral("一二三四五六日");
    const auto lunar = cal::toLunar(SolarDate{d.year(), d.month(), d.day()});
    return QStringLiteral("%1年%2月%3日（星期%4，农历%5%6）")
        .arg(d.year())
        .arg(d.month())
        .arg(d.day())
        .arg(weekdays.at(d.dayOfWeek() - 1))
        .arg(lunar ? cal::lunarMonthName(lunar->month, lunar->leap) : QString(),
             lunar ? cal::lunarDayName(lunar->day) : QString());
}

QString dayLuck(const Person &p, const QDate &date, const QString &when)
{
    const auto d = readDay(date, p);
    if (!d)
        return QStringLiteral("<p>%1不在历表的范围内，查不到当天的干支。</p>").arg(when);
    const Element day = elementFromText(ElementOf(cal::stemChar(d->pillars.day.stem())));
    // The element that feeds 人格 brings the luck of the day: its colour, direction, numbers.
    const int helper = (int(p.ren()) + 4) % 5;
    const int money = std::clamp(d->score + (relation(p.ren(), day) == 3 ? 1 : 0) - (d->officer == 6), 1, 5);
    const int love = std::clamp(d->score + ((d->pillars.day.branch() + p.zodiacBranch) % 12 == 1) -
                                    (relation(p.sanCai.di, day) == 4), 1, 5);
    const int health = std::clamp(4 - (relation(p.ren(), day) == 4) - (d->officer == 7) +
                                      (d->officer == 11), 1, 5);
    QString html = QStringLiteral("<p>%1%2运气的结果为：%3，干支%4日，值%5。</p>")
                       .arg(htmlEscape(p.name()), when, dateText(date), d->pillars.day.name(),
                            QString::fromUtf16(kOfficerNames[d->officer]));
    html += QStringLiteral("<table><tr><td>综合</td><td>%1</td><td>事业学业</td><td>%2</td></tr>"
                           "<tr><td>财运</td><td>%3</td><td>感情</td><td>%4</td></tr>"
                           "<tr><td>健康</td><td>%5</td><td>幸运色</td><td>%6</td></tr>"
                           "<tr><td>幸运数字</td><td>%7</td><td>吉方</td><td>%8</td></tr></table>")
                .arg(stars(d->score), stars(std::clamp(d->score + (d->officer == 8 || d->officer == 10), 1, 5)),
                     stars(money), stars(love), stars(health),
                     QString::fromUtf16(kElementColour[helper]),
                     QString::fromUtf16(kElementNumbers[helper]),
                     QString::fromUtf16(kElementDirection[helper]));
    html += QStringLiteral("<p>%1</p><p>%2</p><p>%3</p><p>%4</p>")
                .arg(QString::fromUtf16(kOfficerDay[d->officer]), dayAndRen(day, p.ren(), when),
                     dayAndZodiac(d->pillars.day.branch(), p.zodiacBranch, when),
                     QString::fromUtf16(kWeekdayTip[date.dayOfWeek() - 1]));
    return html;
}

QString weekLuck(const Person &p, const QDate &today)
{
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    QList<DayReading> days;
    for (int i = 0; i < 7; ++i) {
        if (const auto d = readDay(monday.addDays(i), p))
            days.append(*d);
    }
    if (days.isEmpty())
        return QStringLiteral("<p>这一周不在历表的范围内，查不到干支。</p>");
    static const QString weekdays = QStringLiteral("一二三四五六日");
    QString html = QStringLiteral("<p>%1本周运气的结果为：%2至%3</p><table>"
                                  "<tr><td>日期</td><td>干支</td><td>值日</td><td>指数</td></tr>")
                       .arg(htmlEscape(p.name()), dateText(days.first().date), dateText(days.last().date));
    const DayReading *best = &days.first(), *worst = &days.first();
    int sum = 0;
    for (const DayReading &d : days) {
        html += QStringLiteral("<tr><td>%1月%2日 周%3</td><td>%4</td><td>%5</td><td>%6</td></tr>")
                    .arg(d.date.month())
                    .arg(d.date.day())
                    .arg(weekdays.at(d.date.dayOfWeek() - 1))
                    .arg(d.pillars.day.name(), QString::fromUtf16(kOfficerNames[d.officer]), stars(d.score));
        if (d.score > best->score)
            best = &d;
        if (d.score < worst->score)
            worst = &d;
        sum += d.score;
    }
    html += QStringLiteral("</table>");
    const Element bestDay = elementFromText(ElementOf(cal::stemChar(best->pillars.day.stem())));
    html += QStringLiteral("<p>本周最顺的是周%1（%2日，值%3）：%4</p>")
                .arg(QString(weekdays.at(best->date.dayOfWeek() - 1)), best->pillars.day.name(),
                     QString::fromUtf16(kOfficerNames[best->officer]),
                     dayAndRen(bestDay, p.ren(), QStringLiteral("那天")));
    if (worst->score < best->score) {
        html += QStringLiteral("<p>需要从容些的是周%1（%2日，值%3）：%4</p>")
                    .arg(QString(weekdays.at(worst->date.dayOfWeek() - 1)), worst->pillars.day.name(),
                         QString::fromUtf16(kOfficerNames[worst->officer]),
                         QString::fromUtf16(kOfficerDay[worst->officer]));
    }
    const int average10 = sum * 10 / int(days.size());
    html += QStringLiteral("<p>%1</p>")
                .arg(average10 >= 35 ? QStringLiteral("整体来看，这一周顺风的日子多，属%1的%2可以把想做的事往前排一排。")
                                           .arg(QStringView(u"鼠牛虎兔龙蛇马羊猴鸡狗猪").at(p.zodiacBranch))
                                           .arg(p.pronoun())
                     : average10 >= 28 ? QStringLiteral("整体来看，这一周有起有伏，人格属%1的%2宜张弛有度，忙一天、歇一晚。")
                                             .arg(el(p.ren()), p.pronoun())
                                       : QStringLiteral("整体来看，这一周宜守不宜攻，%1的%2把节奏放慢，反而少走弯路。")
                                             .arg(kStars.at(p.starIndex), p.pronoun()));
    return html;
}

// ---- advice ------------------------------------------------------------------------------

const char16_t *const kMissingAdvice[] = {
    u"缺木：多亲近草木，养一盆绿植，清晨到公园走走；木主仁，与人为善便是最好的补法。",
    u"缺火：多晒太阳、多运动，让生活热闹一些；火主礼，待人热情有礼自会添几分暖意。",
    u"缺土：作息规律、饮食按时，给自己一个安稳的角落；土主信，言而有信就是在培土。",
    u"缺金：学一门讲究精确的本事，做事给自己立些规矩；金主义，守得住原则便是金。",
    u"缺水：多读书、多走动，让见识流动起来；水主智，勤学好问最能补水。",
};

const char16_t *const kZodiacAdvice[] = {
    u"属鼠的机灵是长处，遇到大事别急着抢先，多看一步再动手。",
    u"属牛的耐力难得，偶尔也该抬头看看路，别只顾埋头拉车。",
    u"属虎的有魄力，记得给身边人留些说话的余地。",
    u"属兔的细腻体贴，遇到该拒绝的事也要学会说“不”。",
    u"属龙的志向远大，把大目标拆成一个个小台阶更容易登顶。",
    u"属蛇的想得深，心事别一个人扛，找个信得过的人说说。",
    u"属马的爱闯荡，出门在外记得常往家里报个平安。",
    u"属羊的心善，帮人之前先照顾好自己。",
    u"属猴的点子多，专心把一件事做透，胜过同时开十个头。",
    u"属鸡的讲条理，对人对己都别太苛刻，留些松动的空间。",
    u"属狗的讲义气，交朋友看重真心，也要分辨清楚真假。",
    u"属猪的随和知足，定下的目标要有始有终。",
};

// The element of 总格 (the later years): how to keep them easy.
const char16_t *const kZongAdvice[] = {
    u"总格属木，后运像一棵树，根扎得越深，晚年越枝繁叶茂，年轻时多读书、多交良友。",
    u"总格属火，后运明亮，热情要用在长久的事情上，别在一时的热闹里耗尽。",
    u"总格属土，后运厚实，守住家业与信誉，晚年自有一方安稳天地。",
    u"总格属金，后运讲究收成，理财宜稳，把积累的本事传给后来人。",
    u"总格属水，后运贵在流通，保持好奇和走动，心不老，路就长。",
};

QString advice(const Person &p)
{
    QStringList items;
    const QString missing = p.chart.missingElements;
    if (missing.isEmpty()) {
        items << QStringLiteral("生辰三柱五行俱全，不必刻意去补，顺着自己的兴趣长就好。");
    } else {
        static const QString order = QStringLiteral("木火土金水");
        for (QChar c : missing) {
            const qsizetype i = order.indexOf(c);
            if (i >= 0)
                items << QString::fromUtf16(kMissingAdvice[i]);
        }
    }
    items << QString::fromUtf16(kZodiacAdvice[p.zodiacBranch]);
    items << QString::fromUtf16(kZongAdvice[int(numberElementOf(p.grids.zong))]);
    const SanCaiLuck l = sanCaiLucksOf(p.sanCai);
    items << (l.base == Luck::Poor || l.base == Luck::Dire
                  ? QStringLiteral("三才“%1”的基础运偏弱，安家、择业宜稳不宜急，先打好根基再求发展。")
                        .arg(p.sanCai.text())
                  : QStringLiteral("三才“%1”的基础运%2，根基不错，可以放手去试自己想做的事。")
                        .arg(p.sanCai.text(), l.base == Luck::Fair ? QStringLiteral("平稳") : QStringLiteral("良好")));
    QString html = QStringLiteral("<p>给%1的人生建议的结果为：</p><table>").arg(htmlEscape(p.name()));
    int i = 1;
    for (const QString &item : items)
        html += QStringLiteral("<tr><td>%1. %2</td></tr>").arg(i++).arg(item);
    return html + QStringLiteral("</table>");
}

// ---- the pages ---------------------------------------------------------------------------

QString gridsLine(const Person &p)
{
    const FiveGrids &g = p.grids;
    return QStringLiteral("天格%1（%2）、人格%3（%4）、地格%5（%6）、总格%7（%8）、外格%9（%10），三才“%11”")
        .arg(g.tian)
        .arg(NumberElement(g.tian))
        .arg(g.ren)
        .arg(NumberElement(g.ren))
        .arg(g.di)
        .arg(NumberElement(g.di))
        .arg(g.zong)
        .arg(NumberElement(g.zong))
        .arg(g.wai)
        .arg(NumberElement(g.wai))
        .arg(p.sanCai.text());
}

QString birthLine(const Person &p)
{
    return QStringLiteral("公历%1年%2月%3日出生，%4，属%5，%6")
        .arg(p.chart.yearText, p.chart.monthText, p.chart.dayText,
             QStringLiteral("农历") + p.chart.lunarYearText + p.chart.lunarMonthText + p.chart.lunarDayText,
             p.chart.zodiac, p.chart.starSign);
}

// The opening that the first three cuts begin with.
QString openingA(const Person &p, const QString &what)
{
    return QStringLiteral("<p>您用“%1”这个名字和%2的生日测得%3：%4。</p>"
                          "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"
                          "<style>.rd p{margin:6px 0;line-height:1.8}.rd h4{color:#2f5d62;margin:12px 0 4px}"
                          ".rd .note{color:#8a8170;font-size:12px}</style><div class=\"rd\">")
        .arg(htmlEscape(p.name()), p.pronoun(), what, gridsLine(p));
}

QString characterBody(const Person &p)
{
    const NumberRecordData ren = NumberRecord(p.grids.ren);
    QString html = openingA(p, QStringLiteral("人物分析"));
    html += QStringLiteral("<p>%1。</p>").arg(birthLine(p));
    html += QStringLiteral("<h4>性格底色</h4><p>%1%2</p>")
                .arg(QString::fromUtf16(kRenCharacter[int(p.ren())]), renAndNayin(p));
    if (ren.found)
        html += QStringLiteral("<p>人格%1的数理：%2</p>").arg(p.grids.ren).arg(htmlEscape(ren.summary));
    html += QStringLiteral("<h4>生肖与星座</h4><p>%1%2</p>")
                .arg(QString::fromUtf16(kZodiacCharacter[p.zodiacBranch]),
                     QString::fromUtf16(kStarCharacter[p.starIndex]));
    html += QStringLiteral("<h4>后运</h4><p>%1</p>").arg(zongLuckText(p));
    return html;
}

QString careerBody(const Person &p)
{
    QString html = openingA(p, QStringLiteral("事业分析"));
    html += QStringLiteral("<h4>适合的方向</h4><p>%1</p>").arg(QString::fromUtf16(kRenCareer[int(p.ren())]));
    html += QStringLiteral("<h4>做事的风格</h4><p>%1</p>").arg(QString::fromUtf16(kStarWork[p.starIndex]));
    html += QStringLiteral("<h4>运势与补益</h4><p>%1%2</p>").arg(successLuckText(p), missingCareer(p));
    const NumberRecordData di = NumberRecord(p.grids.di);
    if (di.found)
        html += QStringLiteral("<p>地格%1主前运（青少年时期）：%2</p>").arg(p.grids.di).arg(htmlEscape(di.summary));
    return html;
}

QString loveBody(const Person &p)
{
    QString html = openingA(p, QStringLiteral("爱情分析"));
    html += QStringLiteral("<h4>%1的爱情</h4><p>%2</p>").arg(p.chart.starSign, QString::fromUtf16(kStarLove[p.starIndex]));
    html += QStringLiteral("<h4>相处之道</h4><p>%1%2</p>").arg(QString::fromUtf16(kWaiSocial[int(numberElementOf(p.grids.wai))]), renAndDi(p));
    html += QStringLiteral("<h4>生肖缘分</h4><p>%1</p>").arg(zodiacMatches(p));
    return html;
}

QString wrapA(const QString &title, const QString &body)
{
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                          "<body>%2<p class=\"note\">%3</p></div><!--说明下第五部分--></body></html>")
        .arg(title, body, folkTraditionNote());
}

QString wrapB(const QString &title, const QString &body)
{
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                          "<body><h3>%1</h3><!--说明下第一部分-->"
                          "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"
                          "<style>p{line-height:1.8;margin:6px 0}td{padding:2px 8px}.note{color:#8a8170;font-size:12px}"
                          "</style>%2<p class=\"note\">%3</p><!--说明下第五部分--></body></html>")
        .arg(title, body, folkTraditionNote());
}

ServiceReply utf8(const QString &page)
{
    return ServiceReply{200, "text/html; charset=utf-8", page.toUtf8()};
}

ServiceReply analysisPage(const ServiceRequest &req, const QString &caption, bool scrapeA,
                          const std::function<QDate()> &clock)
{
    const auto person = readPerson(req);
    if (const QString *error = std::get_if<QString>(&person)) {
        const QString body = QStringLiteral("<p>您用这份资料测得的%1没有结果：%2</p>").arg(caption, htmlEscape(*error));
        return utf8(scrapeA ? wrapA(caption, body + QStringLiteral("<div>"))
                            : wrapB(caption, QStringLiteral("<p>%1的结果为：%2</p>").arg(caption, htmlEscape(*error))));
    }
    const Person &p = std::get<Person>(person);
    const QDate today = clock ? clock() : QDate::currentDate();
    QString body;
    if (caption == QStringLiteral("人物分析"))
        body = characterBody(p);
    else if (caption == QStringLiteral("事业分析"))
        body = careerBody(p);
    else if (caption == QStringLiteral("爱情分析"))
        body = loveBody(p);
    else if (caption == QStringLiteral("今日运气"))
        body = dayLuck(p, today, QStringLiteral("今日"));
    else if (caption == QStringLiteral("明日运气"))
        body = dayLuck(p, today.addDays(1), QStringLiteral("明日"));
    else if (caption == QStringLiteral("本周运气"))
        body = weekLuck(p, today);
    else
        body = advice(p);
    return utf8(scrapeA ? wrapA(caption, body) : wrapB(caption, body));
}

} // namespace

QString analysisInputProblem(const QString &surname, const QString &given, const QString &sex,
                             const QString &year, const QString &month, const QString &day)
{
    const auto person = readPerson(surname, given, sex, year, month, day);
    if (const QString *problem = std::get_if<QString>(&person))
        return *problem;
    return {};
}

void registerAnalysisPages(ContentService &service, std::function<QDate()> clock)
{
    const struct {
        const char16_t *caption;
        const char16_t *path;
        bool scrapeA;
    } pages[] = {
        {u"人物分析", u"/XingMingCeShi.html", true},
        {u"事业分析", u"/AstroCarrer.html", true},
        {u"爱情分析", u"/AstroLove.html", true},
        {u"今日运气", u"/AstrologyFortuneToday.html", false},
        {u"明日运气", u"/AstrologyFortuneTomorrow.html", false},
        {u"本周运气", u"/AstrologyFortuneWeek.html", false},
        {u"人生建议", u"/AstroTips.html", false},
    };
    for (const auto &page : pages) {
        const QString caption = QString::fromUtf16(page.caption);
        const bool scrapeA = page.scrapeA;
        service.addRoute(QString::fromUtf16(page.path), [caption, scrapeA, clock](const ServiceRequest &r) {
            return analysisPage(r, caption, scrapeA, clock);
        });
    }
}

} // namespace jm

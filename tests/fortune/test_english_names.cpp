#include "core/gbk.h"
#include "fortune/english_names.h"
#include "service/content_service.h"
#include "service/pages.h"

#include <QtTest>

using namespace jm;

class TestEnglishNames : public QObject {
    Q_OBJECT
private slots:
    // The keys follow the first pinyin letter of the first character of a one- or two-character
    // given name; longer names ask with both keys empty.
    void queryKeys()
    {
        const struct {
            const char16_t *given;
            const char *key1;
            const char *key2;
        } cases[] = {
            {u"思远", "s", "s"},  {u"晓", "sh", "x"}, {u"奇", "ch", "q"}, {u"安", "a", "i"},
            {u"嘉 怡", "j", "g"}, {u"可", "k", "ch"}, {u"欧", "o", "a"},  {u"雨", "y", "e"},
            {u"子", "z", "th"},   {u"晨", "c", "s"},  {u"明", "m", "m"},  {u"晓明亮", "", ""},
            {u"", "", ""},        {u"ab", "", ""},
        };
        for (const auto &c : cases) {
            const EnglishNameKeys keys = EnglishNameKeysFor(QString::fromUtf16(c.given));
            QCOMPARE(keys.key1, QString::fromLatin1(c.key1));
            QCOMPARE(keys.key2, QString::fromLatin1(c.key2));
        }
        QCOMPARE(
            EnglishNameQueryPath(EnglishNameKeysFor(QStringLiteral("晓")), EnglishNameSex::Girl),
            QStringLiteral("/ename/search123.asp?key1=sh&key2=x&xb=女"));
    }

    // Lines of more than five fields become rows in reply order; the length range drops names
    // outside it; "<br>" separates fields like "/".
    void replyRows()
    {
        const QString reply =
            QStringLiteral("Christopher/克里斯托弗/男性化/希腊语//人气排名第12位\r\n"
                           "Max/马克斯/男性化///人气排名第200位\r\n"
                           "short/line/only\r\n"
                           "\r\n"
                           "Mary Ann<BR>玛丽安<br>女性化<br><br>某人<br>流行于1950年代\r\n"
                           "Oliver/奥利弗/男性化/来源/名人/\r\n");
        const QList<EnglishNameRow> rows = ParseEnglishNameReply(reply, 3, 10);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].name, QStringLiteral("Max"));
        QCOMPARE(rows[0].extra, QStringLiteral("人气排名第200位 "));
        QCOMPARE(rows[1].name, QStringLiteral("MaryAnn"));
        QCOMPARE(rows[1].reading, QStringLiteral("玛丽安"));
        QCOMPARE(rows[1].extra, QStringLiteral("名人：某人 流行于1950年代 "));
        QCOMPARE(rows[2].extra, QStringLiteral("来源：来源 名人：名人 "));
        // With the range opened to 11 the eleven-letter name comes back, first.
        QCOMPARE(ParseEnglishNameReply(reply, 3, 11).value(0).name, QStringLiteral("Christopher"));
        QVERIFY(ParseEnglishNameReply(reply, 4, 10).size() == 2);
        QVERIFY(ParseEnglishNameReply(QString(), 3, 10).isEmpty());
    }

    // The page: the template's headings, one escaped row per name, the placeholder gone.
    void page()
    {
        const QString page = EnglishNamePage({{QStringLiteral("Emma"), QStringLiteral("埃玛"),
                                               QStringLiteral("来源：<b>日耳曼语</b> ")}});
        QVERIFY(page.contains(QStringLiteral("charset=gb2312")));
        QVERIFY(page.contains(QStringLiteral("<title>英文名</title>")));
        QVERIFY(page.contains(QStringLiteral("background=\"backpic2.gif\"")));
        QVERIFY(page.contains(QStringLiteral("#FF3300\">Emma<")));
        QVERIFY(page.contains(QStringLiteral("#3C3C3C\">埃玛<")));
        QVERIFY(page.contains(QStringLiteral("&lt;b&gt;日耳曼语")));
        QVERIFY(!page.contains(QStringLiteral("替换")));
        QVERIFY(!page.contains(QStringLiteral("{/")));
        QVERIFY(!EnglishNamePage({}).contains(QStringLiteral("替换")));
    }

    // The service: names of the leaning starting with either key, most given first, capped;
    // bad keys and leanings get a clear 400 reply.
    void service()
    {
        ContentService service;
        registerAllPages(service);
        auto ask = [&](const QString &query) {
            ServiceRequest r;
            r.method = "GET";
            r.path = QStringLiteral("/ename/search123.asp");
            for (const QString &pair : query.split(QLatin1Char('&')))
                r.query.insert(pair.section(QLatin1Char('='), 0, 0),
                               pair.section(QLatin1Char('='), 1));
            return service.dispatch(r);
        };
        const ServiceReply girls = ask(QStringLiteral("key1=sh&key2=x&xb=女"));
        QCOMPARE(girls.status, 200);
        const QList<EnglishNameRow> rows = ParseEnglishNameReply(fromGbk(girls.body), 1, 20);
        QVERIFY(rows.size() > 5);
        QStringList names;
        for (const EnglishNameRow &r : rows) {
            QVERIFY2(r.name.startsWith(QLatin1String("Sh")) || r.name.startsWith(QLatin1Char('X')),
                     qPrintable(r.name));
            QVERIFY(!r.reading.isEmpty());
            QVERIFY(r.extra.contains(QStringLiteral("人气排名第")));
            names << r.name;
        }
        QVERIFY(names.indexOf(QStringLiteral("Sharon")) >= 0);
        QVERIFY(names.indexOf(QStringLiteral("Sharon")) < names.indexOf(QStringLiteral("Shelby")));
        QVERIFY(!names.contains(QStringLiteral("Shawn"))); // a boy's name
        QVERIFY(fromGbk(girls.body).contains(QStringLiteral("Sharon/莎伦/女性化/")));

        const ServiceReply all = ask(QStringLiteral("key1=&key2=&xb=男"));
        const QList<EnglishNameRow> boys = ParseEnglishNameReply(fromGbk(all.body), 1, 20);
        QCOMPARE(boys.size(), 200);
        QCOMPARE(boys.first().name, QStringLiteral("James"));
        QCOMPARE(boys.first().reading, QStringLiteral("詹姆斯"));

        // Forms in common use; names of other languages spelt by their own language; a form that
        // is no customary one says which table spelt it.
        const struct {
            const char *name;
            const char16_t *xb;
            const char16_t *reading;
            const char16_t *table; // nullptr: a customary form, no mark
        } forms[] = {
            {"Ximena", u"女", u"希梅娜", u"西班牙语译音表"},
            {"Javier", u"男", u"哈维尔", nullptr},
            {"Jorge", u"男", u"豪尔赫", nullptr},
            {"Giovanni", u"男", u"乔瓦尼", nullptr},
            {"Ahmed", u"男", u"艾哈迈德", nullptr},
            {"Jose", u"男", u"何塞", nullptr},
            {"Juan", u"男", u"胡安", nullptr},
            {"Alejandro", u"男", u"亚历杭德罗", nullptr},
            {"Miguel", u"男", u"米格尔", nullptr},
            {"Diego", u"男", u"迭戈", nullptr},
            {"Omar", u"男", u"奥马尔", nullptr},
            {"Andre", u"男", u"安德烈", nullptr},
            {"Rene", u"中性", u"勒内", nullptr},
            {"Gianna", u"女", u"贾娜", u"意大利语译音表"},
            {"Jude", u"男", u"裘德", nullptr},
            {"Jon", u"男", u"乔恩", nullptr},
            {"Lynne", u"女", u"琳恩", nullptr},
            {"Marshall", u"男", u"马歇尔", nullptr},
            {"Graham", u"男", u"格雷厄姆", nullptr},
            {"Ashley", u"女", u"阿什莉", nullptr},
            {"Michael", u"男", u"迈克尔", nullptr},
            {"Brantley", u"男", u"布兰特利", u"英语译音表"},
        };
        for (const auto &f : forms) {
            const QString name = QString::fromLatin1(f.name);
            const ServiceReply r = ask(QStringLiteral("key1=%1&key2=&xb=%2")
                                           .arg(name.left(3).toLower(), QString::fromUtf16(f.xb)));
            const QList<EnglishNameRow> found = ParseEnglishNameReply(fromGbk(r.body), 1, 20);
            const auto it =
                std::find_if(found.begin(), found.end(),
                             [&](const EnglishNameRow &row) { return row.name == name; });
            QVERIFY2(it != found.end(), f.name);
            QCOMPARE(it->reading, QString::fromUtf16(f.reading));
            if (f.table)
                QVERIFY2(it->extra.contains(
                             QStringLiteral("中文读音按%1拼写").arg(QString::fromUtf16(f.table))),
                         qPrintable(it->extra));
            else
                QVERIFY2(!it->extra.contains(QStringLiteral("译音表")), qPrintable(it->extra));
        }

        for (const QString &bad :
             {QStringLiteral("key1=1&key2=a&xb=男"), QStringLiteral("key1=a&key2=&xb=男女"),
              QStringLiteral("key1=abcdef&key2=a&xb=中性"),
              QStringLiteral("key1=é&key2=a&xb=女")}) {
            const ServiceReply r = ask(bad);
            QCOMPARE(r.status, 400);
            QVERIFY(ParseEnglishNameReply(fromGbk(r.body), 1, 20).isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TestEnglishNames)
#include "test_english_names.moc"

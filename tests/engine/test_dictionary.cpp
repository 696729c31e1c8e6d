// The character dictionary and the built-in tables it reads.

#include "core/gbk.h"
#include "core/resources.h"
#include "engine/builtin_tables.h"
#include "engine/char_query.h"
#include "engine/dictionary.h"

#include <opencc/opencc.h>

#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

using namespace jm;

namespace {

QString engineTable(const char *file)
{
    return readResourceText(QStringLiteral(":/engine/") + QLatin1String(file));
}


const QString kOutsideGbk = QStringLiteral("\u3400");        // CJK extension A, not in GBK
const QString kOutsideBmp = QStringLiteral("\U00020000");    // 𠀀
const QString kGbkNotGb2312 = QStringLiteral("骉");          // in GBK and the tables, not GB2312
const QString kNoReading = QStringLiteral("兙");             // in GBK, no reading in any source

} // namespace

class TestDictionary : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

private slots:
    // The character queries of pages 五 and 康: characters with their value, spaces kept, the rest
    // passed over; empty and over-long input refused.
    void characterQueries()
    {
        QCOMPARE(CharQueryText(QStringLiteral("刘 江海"), true), QStringLiteral("刘(15) 江(7)海(11)"));
        QCOMPARE(CharQueryText(QStringLiteral("刘 江海"), false), QStringLiteral("刘(金) 江(水)海(水)"));
        QCOMPARE(CharQueryText(QStringLiteral("ab1,张！丂😀"), true), QStringLiteral("张(11)"));
        QCOMPARE(CharQueryProblem(QString()), QStringLiteral("请输入至少一个字"));
        QCOMPARE(CharQueryProblem(QString(99, QChar(u'张'))), QString());
        QCOMPARE(CharQueryProblem(QString(100, QChar(u'张'))), QStringLiteral("输入的文字不能超过100个"));
        QCOMPARE(CharQueryProblem(QString(199, QLatin1Char('a'))), QString());
    }

    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("NORVEX_HOME", m_home.path().toUtf8());
        LoadDictionary();
    }

    void kangxiStrokes_data()
    {
        QTest::addColumn<QString>("ch");
        QTest::addColumn<int>("strokes");
        // Name stroke table.
        QTest::newRow("健") << "健" << 11;
        QTest::newRow("江") << "江" << 7;
        QTest::newRow("海") << "海" << 11;
        QTest::newRow("李") << "李" << 7;
        QTest::newRow("司") << "司" << 5;
        QTest::newRow("懿") << "懿" << 22;
        // Traditional stroke table.
        QTest::newRow("轩") << "轩" << 10;
        QTest::newRow("刘") << "刘" << 15;
        QTest::newRow("马") << "马" << 10;
        QTest::newRow("张") << "张" << 11;
        QTest::newRow("鹦") << "鹦" << 28;
        // Fixed stroke table; 哎 is listed twice (8, then 11): the first entry counts.
        QTest::newRow("啊") << "啊" << 16;
        QTest::newRow("哎") << "哎" << 8;
        QTest::newRow("哀 (left-aligned count)") << "哀" << 9;
        // Only in the stroke groups.
        QTest::newRow("骉 group 30") << kGbkNotGb2312 << 30;
        // Numerals count their value; radicals in full form.
        QTest::newRow("一") << "一" << 1;
        QTest::newRow("四") << "四" << 4;
        QTest::newRow("九") << "九" << 9;
        QTest::newRow("泰 (own strokes)") << "泰" << 10;
        QTest::newRow("萧 (pinned)") << "萧" << 19;
        // Unknown or not one character.
        QTest::newRow("outside GBK") << kOutsideGbk << 0;
        QTest::newRow("outside BMP") << kOutsideBmp << 0;
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("ASCII digit") << "1" << 0;
        QTest::newRow("table punctuation") << "“" << 0;
        QTest::newRow("two characters") << "张伟" << 0;
    }
    void kangxiStrokes()
    {
        QFETCH(QString, ch);
        QFETCH(int, strokes);
        QCOMPARE(KangxiStrokes(ch), strokes);
    }

    // The Kangxi counts of the hundred most common surnames as naming books give them.
    void surnameKangxiStrokes_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<int>("strokes");
        const char *published =
            "王4 李7 张11 刘15 陈16 杨13 黄12 赵14 吴7 周8 徐10 孙10 马10 朱6 胡11 郭15 何7 "
            "林8 高10 罗20 郑19 梁11 谢17 宋7 唐10 许11 韩17 邓19 冯12 曹11 彭12 曾12 肖9 "
            "田5 董15 潘16 袁10 蔡17 蒋17 余7 于3 杜7 叶15 程12 魏18 苏22 吕7 丁2 任6 卢16 "
            "姚9 沈8 钟17 姜9 崔11 谭19 陆16 范11 汪8 廖14 石5 金8 韦9 贾13 夏10 付5 方4 邹17 "
            "熊14 白5 孟8 秦10 邱12 侯9 江7 尹4 薛19 闫11 段9 雷13 龙16 黎15 史5 陶16 贺12 "
            "毛4 郝14 顾21 龚22 邵12 万15 覃12 武8 钱16 戴18 严20 莫13 孔4 向6 常11";
        for (const QString &item : QString::fromUtf8(published).split(QLatin1Char(' '))) {
            const QString ch = item.left(1);
            QTest::newRow(qPrintable(ch)) << ch << item.mid(1).toInt();
        }
    }
    void surnameKangxiStrokes()
    {
        QFETCH(QString, surname);
        QFETCH(int, strokes);
        QCOMPARE(KangxiStrokes(surname), strokes);
    }

    void simplifiedStrokes_data()
    {
        QTest::addColumn<QString>("ch");
        QTest::addColumn<int>("strokes");
        QTest::newRow("啊") << "啊" << 10;
        QTest::newRow("鑫") << "鑫" << 24;
        QTest::newRow("明") << "明" << 8;
        QTest::newRow("阿 (second cell)") << "阿" << 7;
        QTest::newRow("齄 (last cell)") << "齄" << 23;
        // Outside GB2312 the count of the character as written.
        QTest::newRow("GBK, not GB2312") << kGbkNotGb2312 << 9;
        QTest::newRow("traditional form") << "張" << 11;
        QTest::newRow("ASCII") << "a" << -1;
        QTest::newRow("full-width punctuation") << "，" << -1;
        QTest::newRow("outside GBK") << kOutsideGbk << -1;
        QTest::newRow("outside BMP") << kOutsideBmp << -1;
        QTest::newRow("empty") << QString() << -1;
    }
    void simplifiedStrokes()
    {
        QFETCH(QString, ch);
        QFETCH(int, strokes);
        QCOMPARE(SimplifiedStrokes(ch), strokes);
    }

    void charElement_data()
    {
        QTest::addColumn<QString>("ch");
        QTest::addColumn<QString>("element");
        QTest::newRow("金 itself") << "金" << "金";
        QTest::newRow("水 itself") << "水" << "水";
        QTest::newRow("一") << "一" << "土";
        QTest::newRow("刀") << "刀" << "金";
        QTest::newRow("了") << "了" << "火";
        QTest::newRow("骉, in a line of several groups") << kGbkNotGb2312 << "水";
        QTest::newRow("鲡, after the third group label") << "鲡" << "火";
        QTest::newRow("江 (radical)") << "江" << "水";
        QTest::newRow("子 (corrected by hand)") << "子" << "水";
        // The largest surnames as naming books give them (the rule by initial would say otherwise).
        QTest::newRow("张") << "张" << "火";
        QTest::newRow("陈") << "陈" << "火";
        QTest::newRow("黄") << "黄" << "土";
        QTest::newRow("赵") << "赵" << "火";
        QTest::newRow("吴") << "吴" << "木";
        QTest::newRow("張 follows 张") << "張" << "火";
        QTest::newRow("outside the table") << kOutsideGbk << "未";
        QTest::newRow("a label's quotation mark") << "“" << "未";
        QTest::newRow("ASCII") << "x" << "未";
        QTest::newRow("empty") << QString() << "未";
    }
    void charElement()
    {
        QFETCH(QString, ch);
        QFETCH(QString, element);
        QCOMPARE(CharElement(ch), element);
    }

    void traditionalForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("traditional");
        QTest::newRow("钟") << "钟" << "鍾";
        QTest::newRow("张") << "张" << "張";
        QTest::newRow("轩") << "轩" << "軒";
        QTest::newRow("发") << "发" << "發";
        QTest::newRow("松 stays") << "松" << "松";
        QTest::newRow("surname 于 stays") << "于" << "于";
        QTest::newRow("surname 范 stays") << "范" << "范";
        QTest::newRow("surname 余 stays") << "余" << "余";
        QTest::newRow("surname 后 stays") << "后" << "后";
        QTest::newRow("name") << "张钟伟" << "張鍾偉";
        // Where OpenCC offers several forms, the one names use: the character itself when it is
        // among them, otherwise the name sense; a reviewed table decides the rest.
        QTest::newRow("征 (徵/征)") << "征" << "征";
        QTest::newRow("斗 (鬥/斗)") << "斗" << "斗";
        QTest::newRow("占 (佔/占)") << "占" << "占";
        QTest::newRow("冲 (衝/沖)") << "冲" << "沖";
        QTest::newRow("叶 (葉/叶, reviewed)") << "叶" << "葉";
        QTest::newRow("云 (雲/云, reviewed)") << "云" << "雲";
        QTest::newRow("GBK, not GB2312") << "骉" << "驫";
        QTest::newRow("already traditional") << "劉" << "劉";
        QTest::newRow("ASCII") << "Li 2" << "Li 2";
        QTest::newRow("outside BMP") << kOutsideBmp << kOutsideBmp;
        QTest::newRow("empty") << QString() << QString();
    }
    void traditionalForm()
    {
        QFETCH(QString, text);
        QFETCH(QString, traditional);
        QCOMPARE(TraditionalForm(text), traditional);
    }

    // Character by character, the traditional forms are those of OpenCC's whole s2t configuration,
    // except for the characters the override table and the 钟 rule decide.
    void traditionalFormMatchesOpenCC()
    {
        opencc_t od = opencc_open("/usr/share/opencc/s2t.json");
        if (od == reinterpret_cast<opencc_t>(-1))
            QSKIP("OpenCC's s2t.json is not installed");
        const QStringList chars = jm::Gb2312Hanzi();
        const QByteArray in = chars.join(QLatin1Char('\n')).toUtf8();
        char *out = opencc_convert_utf8(od, in.constData(), size_t(in.size()));
        QVERIFY(out);
        const QStringList expected = QString::fromUtf8(out).split(QLatin1Char('\n'));
        opencc_convert_utf8_free(out);
        opencc_close(od);
        QCOMPARE(expected.size(), chars.size());

        QSet<QString> overridden{QStringLiteral("钟")};
        for (const QString &line : engineTable("traditional_overrides.txt").split(QLatin1Char('\n'))) {
            if (!line.startsWith(QLatin1Char('#')) && !line.trimmed().isEmpty())
                overridden.insert(line.left(1));
        }
        int differ = 0;
        for (qsizetype i = 0; i < chars.size(); ++i) {
            if (overridden.contains(chars.at(i))) {
                differ += TraditionalForm(chars.at(i)) != expected.at(i);
                continue;
            }
            QCOMPARE(TraditionalForm(chars.at(i)), expected.at(i));
        }
        // The overrides really change something (于 范 余 后 …), 钟 does not (OpenCC gives 鍾 too).
        QVERIFY(differ >= 10);
    }

    void tonedPinyin_data()
    {
        QTest::addColumn<QString>("ch");
        QTest::addColumn<QString>("toned");
        QTest::newRow("阿") << "阿" << "ā,a,ē";
        // The common reading first, the others in table order.
        QTest::newRow("腌") << "腌" << "yān,ā";
        QTest::newRow("曾") << "曾" << "céng,zēng";
        QTest::newRow("思") << "思" << "sī,sāi";
        QTest::newRow("万") << "万" << "wàn,mò";
        QTest::newRow("陆") << "陆" << "lù,liù";
        QTest::newRow("旅") << "旅" << "lǚ";
        QTest::newRow("驴") << "驴" << "lü";
        QTest::newRow("女") << "女" << "nǚ";
        QTest::newRow("略") << "略" << "lüè";
        QTest::newRow("呒") << "呒" << "m2";
        QTest::newRow("长") << "长" << "cháng,zhǎng";
        QTest::newRow("蜮, also on a line without syllable") << "蜮" << "yù,";
        QTest::newRow("GBK, not GB2312") << kGbkNotGb2312 << "biāo";
        QTest::newRow("no reading anywhere") << kNoReading << "";
        QTest::newRow("ASCII") << "a" << "";
        QTest::newRow("empty") << QString() << "";
    }
    void tonedPinyin()
    {
        QFETCH(QString, ch);
        QFETCH(QString, toned);
        QCOMPARE(TonedPinyin(ch), toned);
    }

    void toneMarked_data()
    {
        QTest::addColumn<QString>("syllable");
        QTest::addColumn<QString>("marked");
        QTest::newRow("a on itself") << "hao3" << "hǎo";
        QTest::newRow("o on itself") << "zhou1" << "zhōu";
        QTest::newRow("e on itself") << "er2" << "ér";
        QTest::newRow("u then i") << "gui4" << "guì";
        QTest::newRow("u then o") << "guo2" << "guó";
        QTest::newRow("u then a") << "huai2" << "huái";
        QTest::newRow("u then e") << "jue2" << "jué";
        QTest::newRow("u alone") << "jun4" << "jùn";
        QTest::newRow("i then u") << "xiu1" << "xiū";
        QTest::newRow("i then o") << "xiong2" << "xióng";
        QTest::newRow("i then a") << "xiao3" << "xiǎo";
        QTest::newRow("i alone") << "ming2" << "míng";
        QTest::newRow("v") << "nv3" << "nǚ";
        QTest::newRow("v then e") << "lve4" << "lüè";
        QTest::newRow("v first tone") << "lv1" << "lǖ";
        QTest::newRow("neutral") << "a5" << "a";
        QTest::newRow("neutral v") << "lv5" << "lü";
        QTest::newRow("no vowel") << "m2" << "m2";
        QTest::newRow("no vowel ng") << "ng4" << "ng4";
        QTest::newRow("no digit") << "hao" << "hao";
        QTest::newRow("empty") << "" << "";
    }
    void toneMarked()
    {
        QFETCH(QString, syllable);
        QFETCH(QString, marked);
        QCOMPARE(ToneMarked(syllable), marked);
    }

    void firstPinyin_data()
    {
        QTest::addColumn<QString>("ch");
        QTest::addColumn<QString>("pinyin");
        QTest::newRow("张") << "张" << "zhang";
        QTest::newRow("长") << "长" << "chang";
        QTest::newRow("女 (ü as v)") << "女" << "nv";
        QTest::newRow("簿 (fixed by hand)") << "簿" << "bu";
        QTest::newRow("traditional 張") << "張" << "zhang";
        QTest::newRow("ASCII") << "a" << "";
        QTest::newRow("outside GBK") << kOutsideGbk << "";
        QTest::newRow("empty") << QString() << "";
    }
    void firstPinyin()
    {
        QFETCH(QString, ch);
        QFETCH(QString, pinyin);
        QCOMPARE(FirstPinyin(ch), pinyin);
    }

    void kangxiCache()
    {
        QCOMPARE(CachedKangxiStrokes(QString()), 0);
        QCOMPARE(KangxiCacheText(), QString());
        QCOMPARE(CachedKangxiStrokes(u"张"), 11);
        QCOMPARE(CachedKangxiStrokes(u"伟"), 11);
        QCOMPARE(KangxiCacheText(), QStringLiteral("[张]11/[伟]11/"));
        // A character already cached is answered from the cache and not appended again.
        QCOMPARE(CachedKangxiStrokes(u"张"), 11);
        QCOMPARE(CachedKangxiStrokes(kOutsideGbk), 0);
        QCOMPARE(KangxiCacheText(), QStringLiteral("[张]11/[伟]11/[") + kOutsideGbk +
                                        QStringLiteral("]0/"));
        QCOMPARE(CachedKangxiStrokes(QString()), 0);
        QCOMPARE(KangxiCacheText(), QString());
        QCOMPARE(CachedKangxiStrokes(u"啊"), 16);
        QCOMPARE(KangxiCacheText(), QStringLiteral("[啊]16/"));
        CachedKangxiStrokes(QString());
    }

    void lookupCharInfo()
    {
        ClearSurnameCache();
        const CharInfo zhang = LookupCharInfo(u"张");
        QCOMPARE(zhang.ch, QStringLiteral("张"));
        QCOMPARE(zhang.simplifiedStrokes, 7);
        QCOMPARE(zhang.kangxiStrokes, 11);
        QCOMPARE(zhang.pinyin, QStringLiteral("zhang"));
        QCOMPARE(zhang.element, QStringLiteral("火")); // as naming books give it
        QCOMPARE(zhang.traditional, QStringLiteral("張"));

        // Only the wanted fields are computed; the others keep their values.
        CharInfo info;
        info.pinyin = QStringLiteral("keep");
        info.traditional = QStringLiteral("keep");
        LookupCharInfo(u"江", CharField::KangxiStrokes | CharField::Element, info);
        QCOMPARE(info.ch, QStringLiteral("江"));
        QCOMPARE(info.kangxiStrokes, 7);
        QCOMPARE(info.element, QStringLiteral("水"));
        QCOMPARE(info.simplifiedStrokes, -1);
        QCOMPARE(info.pinyin, QStringLiteral("keep"));
        QCOMPARE(info.traditional, QStringLiteral("keep"));

        // Unknown and non-Chinese characters give the neutral values.
        const CharInfo unknown = LookupCharInfo(kOutsideGbk);
        QCOMPARE(unknown.simplifiedStrokes, -1);
        QCOMPARE(unknown.kangxiStrokes, 0);
        QCOMPARE(unknown.pinyin, QString());
        QCOMPARE(unknown.element, QStringLiteral("未"));
        QCOMPARE(unknown.traditional, kOutsideGbk);
        // A lone surrogate is not a character.
        const CharInfo broken = LookupCharInfo(QString(QChar(0xD800)));
        QCOMPARE(broken.simplifiedStrokes, -1);
        QCOMPARE(broken.kangxiStrokes, 0);
        QCOMPARE(broken.element, QStringLiteral("未"));
        QCOMPARE(TonedPinyin(QString(QChar(0xDC00))), QString());
    }

    void surnameCache()
    {
        CharInfo fake;
        fake.ch = QStringLiteral("欧");
        fake.simplifiedStrokes = 1;
        fake.kangxiStrokes = 2;
        fake.pinyin = QStringLiteral("ou");
        fake.element = QStringLiteral("土");
        fake.traditional = QStringLiteral("歐");
        SetSurnameCache(fake, CharInfo());
        QCOMPARE(SurnameCache()[0], fake);

        // A cached surname character answers with all its fields, whatever was wanted.
        CharInfo info;
        LookupCharInfo(u"欧", CharField::Pinyin, info);
        QCOMPARE(info, fake);
        // The empty second entry matches nothing, not even the empty text.
        const CharInfo empty = LookupCharInfo(QString());
        QCOMPARE(empty.kangxiStrokes, 0);
        QCOMPARE(empty.element, QStringLiteral("未"));
        // Other characters are looked up as usual.
        QCOMPARE(LookupCharInfo(u"阳").kangxiStrokes, 17);

        ClearSurnameCache();
        QCOMPARE(LookupCharInfo(u"欧").kangxiStrokes, 15);
    }

    // Every GB2312 hanzi is known to every lookup.
    void coverage()
    {
        const QStringList chars = jm::Gb2312Hanzi();
        QCOMPARE(chars.size(), 6763); // GB2312 levels 1 and 2, 啊 (B0A1) … 齄 (F7FE)
        QCOMPARE(chars.first(), QStringLiteral("啊"));
        QCOMPARE(chars.last(), QStringLiteral("齄"));
        for (const QString &c : chars) {
            const int simplified = SimplifiedStrokes(c);
            if (simplified < 1 || simplified > 30)
                QFAIL(qPrintable(c + QStringLiteral(": simplified strokes %1").arg(simplified)));
            const int kangxi = KangxiStrokes(c);
            if (kangxi < 1 || kangxi > 32)
                QFAIL(qPrintable(c + QStringLiteral(": Kangxi strokes %1").arg(kangxi)));
            if (CharElement(c) == QStringLiteral("未"))
                QFAIL(qPrintable(c + QStringLiteral(": no element")));
            if (FirstPinyin(c).isEmpty() || TonedPinyin(c).isEmpty())
                QFAIL(qPrintable(c + QStringLiteral(": no reading")));
            if (TraditionalForm(c).size() != 1)
                QFAIL(qPrintable(c + QStringLiteral(": traditional form ") + TraditionalForm(c)));
        }
    }

    // Popular name characters outside GB2312 and characters whose traditional form decides the
    // count, with the values naming books give: simplified strokes, Kangxi strokes, element,
    // traditional form, readings.
    void hardCases_data()
    {
        QTest::addColumn<QString>("ch");
        QTest::addColumn<int>("simplified");
        QTest::addColumn<int>("kangxi");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("traditional");
        QTest::addColumn<QString>("readings");
        const char *rows[] = {
            "玥 8 9 土 玥 yuè",   "璟 16 17 木 璟 jǐng",  "彧 10 10 土 彧 yù",    "旻 8 8 火 旻 mín",
            "喆 12 12 火 喆 zhé", "珺 11 12 木 珺 jùn",   "琇 11 12 金 琇 xiù",   "垚 9 9 土 垚 yáo",
            "祎 8 14 土 禕 yī",   "晞 11 11 火 晞 xī",    "瑄 13 14 金 瑄 xuān",  "堃 11 11 土 堃 kūn",
            "赟 16 19 土 贇 yūn", "淏 11 12 水 淏 hào",   "翀 10 10 金 翀 chōng", "玹 9 10 金 玹 xuán",
            "湉 12 13 水 湉 tián", "婳 11 15 水 嫿 huà",  "姮 9 9 水 姮 héng",    "芃 6 9 木 芃 péng",
            "征 8 8 金 征 zhēng", "冲 6 8 水 沖 chōng,chòng", "斗 4 4 火 斗 dǒu,dòu", "占 5 5 金 占 zhàn,zhān",
            "张 7 11 火 張 zhāng", "陈 7 16 火 陳 chén",  "黄 11 12 土 黃 huáng", "赵 9 14 火 趙 zhào",
            "吴 7 7 木 吳 wú",
        };
        for (const char *row : rows) {
            const QStringList f = QString::fromUtf8(row).split(QLatin1Char(' '));
            QTest::newRow(row) << f[0] << f[1].toInt() << f[2].toInt() << f[3] << f[4] << f[5];
        }
    }
    void hardCases()
    {
        QFETCH(QString, ch);
        const CharInfo info = LookupCharInfo(ch);
        QTEST(info.simplifiedStrokes, "simplified");
        QTEST(info.kangxiStrokes, "kangxi");
        QTEST(info.element, "element");
        QTEST(info.traditional, "traditional");
        QTEST(TonedPinyin(ch), "readings");
    }

    // Every CJK ideograph of GBK has a stroke count, an element and one traditional form; all but
    // a few compatibility ideographs have a reading.
    void gbkCoverage()
    {
        QStringDecoder gbk("GBK", QStringConverter::Flag::Stateless);
        QVERIFY(gbk.isValid());
        int count = 0, withoutReading = 0;
        for (int b1 = 0x81; b1 <= 0xFE; ++b1) {
            for (int b2 = 0x40; b2 <= 0xFE; ++b2) {
                const char bytes[2] = {char(b1), char(b2)};
                const QString c = gbk.decode(QByteArrayView(bytes, 2));
                if (c.size() != 1 || !((c.at(0) >= u'\u4E00' && c.at(0) <= u'\u9FFF') ||
                                       (c.at(0) >= u'\uF900' && c.at(0) <= u'\uFAFF')))
                    continue;
                ++count;
                if (KangxiStrokes(c) < 1 || SimplifiedStrokes(c) < 1 ||
                    CharElement(c) == QStringLiteral("未") || TraditionalForm(c).size() != 1)
                    QFAIL(qPrintable(c + QStringLiteral(" is incomplete")));
                withoutReading += TonedPinyin(c).isEmpty();
            }
        }
        QVERIFY(count > 20000);
        QVERIFY2(withoutReading < 40, qPrintable(QString::number(withoutReading)));
    }

    void sections()
    {
        QCOMPARE(ReadSection(QStringLiteral("汉字五行属性")), engineTable("element_table.txt"));
        QCOMPARE(ReadSection(QStringLiteral("无此节")), QString());
        QCOMPARE(ReadSection(QStringLiteral("汉字.行属性")), QString());
        QCOMPARE(SymbolItem(1), QStringLiteral("  "));
        QCOMPARE(SymbolItem(2), QStringLiteral(" "));
        QCOMPARE(SymbolItem(3), QStringLiteral("/"));
        QCOMPARE(SymbolItem(4), QStringLiteral("\\"));
        QCOMPARE(SymbolItem(5), QStringLiteral("邹"));
        QCOMPARE(SymbolItem(6), QStringLiteral("男2"));
        QCOMPARE(SymbolItem(11), QStringLiteral("女3_2"));
        QVERIFY(SymbolItem(12).startsWith(QStringLiteral("https://")));
        QCOMPARE(SymbolItem(13), QStringLiteral("name.htm"));
        QCOMPARE(SymbolItem(0), QString());
        QCOMPARE(SymbolItem(14), QString());
        QVERIFY(engineTable("section_text.txt").startsWith(QStringLiteral("[测试]\n")));
    }

    void namingConfig()
    {
        const NamingConfig &c = BuiltInNamingConfig();
        QCOMPARE(c.statusWord, QStringLiteral("继续"));
        QCOMPARE(c.count, QStringLiteral("4"));
        QCOMPARE(c.auspiciousText,
                 QStringLiteral("1,3,5,7,8,11,13,15,16,18,21,23,24,25,31,32,33,35,37,39,41,45,47,"
                                "48,52,57,61,63,65,67,81,"));
        QCOMPARE(c.auspiciousNumbers.size(), 31);
        QCOMPARE(c.malePool.size(), 356);
        QCOMPARE(c.femalePool.size(), 602);
        QCOMPARE(QSet<QString>(c.malePool.cbegin(), c.malePool.cend()).size(), 356);
        QCOMPARE(QSet<QString>(c.femalePool.cbegin(), c.femalePool.cend()).size(), 602);
        QCOMPARE(c.malePool.mid(0, 5).join(QString()), QStringLiteral("依豪雷逸若"));
        QCOMPARE(c.femalePool.mid(0, 5).join(QString()), QStringLiteral("嫦曦美琳佑"));
        QCOMPARE(c.weights.join(QLatin1Char('\\')), QStringLiteral("|\\1\\2\\3\\5\\格"));
        // Every pool character can be scored.
        for (const QString &ch : c.malePool + c.femalePool) {
            if (KangxiStrokes(ch) <= 0 || SimplifiedStrokes(ch) <= 0 ||
                CharElement(ch) == QStringLiteral("未"))
                QFAIL(qPrintable(ch));
        }
    }

    void luckTable()
    {
        const QString lucks = QStringLiteral(
            "大吉 大凶 大吉 凶 大吉 半吉 吉 吉 凶 凶 大吉 凶 大吉 凶 大吉 大吉 半吉 大吉 凶 凶 大吉 凶 "
            "大吉 大吉 大吉 半吉 半吉 凶 半吉 半吉 大吉 大吉 大吉 大凶 大吉 凶 大吉 半吉 大吉 凶 大吉 "
            "凶 凶 凶 大吉 凶 大吉 大吉 半吉 凶 半吉 大吉 凶 凶 半吉 凶 大吉 半吉 凶 凶 大吉 凶 大吉 "
            "凶 大吉 凶 大吉 凶 凶 凶 半吉 半吉 凶 凶 半吉 凶 半吉 凶 凶 凶 大吉");
        const QStringList list = lucks.split(QLatin1Char(' '));
        QCOMPARE(list.size(), 81);
        QString table = QStringLiteral("|");
        for (int n = 1; n <= 81; ++n) {
            QCOMPARE(NumberLuck(n), list.at(n - 1));
            table += QString::number(n) + QLatin1Char('|') + list.at(n - 1) + QLatin1Char('|');
        }
        QCOMPARE(engineTable("luck_table.txt").trimmed(), table);
        QCOMPARE(NumberLuck(0), QString());
        QCOMPARE(NumberLuck(82), QString());
    }

    // The rows of the tables that other parts of the program and its users know.
    void tableRows()
    {
        const QString element = engineTable("element_table.txt");
        QVERIFY(element.startsWith(QStringLiteral(
            "{1}\n“土”：一乙\n{2}\n“金”：匕刀人入厶\n“水”：勹卜乜\n“火”：刁丁二力了\n“土”：又\n")));
        QVERIFY(element.endsWith(QStringLiteral("{30}\n“金”：爨　　 “水”：骉　　 “火”：鲡馕\n")));
        QVERIFY(engineTable("stroke_groups.txt")
                    .startsWith(QStringLiteral("{1}\n：一乙\n{2}\n：匕刀人入厶\n")));
        const QString names = engineTable("name_strokes.txt").trimmed();
        QVERIFY(names.startsWith(QStringLiteral("√健|11|√柏|9|√金|8|√傲|13|")));
        QVERIFY(names.endsWith(QStringLiteral("√灌|22|√蘩|23|√罐|24|")));
        const QString traditional = engineTable("traditional_strokes.txt").trimmed();
        QVERIFY(traditional.startsWith(QStringLiteral("√轩|軒|10|√泽|澤|17|√荣|榮|14|")));
        QVERIFY(traditional.endsWith(QStringLiteral("√骥|驥|27|√骧|驤|27|√鹦|鸚|28|")));
        const QString fixed = engineTable("fixed_strokes.txt");
        QVERIFY(fixed.startsWith(QStringLiteral("啊16 阿13 埃10 挨11 哎 8 哎11 唉10 哀9 ")));
        QVERIFY(!fixed.trimmed().endsWith(QLatin1Char(' ')));
        const QStringList pinyin = engineTable("pinyin_table.txt").trimmed().split(QLatin1Char('\n'));
        QCOMPARE(pinyin.mid(0, 3), QStringList({QStringLiteral("a1 阿啊呵腌吖锕"),
                                                 QStringLiteral("a2 啊呵嗄"),
                                                 QStringLiteral("a3 啊呵")}));
        QCOMPARE(pinyin.last(), QStringLiteral("zuo4 作做坐座凿柞怍胙阼唑祚酢"));
        QVERIFY(pinyin.contains(QStringLiteral("蜮")));
        const QStringList simplified =
            engineTable("simplified_strokes.txt").split(QRegularExpression(QStringLiteral("\\s+")),
                                                        Qt::SkipEmptyParts);
        QCOMPARE(simplified.size(), 6768);
        QCOMPARE(simplified.mid(0, 10).join(QLatin1Char(' ')),
                 QStringLiteral("10 7 10 10 8 10 9 11 17 14"));
    }
};

QTEST_GUILESS_MAIN(TestDictionary)
#include "test_dictionary.moc"

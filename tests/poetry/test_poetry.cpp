// Poetry naming: the corpus and its lists, the data service's replies, the names of a poem, the
// favourites store.
#include "core/gbk.h"
#include "core/paths.h"
#include "core/text_encoding.h"
#include "engine/name_quality.h"
#include "poetry/corpus.h"
#include "poetry/favourites.h"
#include "poetry/poetry_names.h"
#include "service/content_service.h"
#include "service/pages.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace jm;

namespace {

// A request as it comes off the wire: the target percent-encoded as GBK, the way the client sends
// it.
ServiceReply get(const ContentService &service, const QString &path, const QString &query)
{
    QByteArray target = path.toLatin1();
    if (!query.isEmpty())
        target += '?' + toGbk(query).toPercentEncoding("=&");
    const auto parsed = ContentService::parse("GET", target, {}, {});
    if (const auto *reply = std::get_if<ServiceReply>(&parsed))
        return *reply;
    return service.dispatch(std::get<ServiceRequest>(parsed));
}

QString between(const QString &text, const QString &a, const QString &b)
{
    const qsizetype i = text.indexOf(a);
    if (i < 0)
        return {};
    const qsizetype j = text.indexOf(b, i + a.size());
    return j < 0 ? QString() : text.mid(i + a.size(), j - i - a.size());
}

} // namespace

class TestPoetry : public QObject {
    Q_OBJECT
    QTemporaryDir home_;
    ContentService service_;

private slots:
    void initTestCase()
    {
        qputenv("NORVEX_HOME", home_.path().toUtf8());
        registerAllPages(service_);
    }

    // The built-in lists: their fixed ends and counts, every listed poet backed by the corpus.
    void builtInLists()
    {
        const QStringList &poets = PoetList();
        QCOMPARE(poets.size(), 4852);
        QCOMPARE(poets.mid(0, 5),
                 (QStringList{u"李白"_qs, u"白居易"_qs, u"李清照"_qs, u"马致远"_qs, u"王昌龄"_qs}));
        QCOMPARE(poets.mid(4848),
                 (QStringList{u"宗元豫"_qs, u"冷士嵋"_qs, u"蒋易"_qs, u"沈士柱"_qs}));
        QCOMPARE(QSet<QString>(poets.begin(), poets.end()).size(), poets.size());
        QVERIFY(!PoemCorpus::isLoaded()); // the lists do not need the corpus

        const PoemCorpus &corpus = PoemCorpus::instance();
        QVERIFY(PoemCorpus::isLoaded());
        QStringList without;
        for (const QString &poet : poets) {
            if (corpus.poemsOf(poet).isEmpty())
                without << poet;
        }
        // Only the four fixed names at the end have no poems in the package.
        QCOMPARE(without, poets.mid(4848));
        // After the five fixed names the list runs from the poet with the most poems down.
        for (qsizetype i = 6; i < 4848; ++i)
            QVERIFY2(corpus.poemsOf(poets[i - 1]).size() >= corpus.poemsOf(poets[i]).size(),
                     qPrintable(poets[i]));

        const QStringList &list = DefaultPoemList();
        QCOMPARE(list.size(), 971);
        QVERIFY(list.contains(u"李白: 静夜思 /105"_qs));
        QCOMPARE(list.first(), u"李白: 望庐山瀑布水二首 二 /7"_qs);
        QCOMPARE(list.last(), u"唐寅: 李白图 /94084"_qs);
        for (const QString &line : list.mid(0, 970)) {
            const int id = line.mid(line.indexOf(u'/') + 1).toInt();
            const auto poem = corpus.poem(id);
            QVERIFY2(poem && poem->poet == u"李白"_qs && PoemListLine(*poem) == line,
                     qPrintable(line));
        }
    }

    // Poems as parents read them: the text of school and of 唐诗三百首 first, the larger
    // collection's wording as "又作"; variant characters of the sources (鴈 猨 疎 桮 飜) in their
    // standard forms.
    void poemTexts_data()
    {
        QTest::addColumn<QString>("poet");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("verses");
        QTest::addColumn<QStringList>("other"); // the lines shown as "又作"
        QTest::newRow("静夜思: school text")
            << u"李白"_qs << u"静夜思"_qs
            << QStringList{u"床前明月光，疑是地上霜。"_qs, u"举头望明月，低头思故乡。"_qs}
            << QStringList{u"又作：床前看月光，疑是地上霜。举头望山月，低头思故乡。"_qs};
        QTest::newRow("望天门山: school text, one verse differs")
            << u"李白"_qs << u"望天门山"_qs
            << QStringList{u"天门中断楚江开，碧水东流至此回。"_qs,
                           u"两岸青山相对出，孤帆一片日边来。"_qs}
            << QStringList{u"又作：天门中断楚江开，碧水东流至北回。"_qs};
        QTest::newRow("枫桥夜泊: 唐诗三百首")
            << u"张继"_qs << u"枫桥夜泊"_qs
            << QStringList{u"月落乌啼霜满天，江枫渔火对愁眠。"_qs,
                           u"姑苏城外寒山寺，夜半钟声到客船。"_qs}
            << QStringList{u"又作：月落乌啼霜满天，江枫渔父对愁眠。"_qs};
        QTest::newRow("望庐山瀑布: the same everywhere")
            << u"李白"_qs << u"望庐山瀑布水二首 二"_qs
            << QStringList{u"日照香炉生紫烟，遥看瀑布挂前川。"_qs,
                           u"飞流直下三千尺，疑是银河落九天。"_qs}
            << QStringList{};
        QTest::newRow("早下江宁: 鴈 猨")
            << u"钱起"_qs << u"早下江宁"_qs
            << QStringList{u"暮天微雨散，凉吹片帆轻。"_qs, u"云物高秋节，山川孤客情。"_qs,
                           u"霜苹留楚水，寒雁别吴城。"_qs, u"宿浦有归梦，愁猿莫夜鸣。"_qs}
            << QStringList{};
        QTest::newRow("与庞复言携酒望洞庭: 桮 疎 飜")
            << u"朱庆余"_qs << u"与庞复言携酒望洞庭"_qs
            << QStringList{u"南湖春色通平远，贪记诗情忘酒杯。"_qs,
                           u"帆自巴陵山下过，雨从神女峡边来。"_qs,
                           u"青蒲映水疏还密，白鸟翻空去复回。"_qs,
                           u"尽日与君同看望，了然胜见画屏开。"_qs}
            << QStringList{};
    }
    void poemTexts()
    {
        QFETCH(QString, poet);
        QFETCH(QString, title);
        QFETCH(QStringList, verses);
        QFETCH(QStringList, other);
        const PoemCorpus &corpus = PoemCorpus::instance();
        std::optional<Poem> found;
        for (int id : corpus.poemsOf(poet)) {
            if (corpus.poem(id)->title == title)
                found = corpus.poem(id);
        }
        QVERIFY(found);
        QCOMPARE(found->verses, verses);
        QCOMPARE(PoemOtherLines(*found), other);
    }
    void pinnedIds()
    {
        const PoemCorpus &corpus = PoemCorpus::instance();
        QCOMPARE(corpus.listLine(105), u"李白: 静夜思 /105"_qs);
        QCOMPARE(corpus.listLine(7), u"李白: 望庐山瀑布水二首 二 /7"_qs);
    }
    // No character outside 通用规范汉字表 that the build replaces by a standard one (the generated
    // record data/poetry/variant_map.txt) is left anywhere in the corpus: not in a verse, a title,
    // a poet's name or an other reading.
    void noVariantCharacters()
    {
        QFile file(QStringLiteral(JM_VARIANT_MAP));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QHash<QChar, QChar> variants;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            const QStringList f = line.split(u'\t');
            if (f.size() == 4 && f[0].size() == 1 && f[1].size() == 1)
                variants.insert(f[0][0], f[1][0]);
        }
        QVERIFY(variants.size() > 500);
        QCOMPARE(variants.value(u'疎'), u'疏');
        QCOMPARE(variants.value(u'桮'), u'杯');
        const PoemCorpus &corpus = PoemCorpus::instance();
        QHash<QChar, int> left;
        int outside = 0;
        for (const QString &poet : PoetList()) {
            for (int id : corpus.poemsOf(poet)) {
                const Poem p = *corpus.poem(id);
                QString all = p.poet + p.title + p.verses.join(QString());
                for (const QStringList &o : p.others)
                    all += o.join(QString());
                for (const QChar c : all) {
                    if (c.unicode() < 0x3400 || c.isPunct() || StandardCharLevel(c) > 0)
                        continue;
                    ++outside;
                    if (variants.contains(c))
                        ++left[c];
                }
            }
        }
        QVERIFY(outside > 0); // rare characters without a standard form stay (鹓, 甃)
        QVERIFY2(left.isEmpty(),
                 qPrintable(QStringList(left.keyBegin(), left.keyEnd()).join(QString())));
    }
    void otherReadingsFromText()
    {
        const PoemCorpus c = PoemCorpus::fromText(
            u"1\t甲\t题\t一句，|二句。\t一句，|三句。\t四句|五句|六句\n2\t乙\t题\t句\t\n"_qs);
        QCOMPARE(c.size(), 2);
        const Poem p = *c.poem(1);
        QCOMPARE(p.verses, (QStringList{u"一句，"_qs, u"二句。"_qs}));
        QCOMPARE(p.others.size(), 2);
        QVERIFY(c.poem(2)->others.isEmpty());
        QVERIFY(PoemOtherLines(*c.poem(2)).isEmpty());
    }
    // How much of an other reading the page shows: what differs, at the finest cut that lines up.
    void otherLines_data()
    {
        QTest::addColumn<QStringList>("verses");
        QTest::addColumn<QStringList>("other");
        QTest::addColumn<QString>("line");
        const QStringList three{u"春风吹绿野，"_qs, u"细雨润花红。"_qs, u"明月照高楼。"_qs};
        QTest::newRow("verse by verse")
            << three << QStringList{u"春风吹绿野，"_qs, u"细雨湿花红。"_qs, u"明月照高楼。"_qs}
            << u"又作：细雨湿花红。"_qs;
        QTest::newRow("sentence by sentence")
            << three << QStringList{u"春风吹绿野，细雨润花红。"_qs, u"明月照西楼。"_qs}
            << u"又作：明月照西楼。"_qs;
        QTest::newRow("clauses, one left out between")
            << QStringList{u"一二三，四五六，七八九。"_qs}
            << QStringList{u"一二十，四五六。"_qs, u"七八百。"_qs}
            << u"又作：一二十，……七八百。"_qs;
        QTest::newRow("only shorter: the whole reading")
            << three << QStringList{u"春风吹绿野，细雨润花红。"_qs}
            << u"又作：春风吹绿野，细雨润花红。"_qs;
        QTest::newRow("punctuation only: nothing")
            << three << QStringList{u"春风吹绿野！细雨润花红？明月照高楼！"_qs} << QString();
    }
    void otherLines()
    {
        QFETCH(QStringList, verses);
        QFETCH(QStringList, other);
        QFETCH(QString, line);
        const Poem p{1, u"甲"_qs, u"题"_qs, verses, {other}};
        QCOMPARE(PoemOtherLines(p), line.isEmpty() ? QStringList() : QStringList{line});
    }
    void wholeCorpusIsSimplifiedAndLegible()
    {
        const PoemCorpus &corpus = PoemCorpus::instance();
        QVERIFY(corpus.size() > 75000);
        // Forms that exist only in traditional writing.
        const QString traditional = u"國東門書長說時為無見馬風雲龍開聞歸"_qs;
        int checked = 0;
        for (const QString &poet : PoetList().mid(0, 4848)) {
            for (int id : corpus.poemsOf(poet)) {
                const Poem p = *corpus.poem(id);
                const QString all = p.poet + p.title + p.verses.join(QString());
                for (QChar c : traditional)
                    QVERIFY2(!all.contains(c), qPrintable(QString::number(id) + all.left(30)));
                QVERIFY2(fromGbk(toGbk(all)) == all, qPrintable(QString::number(id)));
                QVERIFY2(!p.title.contains(u'/'), qPrintable(p.title));
                ++checked;
            }
        }
        QCOMPARE(checked, corpus.size());
        QVERIFY(corpus.loadMilliseconds() > 0);
    }

    void damagedPackedCorpus()
    {
        QCOMPARE(PoemCorpus::fromPacked(QByteArray("\x00\x00\x10\x00garbage", 11)).size(), 0);
        const PoemCorpus c = PoemCorpus::fromText(
            u"1\t甲\t题\t一句|二句\nx\t乙\t题\t句\n2\t\t题\t句\n3\t丙\t题\n1\t丁\t重\t句\n"_qs);
        QCOMPARE(c.size(), 1);
        QCOMPARE(c.poem(1)->verses, (QStringList{u"一句"_qs, u"二句"_qs}));
        QVERIFY(!c.poem(2));
    }

    void filterPoets_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("expected"); // -1: every poet
        QTest::newRow("empty") << QString() << -1;
        QTest::newRow("白") << u"白"_qs << -2;
        QTest::newRow("unknown") << u"没有这位诗人"_qs << 0;
        QTest::newRow("10000 characters") << QString(10000, u'白') << 0;
    }
    void filterPoets()
    {
        QFETCH(QString, keyword);
        QFETCH(int, expected);
        const QStringList got = FilterPoets(PoetList(), keyword);
        if (expected == -1) {
            QCOMPARE(got, PoetList());
        } else if (expected == -2) {
            QVERIFY(got.contains(u"李白"_qs) && got.contains(u"白居易"_qs));
            for (const QString &p : got)
                QVERIFY(p.contains(keyword));
            int all = 0;
            for (const QString &p : PoetList())
                all += p.contains(keyword);
            QCOMPARE(got.size(), all);
        } else {
            QCOMPARE(got.size(), expected);
        }
    }

    // The data service: the poem list of a poet and the page of a poem, in GBK.
    void serviceReplies()
    {
        ServiceReply r = get(service_, u"/stitlelist2.asp"_qs, u"sname=李白"_qs);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.contentType, QByteArray(kHtmlGbk));
        const QStringList lines = fromGbk(r.body).split(u"\r\n"_qs);
        QCOMPARE(lines.size(), PoemCorpus::instance().poemsOf(u"李白"_qs).size());
        QVERIFY(lines.contains(u"李白: 静夜思 /105"_qs));
        for (const QString &line : lines)
            QVERIFY(line.startsWith(u"李白: "_qs) && line.count(u'/') == 1);

        r = get(service_, u"/sword.asp"_qs, u"id=105&v=15.0&k=1"_qs);
        QCOMPARE(r.status, 200);
        const QString page = fromGbk(r.body);
        QCOMPARE(between(page, u"<title>"_qs, u"</title>"_qs), u"李白: 静夜思"_qs);
        QCOMPARE(PoemPageBody(page).remove(u"\r\n"_qs),
                 u"床前明月光，疑是地上霜。<br>举头望明月，低头思故乡。<br>"_qs);
        QVERIFY(between(page, u"<body>"_qs, u"</body>"_qs)
                    .contains(u"又作：床前看月光，疑是地上霜。举头望山月，低头思故乡。"_qs));
        QVERIFY(page.contains(u"charset=gb2312"_qs));
    }
    void serviceBadInput_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("emptyBody");
        QTest::newRow("unknown poet")
            << u"/stitlelist2.asp"_qs << u"sname=无此人"_qs << 200 << true;
        QTest::newRow("no poet") << u"/stitlelist2.asp"_qs << QString() << 200 << true;
        QTest::newRow("long poet")
            << u"/stitlelist2.asp"_qs << (u"sname="_qs + QString(10000, u'李')) << 200 << true;
        QTest::newRow("unknown id") << u"/sword.asp"_qs << u"id=99999999"_qs << 404 << false;
        QTest::newRow("id not a number") << u"/sword.asp"_qs << u"id=静夜思"_qs << 400 << false;
        QTest::newRow("negative id") << u"/sword.asp"_qs << u"id=-105"_qs << 400 << false;
    }
    void serviceBadInput()
    {
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(int, status);
        QFETCH(bool, emptyBody);
        const ServiceReply r = get(service_, path, query);
        QCOMPARE(r.status, status);
        QCOMPARE(r.body.isEmpty(), emptyBody);
    }
    void tutorialPage()
    {
        const ServiceReply r = get(service_, u"/help3/"_qs, QString());
        QCOMPARE(r.status, 200);
        const QString page = fromGbk(r.body);
        QVERIFY(page.contains(u"<h1>诗词取名详细教程</h1>"_qs));
        QVERIFY(page.contains(u"勾选"_qs) && page.contains(u"收藏"_qs));
    }
    // ---- names from a poem

    void pageToGrid()
    {
        const QString page = *PoemPageHtml(PoemCorpus::instance(), 105);
        QCOMPARE(PoemTitleText(PoemPageTitle(page)), u"李白《 静夜思》"_qs);
        const QString text = CleanPoemText(PoemPageBody(page));
        // The grid is made of the shown text; the other reading under it stays out.
        QVERIFY(page.contains(u"又作：床前看月光"_qs));
        QCOMPARE(
            text.split(u"\r\n"_qs, Qt::SkipEmptyParts),
            (QStringList{u"床前明月光"_qs, u"疑是地上霜"_qs, u"举头望明月"_qs, u"低头思故乡"_qs}));
        const QList<QStringList> rows = CharGridRows(text);
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0], (QStringList{u"床"_qs, u"前"_qs, u"明"_qs, u"月"_qs, u"光"_qs}));
    }
    void gridLimits_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("firstRowLength");
        QTest::newRow("12 characters show 9") << u"一二三四五六七八九十百千。"_qs << 1 << 9;
        QTest::newRow("two characters make no row") << u"春风，<br>明月照高楼。"_qs << 1 << 5;
        QTest::newRow("25 lines show 20")
            << QString(u"天地玄黄宇宙洪荒。"_qs).repeated(25) << 20 << 8;
        QTest::newRow("full-width and numbers") << u"［1］山高月小，水落石出！"_qs << 2 << 4;
        QTest::newRow("only punctuation") << u"，。！？"_qs << 0 << 0;
    }
    void gridLimits()
    {
        QFETCH(QString, body);
        QFETCH(int, rows);
        QFETCH(int, firstRowLength);
        const QList<QStringList> grid = CharGridRows(CleanPoemText(body));
        QCOMPARE(grid.size(), rows);
        if (rows > 0)
            QCOMPARE(grid[0].size(), firstRowLength);
    }

    void threeCharactersSixNames()
    {
        QList<int> counters;
        const QStringList chars = CollectCharacters({u"星"_qs, u"语"_qs, u"星"_qs, u"云"_qs});
        QCOMPARE(chars, (QStringList{u"星"_qs, u"语"_qs, u"云"_qs})); // 星 ticked twice, once
        const QList<QStringList> rows = GeneratePoetryNames(u"赵"_qs, chars, [&](int c, int total) {
            QCOMPARE(total, 9);
            counters << c;
        });
        QCOMPARE(counters, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        QStringList names;
        for (const QStringList &r : rows)
            names << r[1];
        QCOMPARE(names, (QStringList{u"赵星语"_qs, u"赵星云"_qs, u"赵语星"_qs, u"赵语云"_qs, u"赵云星"_qs, u"赵云语"_qs}));
        // Each row is scored like every other list of the program, with the score its report shows.
        const NameCandidate c = MakeNameCandidate(u"赵"_qs, u"星语"_qs);
        QCOMPARE(rows[0], (QStringList{QString(), c.name, c.elements, c.grids, c.sancai, c.score}));

        ResultListModel model(PoetryResultColumns());
        model.appendRows(rows);
        SortPoetryResults(&model);
        for (int r = 0; r < model.rowCount(); ++r) {
            QCOMPARE(model.cell(r, 0), QString::number(r + 1));
            if (r > 0)
                QVERIFY(model.cell(r - 1, 5).toDouble() >= model.cell(r, 5).toDouble());
        }
    }
    void scoreCut_data()
    {
        QTest::addColumn<QString>("score");
        QTest::addColumn<QString>("shown");
        // The report's score, not its whole part: 99.5 stays 99.5.
        QTest::newRow("99.5") << u"99.5"_qs << u"99.5"_qs;
        QTest::newRow("100") << u"100"_qs << u"100"_qs;
        QTest::newRow("87.04") << u"87.04"_qs << u"87"_qs;
        QTest::newRow("99.96 rounds first") << u"99.96"_qs << u"100"_qs;
        QTest::newRow("0") << u"0"_qs << u"0"_qs;
    }
    void scoreCut()
    {
        QFETCH(QString, score);
        QFETCH(QString, shown);
        QCOMPARE(PoetryScoreText(score), shown);
    }
    void workerCountsAndCancels()
    {
        PoetryNameWorker worker(u"赵"_qs, {u"星"_qs, u"语"_qs, u"云"_qs});
        QSignalSpy rows(&worker, &BatchWorker::rowsReady);
        QSignalSpy counted(&worker, &PoetryNameWorker::counted);
        worker.start();
        QVERIFY(worker.wait(10000));
        QCoreApplication::processEvents();
        int n = 0;
        for (const QList<QVariant> &batch : rows)
            n += batch[0].value<QList<QStringList>>().size();
        QCOMPARE(n, 6);
        QVERIFY(!counted.isEmpty());
        QCOMPARE(counted.last(), (QList<QVariant>{9, 9}));

        // 180 characters: destroying the worker in the middle of its run ends it.
        QStringList many;
        for (QChar c : NameCharList().left(400))
            if (!many.contains(QString(c)) && many.size() < 180)
                many << QString(c);
        auto *big = new PoetryNameWorker(u"赵"_qs, many);
        big->start();
        QTest::qWait(20);
        delete big;
    }
    void exportText()
    {
        const QString text = PoetryExportText(
            {{u"1"_qs, u"赵星语"_qs, u"火火木"_qs, u"15,23,23,37,15"_qs, u"土火火"_qs, u"99"_qs}});
        QCOMPARE(
            text,
            u"名字/五行/五格/三才/评分\r\n赵星语    火火木    15,23,23,37,15      土火火    99        \r\n"_qs);
    }

    // ---- favourites

    void favouriteHelpers()
    {
        const QString poem = u"明月几时有\r\n把酒问青天\r\n不知天上宫阙"_qs;
        QCOMPARE(FavouriteExcerpt(poem, u"月"_qs, u"天"_qs), u"明月几时有 把酒问青天"_qs);
        QCOMPARE(FavouriteExcerpt(poem, u"青"_qs, u"天"_qs), u"把酒问青天"_qs);
        QCOMPARE(FavouriteExcerpt(poem, u"雪"_qs, u"天"_qs), u" 把酒问青天"_qs);

        // The source page: every 星 and 语 of the poem red and bold, lines two breaks apart.
        const QString page =
            FavouriteSourcePage(u"赵星语"_qs, u"某人《 星语》"_qs, u"  星语星<\r\n语云"_qs);
        QVERIFY(page.contains(u"<title>赵星语的诗词来源</title>"_qs));
        QVERIFY(page.contains(u"[赵星语]的诗词来源"_qs));
        QVERIFY(page.contains(u"<b>某人《 星语》</b>"_qs));
        const QString red = u"<font color=red ><b>%1</b></font>"_qs;
        QVERIFY(page.contains(u"<p>"_qs + red.arg(u"星"_qs) + red.arg(u"语"_qs) +
                              red.arg(u"星"_qs) + u"&lt;<br><br>"_qs + red.arg(u"语"_qs) +
                              u"云</p>"_qs));

        // The list: examples, a separator, then the surname's own favourites.
        FavouriteRecord a;
        a.id = 4;
        a.name = u"赵星语"_qs;
        QCOMPARE(FavouriteListRows({}, {a}).value(0).value(0), u"自选 1"_qs);
        const QList<QStringList> rows = FavouriteListRows({a}, {a, a});
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0][0], u"演示 1"_qs);
        QCOMPARE(rows[1], QStringList(7, QString()));
        QCOMPARE(rows[3][0], u"自选 2"_qs);
        QCOMPARE(rows[3][6], u"4"_qs);
        QCOMPARE(FavouritesExportText(rows.mid(2, 1), false), u"赵星语\r\n"_qs);
        QVERIFY(FavouritesExportText(rows.mid(2, 1), true).startsWith(u"名字/评分/来源诗词格/摘录\r\n赵星语    "_qs));
        // A favourite kept with the score cut to a whole number shows the report's score.
        FavouriteRecord kept;
        kept.surname = u"赵"_qs;
        kept.name = u"赵星语"_qs;
        kept.score = u"98"_qs;
        QCOMPARE(FavouriteListRows({}, {kept}).value(0).value(2), u"98.5"_qs);
        QCOMPARE(PoetryResultRow(u"赵"_qs, u"星"_qs, u"语"_qs).value(5), u"98.5"_qs);
    }
    void favouritesStore()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"shicizixuan.mdb"_qs);
        FavouritesStore store;
        QCOMPARE(store.open(path), FavouritesStore::OpenResult::Opened);
        FavouriteRecord r;
        r.surname = u"赵"_qs;
        r.name = u"赵星语"_qs;
        r.score = u"99"_qs;
        r.source = u"李白《 静夜思》"_qs;
        QCOMPARE(store.add(r), FavouritesStore::AddResult::Added);
        QCOMPARE(store.add(r), FavouritesStore::AddResult::Exists);
        // The duplicate check looks at every row, whatever its surname.
        FavouriteRecord other = r;
        other.surname = u"钱"_qs;
        QCOMPARE(store.add(other), FavouritesStore::AddResult::Exists);
        // Quotes in a name are data, not SQL.
        FavouriteRecord odd = r;
        odd.name = u"赵'; DROP TABLE zxlist; --"_qs;
        QCOMPARE(store.add(odd), FavouritesStore::AddResult::Added);
        FavouriteRecord qian = r;
        qian.surname = u"钱"_qs;
        qian.name = u"钱云星"_qs;
        QCOMPARE(store.add(qian), FavouritesStore::AddResult::Added);

        QCOMPARE(store.ofSurname(u"赵"_qs).size(), 2);
        QCOMPARE(store.ofSurname(u"钱"_qs).size(), 1);
        QVERIFY(store.examples().isEmpty());
        const FavouriteRecord stored = store.ofSurname(u"赵"_qs).first();
        QCOMPARE(stored.source, r.source);
        QCOMPARE(store.byId(stored.id)->name, u"赵星语"_qs);
        QVERIFY(store.remove(stored.id));
        QVERIFY(!store.byName(u"赵星语"_qs));
        // Clearing under any surname empties the whole table.
        QVERIFY(store.clear());
        QVERIFY(store.ofSurname(u"钱"_qs).isEmpty() && store.ofSurname(u"赵"_qs).isEmpty());
        QCOMPARE(QFile::permissions(path) & (QFile::ReadOther | QFile::ReadGroup),
                 QFile::Permissions());
    }
    void favouritesSurviveReopen()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"shicizixuan.mdb"_qs);
        {
            FavouritesStore store;
            QCOMPARE(store.open(path), FavouritesStore::OpenResult::Opened);
            FavouriteRecord r;
            r.surname = u"赵"_qs;
            r.name = u"赵星语"_qs;
            r.fullText = u"星\r\n语"_qs;
            QCOMPARE(store.add(r), FavouritesStore::AddResult::Added);
        }
        FavouritesStore again;
        QCOMPARE(again.open(path), FavouritesStore::OpenResult::Opened);
        QCOMPARE(again.ofSurname(u"赵"_qs).value(0).fullText, u"星\r\n语"_qs);
    }
    void damagedAndLockedFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"shicizixuan.mdb"_qs);
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(5000, 'x'));
        }
        FavouritesStore store;
        QCOMPARE(store.open(path), FavouritesStore::OpenResult::Replaced);
        QFile aside(store.keptAside());
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), QByteArray(5000, 'x')); // kept, not deleted
        QVERIFY(FavouritesStoreMessage(FavouritesStore::OpenResult::Replaced, store.keptAside())
                    .contains(store.keptAside()));
        FavouriteRecord r;
        r.surname = u"赵"_qs;
        r.name = u"赵星语"_qs;
        QCOMPARE(store.add(r), FavouritesStore::AddResult::Added);
        store.close();

        // Another program holds the file: told so, and the file left as it is.
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, u"locker"_qs);
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(u"BEGIN EXCLUSIVE"_qs));
            FavouritesStore locked;
            QCOMPARE(locked.open(path), FavouritesStore::OpenResult::Busy);
            q.exec(u"ROLLBACK"_qs);
            db.close();
        }
        QSqlDatabase::removeDatabase(u"locker"_qs);
        FavouritesStore after;
        QCOMPARE(after.open(path), FavouritesStore::OpenResult::Opened);
        QCOMPARE(after.ofSurname(u"赵"_qs).size(), 1);
    }
    void nameLog()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"赵_男_真_Name.txt"_qs);
        QVERIFY(AppendToNameLog(path, u"赵星语"_qs));
        QVERIFY(AppendToNameLog(path, u"赵星语"_qs));
        QVERIFY(AppendToNameLog(path, u"赵云星"_qs));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), u"赵星语\r\n赵云星\r\n"_qs.toUtf8());
        f.close();
        QVERIFY(RemoveFromNameLog(path, u"赵星语"_qs));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), u"赵云星\r\n"_qs.toUtf8());
        f.close();
        // A log the older program wrote in GBK keeps its names; it is written again as UTF-8.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(toGbk(u"赵云星\r\n赵明月\r\n"));
        f.close();
        QVERIFY(AppendToNameLog(path, u"赵明月"_qs)); // there already
        QVERIFY(RemoveFromNameLog(path, u"赵云星"_qs));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), u"赵明月\r\n"_qs.toUtf8());
        QVERIFY(NameLogFilePath(u"../x"_qs, 0).isEmpty());
        QVERIFY(NameLogFilePath(u"赵"_qs, 1).endsWith(u"/赵_女_真_Name.txt"_qs));
    }
    // ---- the command line

    void cli_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("output"); // a line of standard output, or of standard error
        QTest::newRow("poets") << QStringList{u"poetry"_qs, u"poets"_qs, u"居易"_qs} << 0
                               << u"1\t白居易"_qs;
        QTest::newRow("poems") << QStringList{u"poetry"_qs, u"poems"_qs, u"李白"_qs} << 0
                               << u"105\t静夜思"_qs;
        QTest::newRow("show") << QStringList{u"poetry"_qs, u"show"_qs, u"105"_qs} << 0
                              << u"举头望明月，低头思故乡。"_qs;
        QTest::newRow("show, other reading")
            << QStringList{u"poetry"_qs, u"show"_qs, u"105"_qs} << 0
            << u"又作：床前看月光，疑是地上霜。举头望山月，低头思故乡。"_qs;
        QTest::newRow("names") << QStringList{u"poetry"_qs, u"names"_qs,   u"赵"_qs,
                                              u"105"_qs,    u"--chars"_qs, u"月光月"_qs}
                               << 0 << u"赵光月"_qs;
        QTest::newRow("unknown poet") << QStringList{u"poetry"_qs, u"poems"_qs, u"无此人"_qs} << 1
                                      << u"诗库中没有诗人「无此人」的作品"_qs;
        QTest::newRow("unknown id") << QStringList{u"poetry"_qs, u"show"_qs, u"99999999"_qs} << 1
                                    << u"没有编号为 99999999 的诗词"_qs;
        QTest::newRow("id not a number")
            << QStringList{u"poetry"_qs, u"show"_qs, u"静夜思"_qs} << 2 << QString();
        QTest::newRow("character not in the poem")
            << QStringList{u"poetry"_qs, u"names"_qs, u"赵"_qs, u"105"_qs, u"--chars"_qs, u"星"_qs}
            << 1 << u"「星」不在这首诗的可选文字中"_qs;
        QTest::newRow("bad surname")
            << QStringList{u"poetry"_qs, u"names"_qs, u"../"_qs, u"105"_qs} << 2 << QString();
        QTest::newRow("remove unknown") << QStringList{u"favourites"_qs, u"remove"_qs, u"赵无名"_qs}
                                        << 1 << u"收藏列表中没有 [赵无名]"_qs;
    }
    void cli()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, output);
        QProcess p;
        p.start(QStringLiteral(JM_CLI_PATH), args);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), code);
        const QStringList lines =
            QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).split(u'\n');
        if (!output.isEmpty())
            QVERIFY2(std::any_of(lines.begin(), lines.end(),
                                 [&](const QString &l) { return l.contains(output); }),
                     qPrintable(lines.join(u'|')));
    }
    void cliFavourites()
    {
        const auto run = [](const QStringList &args, int *code = nullptr) {
            QProcess p;
            p.start(QStringLiteral(JM_CLI_PATH), args);
            p.waitForFinished(60000);
            if (code)
                *code = p.exitCode();
            return QJsonDocument::fromJson(p.readAllStandardOutput());
        };
        int code = -1;
        const QJsonObject added =
            run({u"favourites"_qs, u"add"_qs, u"赵月光"_qs, u"--poem"_qs, u"105"_qs, u"--json"_qs},
                &code)
                .object();
        QCOMPARE(code, 0);
        QCOMPARE(added.value(u"source"_qs).toString(), u"李白《 静夜思》"_qs);
        QCOMPARE(added.value(u"excerpt"_qs).toString(), u"床前明月光"_qs);
        run({u"favourites"_qs, u"add"_qs, u"赵月光"_qs}, &code);
        QCOMPARE(code, 1); // kept once
        QCOMPARE(run({u"favourites"_qs, u"list"_qs, u"--json"_qs}).array().size(), 1);

        // The export writes temp.txt as the window does: UTF-8, or GBK when asked for.
        const auto readTemp = [this] {
            QFile f(QDir(home_.path()).filePath(u"temp.txt"_qs));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QJsonObject plain =
            run({u"favourites"_qs, u"export"_qs, u"赵"_qs, u"--json"_qs}, &code).object();
        QCOMPARE(code, 0);
        QCOMPARE(QFileInfo(plain.value(u"file"_qs).toString()).canonicalFilePath(),
                 QFileInfo(QDir(home_.path()).filePath(u"temp.txt"_qs)).canonicalFilePath());
        QCOMPARE(plain.value(u"encoding"_qs).toString(), u"UTF-8"_qs);
        QCOMPARE(readTemp(), QByteArray("\xE8\xB5\xB5\xE6\x9C\x88\xE5\x85\x89\r\n")); // 赵月光
        run({u"favourites"_qs, u"export"_qs, u"赵"_qs, u"--details"_qs, u"--gbk"_qs}, &code);
        QCOMPARE(code, 0);
        const QByteArray gbk = readTemp();
        TextEncoding detected = TextEncoding::Utf8;
        const QString text = decodeText(gbk, &detected);
        QCOMPARE(detected, TextEncoding::Gbk);
        QVERIFY(gbk.startsWith(toGbk(u"名字/评分/来源诗词格/摘录\r\n赵月光    ")));
        QVERIFY2(text.contains(u"床前看月光"_qs), qPrintable(text));
        run({u"favourites"_qs, u"export"_qs}, &code);
        QCOMPARE(code, 2);
        run({u"favourites"_qs, u"list"_qs, u"--gbk"_qs}, &code);
        QCOMPARE(code, 2);

        run({u"favourites"_qs, u"remove"_qs, u"赵月光"_qs, u"--json"_qs}, &code);
        QCOMPARE(code, 0);
        QCOMPARE(run({u"favourites"_qs, u"list"_qs, u"--json"_qs}).array().size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestPoetry)
#include "test_poetry.moc"

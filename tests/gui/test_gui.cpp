// The desktop program driven through its real windows, offscreen, on a temporary data folder.

#include "app/addresses.h"
#include "app/app_info.h"
#include "app/browser_widget.h"
#include "app/busy_button.h"
#include "app/fortune/english_name_window.h"
#include "app/fortune/knowledge_window.h"
#include "app/fortune/surname_origin_window.h"
#include "app/generate/attribute_viewer_window.h"
#include "app/generate/classic_naming.h"
#include "app/generate/result_list_view.h"
#include "app/generate/text_filter_dialog.h"
#include "app/generators/combination_window.h"
#include "app/generators/generational_dialog.h"
#include "app/generators/high_score_window.h"
#include "app/generators/nickname_window.h"
#include "app/generators/screening_choosers.h"
#include "app/generators/screening_window.h"
#include "app/main_window.h"
#include "app/poetry/poetry_window.h"
#include "app/report_window.h"
#include "app/shared_widgets.h"
#include "app/text_viewer_window.h"
#include "app/web_page_window.h"
#include "core/baby_info.h"
#include "core/gbk.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/text_encoding.h"
#include "core/version.h"
#include "engine/builtin_tables.h"
#include "engine/dictionary.h"
#include "engine/report.h"
#include "fortune/online_readings.h"
#include "generate/classic.h"
#include "generate/list_filter.h"
#include "generate/pool_documents.h"
#include "generate/result_list.h"
#include "generators/combination.h"
#include "generators/high_score.h"
#include "generators/nickname.h"
#include "generators/screening.h"
#include "generators/screening_database.h"
#include "poetry/favourites.h"
#include "service/content_service.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QListView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTextBrowser>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <memory>

using namespace jm;

Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

struct Prompt {
    QMessageBox::Icon icon;
    QString title;
    QString text;
};

// With JM_SCREENSHOT_DIR set, keeps a picture of a window as the tests fill it (for looking at).
void keepScreenshot(QWidget *window, const QString &name)
{
    const QString dir = qEnvironmentVariable("JM_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    if (window->windowState() & Qt::WindowMaximized)
        window->resize(1100, 680);
    QApplication::processEvents();
    window->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG");
}

} // namespace

// True when the widget, as painted, has pixels of the colour (the core of its text strokes).
bool paintsColour(QWidget *widget, const QColor &colour)
{
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < 12 &&
                std::abs(c.green() - colour.green()) < 12 &&
                std::abs(c.blue() - colour.blue()) < 12)
                return true;
        }
    return false;
}

// Builds the real main window on a data folder of its own; records the message boxes it shows and
// answers its input boxes from a queue.
class GuiFixture {
public:
    QTemporaryDir home;
    std::unique_ptr<MainWindow> window;
    QList<Prompt> messages;
    QList<std::optional<QString>> answers;
    QStringList questions;
    QList<bool> yesNo; // answers to yes/no questions, yes when empty

    GuiFixture()
    {
        qputenv("NORVEX_HOME", home.path().toUtf8());
        qputenv("TMPDIR", (home.path() + QStringLiteral("/tmp")).toUtf8());
        QDir().mkpath(home.path() + QStringLiteral("/tmp"));
        resetPathsForTesting();
        setPromptHooks({
            [this](QMessageBox::Icon icon, const QString &title, const QString &text) {
                messages.append({icon, title, text});
            },
            [this](const QString &, const QString &prompt, const QString &) {
                questions << prompt;
                return answers.isEmpty() ? std::nullopt : answers.takeFirst();
            },
            [this](const QString &title, const QString &text) {
                messages.append({QMessageBox::Question, title, text});
                return yesNo.isEmpty() ? true : yesNo.takeFirst();
            },
        });
    }
    ~GuiFixture()
    {
        close();
        setPromptHooks({});
    }

    void writeSettings(const QList<std::pair<QString, QString>> &values)
    {
        for (const auto &[key, value] : values)
            QVERIFY(WriteSetting(key, value));
    }

    MainWindow *start()
    {
        window = std::make_unique<MainWindow>();
        window->show();
        return window.get();
    }

    // Closes the window as the user would and destroys it.
    void close()
    {
        if (window) {
            window->close();
            window.reset();
        }
    }

    MainWindow *restart()
    {
        close();
        return start();
    }

    template <typename T = QWidget> T *control(const QString &name) const
    {
        T *w = window->findChild<T *>(name);
        if (!w)
            qWarning("no control %s", qPrintable(name));
        return w;
    }

    QPoint marker() const { return control<QLabel>(QStringLiteral("图片框light"))->pos(); }
    int page() const { return control<QTabWidget>(QStringLiteral("高级选择夹1"))->currentIndex(); }
};

class TestGui : public QObject {
    Q_OBJECT

    // One window for all rows of the navigation test.
    std::unique_ptr<GuiFixture> navFixture_;

private slots:
    // Trouble with the data folder or the settings file is told once, on the window, at start: a
    // data folder that cannot be made (a file in its way) names the folder and where data goes now;
    // a folder in place of the settings file says that changes will be lost.
    void dataFolderTroubleIsTold()
    {
        GuiFixture f;
        QFile blocker(f.home.filePath(QStringLiteral("blocked")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString unwritable = f.home.filePath(QStringLiteral("blocked/data"));
        qputenv("NORVEX_HOME", unwritable.toUtf8());
        qputenv("XDG_CONFIG_HOME", f.home.filePath(QStringLiteral("config")).toUtf8());
        resetPathsForTesting();
        MainWindow *w = f.start();
        QTRY_VERIFY(!f.messages.isEmpty());
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages.first().title, QStringLiteral("数据文件夹无法写入"));
        QVERIFY2(f.messages.first().text.contains(unwritable) &&
                     f.messages.first().text.contains(f.home.filePath(QStringLiteral("tmp/3d-"))),
                 qPrintable(f.messages.first().text));
        keepScreenshot(w, QStringLiteral("data-folder-notice"));
        f.close();
        qunsetenv("XDG_CONFIG_HOME");

        const QString data = f.home.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(data + QStringLiteral("/Norvexsoft.p")));
        qputenv("NORVEX_HOME", data.toUtf8());
        resetPathsForTesting();
        resetSettingsProblemsForTesting();
        f.messages.clear();
        f.start();
        f.control<QComboBox>(QStringLiteral("男女组合框"))->setCurrentIndex(1);
        f.control<QComboBox>(QStringLiteral("组合框_时"))->setCurrentIndex(5);
        QTRY_VERIFY(!f.messages.isEmpty());
        QTest::qWait(100);
        QCOMPARE(f.messages.size(), 1);
        QVERIFY2(f.messages.first().text.contains(QStringLiteral("设置无法保存")) &&
                     f.messages.first().text.contains(data + QStringLiteral("/Norvexsoft.p")),
                 qPrintable(f.messages.first().text));
        f.close();
        qputenv("NORVEX_HOME", f.home.path().toUtf8());
        resetPathsForTesting();
    }

    // The message boxes the program shows have Chinese standard buttons: the sound switch's box,
    // shown for real, and a confirmation's two buttons.
    void standardButtonsSpeakChinese()
    {
        QVERIFY2(installToolkitTranslations(),
                 "the toolkit's Chinese translations are missing (qt6-translations-l10n)");
        setPromptHooks({});
        QString seen;
        QTimer::singleShot(50, [&seen] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                seen = box->button(QMessageBox::Ok)->text();
                box->accept();
            }
        });
        showMessage(nullptr, QMessageBox::Question, QStringLiteral("提示"),
                    QStringLiteral("按钮声音 = 关 "));
        QCOMPARE(seen, QStringLiteral("确定"));
        QMessageBox ask(QMessageBox::Question, QStringLiteral("询问"), QStringLiteral("删除吗？"),
                        QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(ask.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
        QCOMPARE(ask.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
    }

    void busyButtonConvention()
    {
        ContentService service;
        service.addRoute(QStringLiteral("/yuce/snsn.asp"), [](const ServiceRequest &r) {
            return ServiceReply::html(QStringLiteral("结果:") + r.value(QStringLiteral("xm")));
        });
        const quint16 port = service.start();
        QVERIFY(port);
        QStringList messages;
        setPromptHooks({[&](QMessageBox::Icon, const QString &, const QString &text) { messages << text; }, {}});

        QPushButton button(QStringLiteral("开始预测"));
        QByteArray reply;
        bool handled = false;
        postBehindButton(&button, QStringLiteral("http://127.0.0.1:%1/yuce/snsn.asp").arg(port),
                         QStringLiteral("xm=刘江海"), [&](const QByteArray &r) {
                             reply = r;
                             handled = true;
                             QCOMPARE(button.text(), kBusyCaption); // shown before the caption returns
                         });
        QCOMPARE(button.text(), kBusyCaption);
        QVERIFY(!button.isEnabled());
        QTRY_VERIFY(handled);
        QCOMPARE(fromGbk(reply), QStringLiteral("结果:刘江海"));
        QCOMPARE(button.text(), QStringLiteral("开始预测"));
        QVERIFY(button.isEnabled());
        QVERIFY(messages.isEmpty());

        // No server there: the failure message, the handler not called, the button back.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 closed = probe.serverPort();
        probe.close();
        handled = false;
        getBehindButton(&button, QStringLiteral("http://127.0.0.1:%1/").arg(closed), [&](const QByteArray &) { handled = true; });
        QTRY_COMPARE(messages, QStringList{kConnectionFailed});
        QVERIFY(!handled);
        QCOMPARE(button.text(), QStringLiteral("开始预测"));
        QVERIFY(button.isEnabled());
        setPromptHooks({});

        // The reply page is GBK.
        QTemporaryDir dir;
        const QUrl page = writeReplyPage(dir.filePath(QStringLiteral("a.htm")), QStringLiteral("<p>你好</p>"));
        QFile f(page.toLocalFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("<p>\xC4\xE3\xBA\xC3</p>"));
    }

    // A parent types a surname, gets names, narrows them by element and looks at their attributes.
    void classicNamingWithFilterAndViewer()
    {
        ContentService site;
        site.addRoute(QStringLiteral("/Y20120128/name.htm"), [](const ServiceRequest &) {
            return ServiceReply::html(QStringLiteral(
                "男2{森}女2{涵}男3_1{}男3_2{}女3_1{梓涵/一诺/雨桐/欣怡}女3_2{婉清/静姝}"));
        });
        site.addRoute(QStringLiteral("/Y20120128/name3.htm"), [](const ServiceRequest &) {
            return ServiceReply::html(QStringLiteral("男{森}女{涵清怡雨桐诺}"));
        });
        const quint16 port = site.start();
        QVERIFY(port);
        pools::resetForTesting();
        GuiFixture f;
        f.writeSettings({{QStringLiteral("SiteBase"), QStringLiteral("http://127.0.0.1:%1").arg(port)}});
        MainWindow *w = f.start();
        ClassicNaming *classic = w->classicNaming();
        auto *generate = f.control<QPushButton>(QStringLiteral("生成按钮"));
        auto *result = f.control<QPlainTextEdit>(QStringLiteral("编辑框2"));

        // Nothing to filter or view yet; no surname, no run.
        for (const char16_t *button : {u"按钮5", u"按钮8"}) {
            f.control<QPushButton>(QString::fromUtf16(button))->click();
            QCOMPARE(f.messages.takeLast().text, QStringLiteral("请先点击'生成名字'"));
        }
        QVERIFY(generate->isEnabled());
        generate->click();
        QCOMPARE(f.messages.takeLast().text, QStringLiteral("请输入姓氏"));
        QVERIFY(result->isHidden());

        auto *surname = f.control<QLineEdit>(QStringLiteral("姓式编辑框"));
        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral(" 林 "));
        QApplication::sendEvent(surname, &typed);
        f.control<QComboBox>(QStringLiteral("男女组合框"))->setCurrentIndex(1);
        f.control<QComboBox>(QStringLiteral("个数组合框"))->setCurrentIndex(1);
        generate->click();
        QTRY_VERIFY(generate->isEnabled() && !classic->isRunning());
        QCOMPARE(surname->text(), QStringLiteral("林"));
        QVERIFY(!result->isHidden());
        QVERIFY(f.control<QLabel>(QStringLiteral("透明标签36"))->isHidden());
        QCOMPARE(f.control<QPushButton>(QStringLiteral("按钮20"))->text(), QStringLiteral("林的姓氏起源"));
        QVERIFY(f.control<QLabel>(QStringLiteral("透明标签67"))->isVisible());
        const QStringList names = classic->resultNames();
        // The six curated names first, then random names of the girls' pool.
        QCOMPARE(QSet<QString>(names.begin(), names.begin() + 6),
                 QSet<QString>({"林梓涵", "林一诺", "林雨桐", "林欣怡", "林婉清", "林静姝"}));
        QVERIFY(names.size() > 20);
        for (const QString &name : names)
            QVERIFY2(name.size() == 3 && name.startsWith(QStringLiteral("林")), qPrintable(name));
        const QStringList cacheFiles = QDir(WorkDir()).entryList({QStringLiteral("林22真*.dat")});
        QCOMPARE(cacheFiles.size(), 1);

        // The filter: the surname's element is fixed; keep the names with water.
        f.control<QPushButton>(QStringLiteral("按钮5"))->click();
        TextFilterDialog *dialog = classic->filterDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("设置筛选条件(姓氏林的属性为木,因此为固定选项)"));
        auto box = [&](int n) { return dialog->findChild<QCheckBox *>(QStringLiteral("选择框%1").arg(n)); };
        QVERIFY(box(21)->isChecked() && !box(21)->isEnabled());  // 木 must be contained
        QVERIFY(!box(27)->isChecked() && !box(27)->isEnabled()); // and cannot be excluded
        // The generational tab shows the positions, the surname's first, the chosen one in yellow.
        QVERIFY(dialog->positionLabels().first()->isHidden());
        dialog->tabs()->setCurrentIndex(3);
        QCOMPARE(dialog->positionLabels().size(), 3);
        QCOMPARE(dialog->positionLabels().first()->text(), QStringLiteral("林"));
        QCOMPARE(dialog->positionLabels().last()->text(), QStringLiteral("3"));
        QVERIFY(!dialog->positionLabels().first()->isHidden());
        QVERIFY(dialog->positionLabels().at(1)->styleSheet().contains(QStringLiteral("#ffff00")));
        dialog->tabs()->setCurrentIndex(0);
        QVERIFY(dialog->positionLabels().first()->isHidden());
        box(19)->setChecked(true);
        QVERIFY(box(22)->isEnabled() && !box(21)->isEnabled());
        box(22)->setChecked(true); // 水
        dialog->findChild<QPushButton *>(QStringLiteral("按钮1"))->click();
        QTRY_VERIFY(!classic->filterDialog());
        const QStringList watery = classic->resultNames();
        QVERIFY(!watery.isEmpty() && watery.size() < names.size());
        for (const QString &name : watery) {
            QString elements;
            for (QChar c : name)
                elements += CharElement(QString(c));
            QVERIFY2(elements.contains(QStringLiteral("水")), qPrintable(name));
        }

        // The attribute viewer lists what the box shows.
        f.control<QPushButton>(QStringLiteral("按钮8"))->click();
        AttributeViewerWindow *viewer = classic->attributeViewer();
        QVERIFY(viewer);
        QTRY_VERIFY(!viewer->isFilling() && viewer->findChild<QPushButton *>(QStringLiteral("按钮1"))->isEnabled());
        QCOMPARE(viewer->model()->rowCount(), watery.size());
        QCOMPARE(viewer->model()->cell(0, 0), watery.first());
        // A double click opens the name's report above the viewer.
        emit viewer->view()->rowActivated(0);
        QVERIFY(w->reportWindow());
        QCOMPARE(w->reportWindow()->surname() + w->reportWindow()->given(), watery.first());
        QCOMPARE(w->reportWindow()->parentWidget(), viewer);
        w->reportWindow()->close();
        // Sort list on the viewer's list, and on a view that is no report list.
        QCOMPARE(SortList(viewer->view(), 0, false), kSortDone);
        QString last = watery.first(); // descending by the GBK bytes of the names
        for (const QString &n : watery)
            if (toGbk(n) > toGbk(last))
                last = n;
        QCOMPARE(viewer->model()->cell(0, 0), last);
        QCOMPARE(SortList(viewer->view(), 5), kSortBadColumn);
        QListView plain;
        QCOMPARE(SortList(&plain, 0), kSortNotReport);
        // Nothing ticked: asked first, and "no" keeps every row.
        f.yesNo = {false};
        viewer->findChild<QPushButton *>(QStringLiteral("按钮2"))->click();
        QCOMPARE(f.messages.last().text, QStringLiteral("没有勾选任何名字，确定全部删除?"));
        QCOMPARE(viewer->model()->rowCount(), watery.size());
        viewer->model()->setChecked(0, true);
        const int asked = f.messages.size();
        viewer->findChild<QPushButton *>(QStringLiteral("按钮2"))->click();
        QCOMPARE(f.messages.size(), asked);
        QCOMPARE(viewer->model()->rowCount(), 1);
        const QString exported = viewer->exportText();
        QFile file(exported);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(file.readAll()).startsWith(last + QStringLiteral("   ")));
        viewer->close();
        QTRY_VERIFY(!classic->attributeViewer());

        // The same baby again: the kept, unfiltered list.
        generate->click();
        QTRY_VERIFY(generate->isEnabled());
        QCOMPARE(classic->resultNames(), names);
        pools::resetForTesting();
    }

    // "诗词起名": 李白, 静夜思, two characters ticked, two names; one kept as a favourite survives
    // a restart of the program.
    void poetryWindow()
    {
        // With JM_SCREENSHOT_DIR set, each step of the window is saved there as a picture.
        const QString shots = qEnvironmentVariable("JM_SCREENSHOT_DIR");
        const auto snap = [&](QWidget *w, const QString &name) {
            if (!shots.isEmpty()) {
                QCoreApplication::processEvents();
                w->grab().save(shots + QStringLiteral("/poetry-") + name + QStringLiteral(".png"));
            }
        };
        GuiFixture f;
        f.writeSettings({{keys::surname, QStringLiteral("赵")}});
        QList<QUrl> opened;
        PoetryWindow::setExternalOpener([&](const QUrl &u) { opened << u; });
        MainWindow *w = f.start();
        f.control<QPushButton>(QStringLiteral("超级按钮2"))->click();
        PoetryWindow *p = w->poetryWindow();
        QVERIFY(p);
        QVERIFY(w->isMinimized());
        QTRY_VERIFY(p->isLoaded());
        QVERIFY(p->windowTitle().startsWith(QStringLiteral("自选诗词取名 （赵宝宝/男/")));
        QCOMPARE(p->poetModel()->rowCount(), 4852);
        QCOMPARE(p->poetModel()->cell(0, 1), QStringLiteral("李白"));
        // Row 0 is chosen: the full list of 李白 arrives from the data service.
        QTRY_COMPARE_WITH_TIMEOUT(p->statusText(), QStringLiteral("当前诗人:李白"), 10000);
        QTRY_VERIFY(p->poemModel()->rowCount() > 1000);
        snap(p, QStringLiteral("1-poets"));

        // "④" before a poem was fetched.
        f.messages.clear();
        p->usePoem();
        QCOMPARE(f.messages.value(0).text, QStringLiteral("请先选择一首诗词"));

        int row = -1;
        for (int r = 0; r < p->poemModel()->rowCount() && row < 0; ++r)
            if (p->poemModel()->cell(r, 2) == QLatin1String("105"))
                row = r;
        QVERIFY(row >= 0);
        QCOMPARE(p->poemModel()->cell(row, 1), QStringLiteral("李白: 静夜思 "));
        auto *poems = p->findChild<ResultListView *>(QStringLiteral("超级列表框xp2"));
        poems->setCurrentIndex(p->poemModel()->index(row, 0));
        QTRY_COMPARE(p->statusText(), QStringLiteral("查询完成!"));
        // The familiar text, and the other reading under it (the grid below takes the text alone).
        const QString shown = p->findChild<QTextBrowser *>(QStringLiteral("超文本浏览框1"))->toPlainText();
        QVERIFY(shown.contains(QStringLiteral("床前明月光")));
        QVERIFY(shown.contains(QStringLiteral("又作：床前看月光")));
        snap(p, QStringLiteral("2-poem"));

        p->findChild<QPushButton *>(QStringLiteral("按钮5"))->click();
        QCOMPARE(p->poemTitle(), QStringLiteral("李白《 静夜思》"));
        QCOMPARE(p->charGrid().size(), 20);
        for (QCheckBox *b : p->charGrid())
            b->setChecked(false);
        int ticked = 0;
        for (QCheckBox *b : p->charGrid()) {
            if ((b->text() == QStringLiteral("月") || b->text() == QStringLiteral("光")) && !b->isChecked()) {
                b->setChecked(true); // 月 is in the poem twice: both ticked, collected once
                ++ticked;
            }
        }
        QCOMPARE(ticked, 3);
        snap(p, QStringLiteral("3-grid"));
        p->findChild<QPushButton *>(QStringLiteral("按钮1"))->click();
        QTRY_COMPARE(p->windowTitle(), QStringLiteral("生成完成！2个名字"));
        QCOMPARE(p->resultModel()->rowCount(), 2);
        QStringList names{p->resultModel()->cell(0, 1), p->resultModel()->cell(1, 1)};
        names.sort();
        QCOMPARE(names, (QStringList{QStringLiteral("赵光月"), QStringLiteral("赵月光")}));

        // Choosing a row names it on the buttons and lights its characters in the grid.
        p->resultView()->setCurrentIndex(p->resultModel()->index(0, 0));
        const QString name = p->resultModel()->cell(0, 1);
        auto *add = p->findChild<QPushButton *>(QStringLiteral("按钮3"));
        QCOMPARE(add->text(), QStringLiteral("⑦ 加入自选列表[%1]").arg(name));
        snap(p, QStringLiteral("4-names"));
        f.messages.clear();
        add->click();
        QCOMPARE(f.messages.value(0).text, QStringLiteral("成功加入自选列表 [%1]").arg(name));
        add->click();
        QCOMPARE(f.messages.value(1).text, QStringLiteral("自选列表中已经存在此名 [%1]").arg(name));
        QCOMPARE(p->windowTitle(), QStringLiteral("已存在  [%1]").arg(name));
        QCOMPARE(p->favouriteModel()->cell(0, 0), QStringLiteral("自选 1"));

        // The web search goes to the configured search engine with the name.
        p->findChild<QPushButton *>(QStringLiteral("按钮4"))->click();
        QCOMPARE(opened.size(), 1);
        QVERIFY(opened[0].toString(QUrl::FullyEncoded).contains(QStringLiteral("&wd=%D5%D4")));

        f.restart();
        f.control<QPushButton>(QStringLiteral("超级按钮2"))->click();
        p = f.window->poetryWindow();
        QTRY_VERIFY(p->isLoaded());
        QCOMPARE(p->favouriteModel()->rowCount(), 1);
        QCOMPARE(p->favouriteModel()->cell(0, 1), name);
        QCOMPARE(p->favouriteModel()->cell(0, 3), QStringLiteral("李白《 静夜思》"));
        p->findChild<QTabWidget *>(QStringLiteral("选择夹1"))->setCurrentIndex(2);
        snap(p, QStringLiteral("5-favourites"));
        p->findChild<QTabWidget *>(QStringLiteral("选择夹1"))->setCurrentIndex(3);
        snap(p, QStringLiteral("6-help"));
        // Its source: the poem with both characters marked.
        p->showFavouriteSource(0);
        QCOMPARE(opened.size(), 2);
        QFile page(opened[1].toLocalFile());
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString html = fromGbk(page.readAll());
        QVERIFY(html.contains(QStringLiteral("床前明<font color=red ><b>月</b></font><font color=red ><b>光</b></font><br><br>")));
        // "筛选" filters the favourites with the list filter: a text the name lacks empties the
        // list, the restore brings it back from the store.
        p->findChild<QPushButton *>(QStringLiteral("按钮10"))->click();
        ListFilterDialog *favFilter = p->favouritesFilter();
        QVERIFY(favFilter && favFilter->isVisible());
        favFilter->tabs()->setCurrentIndex(3);
        favFilter->findChild<QLineEdit *>(QStringLiteral("编辑框1"))->setText(QStringLiteral("鑫"));
        favFilter->apply();
        QCOMPARE(p->favouriteModel()->rowCount(), 0);
        QTRY_VERIFY(!p->favouritesFilter()); // it closed, and went
        p->findChild<QPushButton *>(QStringLiteral("按钮10"))->click();
        QVERIFY(p->favouritesFilter());
        p->favouritesFilter()->restore(); // the question is answered yes
        QCOMPARE(p->favouriteModel()->rowCount(), 1);
        // The poet search: every poet whose name holds the text, numbered from 1.
        auto *search = p->findChild<QLineEdit *>(QStringLiteral("编辑框1"));
        search->setText(QStringLiteral("居易"));
        f.messages.clear();
        p->findChild<QPushButton *>(QStringLiteral("按钮13"))->click();
        QCOMPARE(f.messages.value(0).text, QStringLiteral("查询完成，如果需要恢复所有诗人列表，将查询关键词留空"));
        QCOMPARE(p->poetModel()->rowCount(), 1);
        QCOMPARE(p->poetModel()->rows().value(0), (QStringList{QStringLiteral("1"), QStringLiteral("白居易")}));

        // Delete the favourite (the question answered yes): the list and the file lose it.
        p->favouriteView()->setCurrentIndex(p->favouriteModel()->index(0, 0));
        auto *remove = p->findChild<QPushButton *>(QStringLiteral("按钮7"));
        QVERIFY(remove->isEnabled());
        remove->click();
        QCOMPARE(p->favouriteModel()->rowCount(), 0);
        FavouritesStore store;
        QCOMPARE(store.open(FavouritesFilePath()), FavouritesStore::OpenResult::Opened);
        QVERIFY(!store.byName(name));
        store.close();
        p->close();
        QTRY_VERIFY(!f.window->poetryWindow());
        QVERIFY(!f.window->isMinimized());
        PoetryWindow::setExternalOpener({});
    }

    // "高分起名" from the main window: a run, the list filter and its restore, a pause that the
    // baby's new surname abandons, the main window back on close.
    void highScoreWindow()
    {
        GuiFixture f;
        f.writeSettings({{keys::surname, QStringLiteral("张")}, {keys::sex, QStringLiteral("1")},
                         {keys::nameLength, QStringLiteral("1")}});
        MainWindow *w = f.start();
        f.control<QPushButton>(QStringLiteral("超级按钮12"))->click();
        HighScoreWindow *hs = w->highScoreWindow();
        QVERIFY(hs);
        QVERIFY(w->isMinimized());
        auto *generate = hs->findChild<QPushButton *>(QStringLiteral("生成按钮"));
        QCOMPARE(hs->findChild<QLineEdit *>(QStringLiteral("姓式编辑框"))->text(), QStringLiteral("张"));
        generate->click();
        QCOMPARE(generate->text(), QStringLiteral("暂停"));
        QTRY_COMPARE_WITH_TIMEOUT(hs->statusText(1), QStringLiteral("计算完成!"), 20000);
        QCOMPARE(generate->text(), QStringLiteral("生成"));
        const int all = hs->model()->rowCount();
        QVERIFY(all > 1000);
        QVERIFY(hs->statusText(2).startsWith(QStringLiteral("已计算 362404 / 总数 362404")));
        QCOMPARE(hs->statusText(3), QStringLiteral("结果数 %1").arg(all));
        QVERIFY(QFile::exists(hs->storePath()));
        // The run ends best first, numbered in that order; the number column shows the largest
        // number in full.
        auto scoreAt = [hs](int r) { return hs->model()->cell(r, 7).toDouble(); };
        for (int r = 1; r < all; ++r)
            QVERIFY2(scoreAt(r - 1) >= scoreAt(r), qPrintable(hs->model()->cell(r, 1)));
        QCOMPARE(hs->model()->cell(all - 1, 0), QString::number(all));
        auto *list = hs->findChild<ResultListView *>();
        list->scrollToBottom();
        QCoreApplication::processEvents();
        // What the rows in view ask for.
        const int numberNeeds = static_cast<QAbstractItemView *>(list)->sizeHintForColumn(0);
        QVERIFY2(
            list->header()->sectionSize(0) >= numberNeeds,
            qPrintable(
                QStringLiteral("%1 < %2").arg(list->header()->sectionSize(0)).arg(numberNeeds)));
        list->scrollToTop();
        // A click on the score header sorts lowest first, a second click highest first, as numbers.
        list->sortByHeader(7);
        QCOMPARE(scoreAt(0), [&] {
            double low = scoreAt(0);
            for (int r = 0; r < all; ++r)
                low = std::min(low, scoreAt(r));
            return low;
        }());
        for (int r = 1; r < all; ++r)
            QVERIFY(scoreAt(r - 1) <= scoreAt(r));
        keepScreenshot(hs, QStringLiteral("high_score_ascending"));
        list->sortByHeader(7);
        for (int r = 1; r < all; ++r)
            QVERIFY(scoreAt(r - 1) >= scoreAt(r));
        QCOMPARE(list->header()->sortIndicatorOrder(), Qt::DescendingOrder);
        keepScreenshot(hs, QStringLiteral("high_score_descending"));
        QVERIFY(hs->findChild<QPushButton *>(QStringLiteral("筛选按钮"))->isVisible());

        // Narrow to names with 涵, then restore from the store.
        ListFilterCriteria c;
        c.tab = ListFilterCriteria::Tab::Text;
        c.text = QStringLiteral("涵");
        hs->startFilter(c);
        QTRY_VERIFY(hs->statusText(2) == QStringLiteral("筛选完成!"));
        const int kept = hs->model()->rowCount();
        QVERIFY(kept > 0 && kept < all);
        for (int r = 0; r < kept; ++r)
            QVERIFY(hs->model()->cell(r, 1).contains(QStringLiteral("涵")));
        QCOMPARE(hs->model()->cell(kept - 1, 0), QString::number(kept));
        QCOMPARE(hs->statusText(3), QStringLiteral("剩余结果数 %1").arg(kept));
        hs->startRestore();
        QTRY_COMPARE(hs->statusText(1), QStringLiteral("还原完成!"));
        QCOMPARE(hs->model()->rowCount(), all);

        // The export: five names a line.
        QFile exported(hs->exportList());
        QVERIFY(exported.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(exported.readAll());
        QCOMPARE(text.count(QStringLiteral("\r\n")), all / 5);
        QVERIFY(text.startsWith(hs->model()->cell(0, 1) + QLatin1Char('(')));

        // Another baby's first run, paused at once; the surname changed before "继续".
        hs->findChild<QComboBox *>(QStringLiteral("组合框_日"))->setCurrentIndex(3);
        generate->click();
        hs->generate(); // the click that pauses, before the run can end
        QCOMPARE(generate->text(), QStringLiteral("继续"));
        hs->findChild<QLineEdit *>(QStringLiteral("姓式编辑框"))->setText(QStringLiteral("李"));
        hs->generate(); // 继续
        QVERIFY(!f.messages.isEmpty());
        QCOMPARE(f.messages.last().title, QStringLiteral("提示"));
        QVERIFY(f.messages.last().text.startsWith(QStringLiteral("在『高分模式』运行过程中,您修改了宝宝信息设置!")));
        QCOMPARE(generate->text(), QStringLiteral("生成"));
        QCOMPARE(hs->model()->rowCount(), 0);

        // The generational dialog: defaults, then position 3 with no character, which the
        // search treats as none.
        emit hs->findChild<ClickLabel *>(QStringLiteral("透明标签68"))->clicked();
        GenerationalDialog *g = hs->generationalDialog();
        QVERIFY(g);
        QVERIFY(g->findChild<QRadioButton *>(QStringLiteral("单选框1"))->isChecked());
        QCOMPARE(g->findChild<QLineEdit *>(QStringLiteral("限定编辑框2"))->text(), QStringLiteral("玉"));
        QCOMPARE(g->findChild<QLineEdit *>(QStringLiteral("限定编辑框3"))->text(), QStringLiteral("松"));
        QVERIFY(!g->findChild<QLineEdit *>(QStringLiteral("限定编辑框3"))->isEnabled());
        emit g->findChild<ClickLabel *>(QStringLiteral("透明标签3"))->clicked(); // selects position 3
        QVERIFY(g->findChild<QLineEdit *>(QStringLiteral("限定编辑框3"))->isEnabled());
        g->findChild<QLineEdit *>(QStringLiteral("限定编辑框3"))->clear();
        g->findChild<QPushButton *>(QStringLiteral("按钮1"))->click();
        QCOMPARE(ReadSetting(QStringLiteral("辈份字位置")), QStringLiteral("3"));
        QCOMPARE(ReadSetting(QStringLiteral("辈份限定字3"), QStringLiteral("?")), QString());
        QCOMPARE(ReadSetting(QStringLiteral("辈份限定字2")), QStringLiteral("玉"));
        // The label as painted: orange while a position is set, light grey after position 0.
        auto *label68 = hs->findChild<ClickLabel *>(QStringLiteral("透明标签68"));
        QVERIFY(paintsColour(label68, QColor(255, 128, 0)));
        QVERIFY(!paintsColour(label68, QColor(192, 192, 192)));
        emit label68->clicked();
        g = hs->generationalDialog();
        QVERIFY(g);
        g->findChild<QRadioButton *>(QStringLiteral("单选框1"))->setChecked(true);
        g->findChild<QPushButton *>(QStringLiteral("按钮1"))->click();
        QCOMPARE(ReadSetting(QStringLiteral("辈份字位置")), QStringLiteral("0"));
        QVERIFY(paintsColour(label68, QColor(192, 192, 192)));
        QVERIFY(!paintsColour(label68, QColor(255, 128, 0)));
        QVERIFY(!Generational::fromSettings().active());

        hs->close();
        QTRY_VERIFY(!w->highScoreWindow());
        QVERIFY(!w->isMinimized());
    }

    // Page "号": a nickname read for the surname, then the nickname window from the main window to a
    // filled list.
    void nicknameTestAndWindow()
    {
        GuiFixture f;
        f.writeSettings({{QStringLiteral("编辑框1.内容"), QStringLiteral("王")}});
        MainWindow *w = f.start();
        auto *label = f.control<QLabel>(QStringLiteral("透明标签21"));
        // Reached through the tab bar the description names the surname too.
        f.control<QTabWidget>(QStringLiteral("高级选择夹1"))->setCurrentIndex(10);
        QVERIFY(label->text().contains(QStringLiteral("【王】")));
        QVERIFY(!label->text().contains(QStringLiteral("设置_姓氏")));
        f.control<QTabWidget>(QStringLiteral("高级选择夹1"))->setCurrentIndex(1);
        QTest::mouseClick(f.control<QPushButton>(QStringLiteral("超级按钮18")), Qt::LeftButton);
        QCOMPARE(f.page(), 10);

        auto *edit = f.control<QLineEdit>(QStringLiteral("编辑框3"));
        auto *test = f.control<QPushButton>(QStringLiteral("按钮10"));
        QVERIFY(test->isEnabled());
        auto type = [&](const QString &text) {
            edit->clear();
            QInputMethodEvent typed;
            typed.setCommitString(text);
            QApplication::sendEvent(edit, &typed);
        };
        type(QStringLiteral("小雪"));
        test->click();
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].icon, QMessageBox::Question);
        QCOMPARE(f.messages[0].title, QStringLiteral("『王』- 小雪"));
        keepScreenshot(w, QStringLiteral("nickname_page"));
        QCOMPARE(f.messages[0].text, NicknameTestText(*TestNickname(QStringLiteral("王"), QStringLiteral("小雪"))));
        // A Latin letter: no answer at all; nothing typed: the focus goes back to the box.
        type(QStringLiteral("小a"));
        test->click();
        type(QString());
        f.control<QPushButton>(QStringLiteral("按钮22"))->setFocus();
        test->click();
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(w->focusWidget(), edit);

        // The nickname window with the existing name 王月明, pattern 【A儿】.
        f.control<QPushButton>(QStringLiteral("按钮22"))->click();
        auto *nw = w->findChild<NicknameWindow *>();
        QVERIFY(nw);
        QCOMPARE(nw->surname(), QStringLiteral("王"));
        auto *name = nw->findChild<QLineEdit *>(QStringLiteral("编辑框1"));
        QVERIFY(name->isHidden());
        nw->findChild<QCheckBox *>(QStringLiteral("选择框1"))->click();
        QVERIFY(!name->isHidden());
        name->setText(QStringLiteral("王月明"));
        nw->findChild<QRadioButton *>(QStringLiteral("单选框3"))->click();
        QSignalSpy generated(nw, &NicknameWindow::generated);
        auto *generate = nw->findChild<QPushButton *>(QStringLiteral("按钮2"));
        generate->click();
        QTRY_COMPARE(generated.size(), 1);
        QCOMPARE(generate->text(), QStringLiteral("生成"));
        QVERIFY(generate->isEnabled());
        QCOMPARE(f.messages.last().text, NicknameDoneText(QStringLiteral("王")));
        const QList<QStringList> expected = NicknameRows(
            QStringLiteral("王"), NicknameCandidates(BuiltInNicknameList(), QStringLiteral("月明"), NicknamePattern::Er));
        QCOMPARE(nw->model()->rows(), expected);
        // Two rows by hand: 王 4 + 月 4 + 儿 (兒) 8 = 16, 大吉; 王 4 + 明 8 + 儿 8 = 20, 凶. The
        // grades run from 大吉 (6) down.
        QHash<QString, QStringList> byName;
        int grade = 6;
        for (const QStringList &r : nw->model()->rows()) {
            byName.insert(r[1], r);
            QVERIFY2(r[7].toInt() <= grade, qPrintable(r.join(u' ')));
            grade = r[7].toInt();
        }
        const QStringList yue = byName.value(QStringLiteral("月儿"));
        QCOMPARE(yue.mid(2, 3), (QStringList{"yue er ", "木火", "4+8=12"}));
        QCOMPARE(yue.mid(6), (QStringList{"大吉", "6"}));
        const QStringList ming = byName.value(QStringLiteral("明儿"));
        QCOMPARE(ming.mid(2, 3), (QStringList{"ming er ", "水火", "8+8=16"}));
        QCOMPARE(ming.mid(6), (QStringList{"凶", "2"}));
        QCOMPARE(nw->model()->rows().first()[7], QStringLiteral("6"));
        keepScreenshot(nw, QStringLiteral("nickname_window"));
        QStringList listed;
        for (const QStringList &r : expected)
            listed << r[1];
        QVERIFY(listed.contains(QStringLiteral("月儿")) && listed.contains(QStringLiteral("明儿")));
        // A double click copies the nickname and its reading.
        emit nw->view()->rowActivated(0);
        QCOMPARE(QApplication::clipboard()->text(), expected[0][1] + QLatin1Char(' ') + expected[0][5]);
        nw->close();
        QCOMPARE(ReadSetting(QStringLiteral("已有大名")), QStringLiteral("月明"));
        QCOMPARE(ReadSetting(QStringLiteral("已有大名设置")), QStringLiteral("真"));
    }

    // The generator windows offer 二字 and 三字 only: opening one, changing the sex there and closing
    // it leaves a stored 四字 alone; a length chosen there is stored.
    void storedLengthSurvivesGeneratorWindows()
    {
        GuiFixture f;
        f.writeSettings(
            {{keys::surname, QStringLiteral("王")}, {keys::nameLength, QStringLiteral("2")}});
        MainWindow *w = f.start();
        QTest::mouseClick(f.control<QPushButton>(QStringLiteral("超级按钮11")), Qt::LeftButton);
        auto *cw = w->findChild<CombinationWindow *>();
        QVERIFY(cw);
        cw->findChild<QComboBox *>(QStringLiteral("男女组合框"))->setCurrentIndex(1);
        cw->close();
        QTRY_VERIFY(!w->findChild<CombinationWindow *>());
        QCOMPARE(ReadSetting(keys::nameLength), QStringLiteral("2"));
        QCOMPARE(ReadSetting(keys::sex), QStringLiteral("1"));

        f.control<QPushButton>(QStringLiteral("超级按钮12"))->click();
        HighScoreWindow *hs = w->highScoreWindow();
        QVERIFY(hs);
        hs->findChild<QComboBox *>(QStringLiteral("男女组合框"))->setCurrentIndex(0);
        QCOMPARE(ReadSetting(keys::nameLength), QStringLiteral("2"));
        hs->findChild<QComboBox *>(QStringLiteral("组合框个数"))->setCurrentIndex(0);
        QCOMPARE(ReadSetting(keys::nameLength), QStringLiteral("0"));
        hs->close();
        QTRY_VERIFY(!w->highScoreWindow());
        QCOMPARE(ReadSetting(keys::nameLength), QStringLiteral("0"));
    }

    // "组合起名": typed characters to a sorted list, the archive, the refusal of 101 characters, the
    // export and the report of a name.
    void combinationWindow()
    {
        GuiFixture f;
        f.writeSettings({{QStringLiteral("编辑框1.内容"), QStringLiteral("王")},
                         {QStringLiteral("个数组合框.现行选中项"), QStringLiteral("1")}});
        MainWindow *w = f.start();
        QTest::mouseClick(f.control<QPushButton>(QStringLiteral("超级按钮11")), Qt::LeftButton);
        auto *cw = w->findChild<CombinationWindow *>();
        QVERIFY(cw);
        QCOMPARE(w->generatorWindow(), 2);
        QVERIFY(w->isMinimized());
        auto *surname = cw->findChild<QLineEdit *>(QStringLiteral("姓式编辑框"));
        auto *generate = cw->findChild<QPushButton *>(QStringLiteral("生成按钮zh"));
        auto *exportButton = cw->findChild<QPushButton *>(QStringLiteral("导出按钮zh"));
        QCOMPARE(surname->text(), QStringLiteral("王"));
        QCOMPARE(cw->findChild<QComboBox *>(QStringLiteral("组合框个数"))->currentIndex(), 1);
        QVERIFY(exportButton->isHidden());

        // No surname, no input.
        surname->setText(QStringLiteral(" "));
        generate->click();
        QCOMPARE(f.messages.takeLast().text, QStringLiteral("请设置宝宝信息"));
        QVERIFY(!cw->inputDialog());
        surname->setText(QStringLiteral("王"));

        generate->click();
        CombinationInputDialog *input = cw->inputDialog();
        QVERIFY(input);
        QVERIFY(!generate->isEnabled());
        QCOMPARE(input->editor()->toPlainText(), CombinationDefaultInput());
        input->editor()->setPlainText(QStringLiteral("张三，李四。abc123"));
        QSignalSpy done(cw, &CombinationWindow::runFinished);
        input->findChild<QPushButton *>(QStringLiteral("确定(&O)"))->click();
        QTRY_COMPARE(done.size(), 1);
        QCOMPARE(cw->model()->rowCount(), 16);
        QList<QStringList> expected;
        for (const NameCandidate &c : CombinationNames(QStringLiteral("王"), {"张", "三", "李", "四"}, 2))
            expected.append(c.cells());
        SortCombinationRows(expected);
        QCOMPARE(cw->model()->rows(), expected);
        // The best and the worst by hand (Kangxi 王 4, 张 11, 三 3, 李 7, 四 4). 王三四: 天 5, 人
        // 7, 地 7, 总 11, 外 5, all lucky, 土金金 吉吉吉, relation 7|5 吉: 100. 王李三: 地 10 凶
        // −10, 总 14 凶 −15, 外 4 凶 −2, 土木水 凶 −5 with 成功运 凶 −2: 66.
        QCOMPARE(cw->model()->rows().first(),
                 (QStringList{"1", "王三四", "12", "11", "土金金", "5,7,7,11,5", "土金金", "100"}));
        QCOMPARE(cw->model()->rows().last(), (QStringList{"16", "王李三", "14", "14", "土木金",
                                                          "5,11,10,14,4", "土木水", "66"}));
        keepScreenshot(cw, QStringLiteral("combination_window"));
        QCOMPARE(generate->text(), QStringLiteral("输入自定义汉字"));
        QVERIFY(generate->isEnabled() && !exportButton->isHidden());
        QCOMPARE(cw->findChild<QLabel *>(QStringLiteral("状态条1_2"))->text(), QStringLiteral("运算完成!"));
        QCOMPARE(cw->findChild<QLabel *>(QStringLiteral("状态条1_3"))->text(), QStringLiteral("结果数 16"));

        // The export: five names a line, in the work folder, as UTF-8; the viewer shows it.
        exportButton->click();
        const QString exportPath = WorkDir() + QStringLiteral("名字导出.txt");
        const QString exportText = ScoredListExportText(expected);
        auto fileBytes = [&] {
            QFile file(exportPath);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
        };
        QCOMPARE(fileBytes(), exportText.toUtf8());
        QCOMPARE(cw->findChild<QLabel *>(QStringLiteral("状态条1_2"))->text(), QStringLiteral("导出完成!"));
        auto *viewer = cw->findChild<TextViewerWindow *>();
        QVERIFY(viewer && viewer->isVisible());
        QCOMPARE(viewer->path(), exportPath);
        QCOMPARE(viewer->text(),
                 QString(exportText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QCOMPARE(viewer->encoding(), TextEncoding::Utf8);
        // GBK for the older Windows program: the file is written again and later exports follow,
        // until UTF-8 is chosen again.
        auto *encoding = viewer->findChild<QComboBox *>(QStringLiteral("导出编码"));
        QVERIFY(encoding);
        encoding->setCurrentIndex(1);
        emit encoding->activated(1);
        QCOMPARE(fileBytes(), toGbk(exportText));
        QCOMPARE(ReadSetting(QString::fromUtf16(kExportEncodingKey)), QStringLiteral("GBK"));
        QVERIFY(viewer->findChild<QLabel *>(QStringLiteral("文件位置"))
                    ->text()
                    .endsWith(QStringLiteral("（GBK）")));
        viewer->close();
        exportButton->click();
        QCOMPARE(fileBytes(), toGbk(exportText));
        QTRY_VERIFY(cw->findChildren<TextViewerWindow *>().size() == 1);
        viewer = cw->findChild<TextViewerWindow *>();
        QCOMPARE(viewer->encoding(), TextEncoding::Gbk);
        QCOMPARE(viewer->text(),
                 QString(exportText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        keepScreenshot(viewer, QStringLiteral("export_viewer"));
        encoding = viewer->findChild<QComboBox *>(QStringLiteral("导出编码"));
        QCOMPARE(encoding->currentIndex(), 1);
        encoding->setCurrentIndex(0);
        emit encoding->activated(0);
        QCOMPARE(fileBytes(), exportText.toUtf8());
        QCOMPARE(ExportEncoding(), TextEncoding::Utf8);
        viewer->close();

        // The input comes back as the characters of the last confirmed text; 101 are refused.
        generate->click();
        input = cw->inputDialog();
        QCOMPARE(input->editor()->toPlainText(), QStringLiteral("张三李四"));
        keepScreenshot(input, QStringLiteral("combination_input"));
        input->editor()->setPlainText(Gb2312Hanzi().mid(0, 101).join(QStringLiteral("、")));
        input->findChild<QPushButton *>(QStringLiteral("确定(&O)"))->click();
        QCOMPARE(f.messages.takeLast().text, CombinationTooManyText(101));
        QVERIFY(input->isVisible());
        QCOMPARE(input->editor()->toPlainText(), Gb2312Hanzi().mid(0, 101).join(QString()));
        input->findChild<QPushButton *>(QStringLiteral("取消(&E)"))->click();
        QTRY_VERIFY(!cw->inputDialog());
        QVERIFY(generate->isEnabled());
        QCOMPARE(cw->model()->rowCount(), 16);

        // A double click opens the report of the name above the window.
        emit cw->view()->rowActivated(0);
        QVERIFY(w->reportWindow());
        QCOMPARE(w->reportWindow()->surname() + w->reportWindow()->given(), expected[0][1]);
        QCOMPARE(w->reportWindow()->parentWidget(), cw);
        w->reportWindow()->close();

        cw->findChild<QComboBox *>(QStringLiteral("男女组合框"))->setCurrentIndex(1);
        cw->close();
        QVERIFY(!w->isMinimized());
        QCOMPARE(f.control<QComboBox>(QStringLiteral("男女组合框"))->currentIndex(), 1);
    }

    // "超吉筛选" from the cover page: the surname element rule, the two choosers, a run to a filled
    // list, the export and the report of a name.
    // The screening window starts with the baby's surname and sex; the surname's element is fixed
    // in a row ticked before the element table has arrived, once it arrives.
    void screeningTakesTheBabysDetails()
    {
        const QString elementDoc = QStringLiteral("汉字五行属性_1[") +
                                   ReadSection(QStringLiteral("汉字五行属性")) +
                                   QStringLiteral("]汉字五行属性_2");
        ContentService site;
        site.addRoute(
            QStringLiteral("/vipdata/baobaofile.txt"),
            [elementDoc](const ServiceRequest &) { return ServiceReply::html(elementDoc); });
        const quint16 port = site.start();
        QVERIFY(port);
        screening::resetForTesting();
        GuiFixture f;
        f.writeSettings(
            {{QStringLiteral("SiteBase"), QStringLiteral("http://127.0.0.1:%1").arg(port)},
             {keys::surname, QStringLiteral("李")},
             {keys::sex, QStringLiteral("1")}});
        MainWindow *w = f.start();
        QTest::mouseClick(f.control<QPushButton>(QStringLiteral("超级按钮3")), Qt::LeftButton);
        f.control<QPushButton>(QStringLiteral("立即使用"))->click();
        auto *sw = w->findChild<ScreeningWindow *>();
        QVERIFY(sw);
        QCOMPARE(sw->findChild<QLineEdit *>(QStringLiteral("姓式编辑框"))->text(),
                 QStringLiteral("李"));
        QCOMPARE(sw->findChild<QComboBox *>(QStringLiteral("组合框1"))->currentIndex(), 1);
        auto box = [&](int n) {
            return sw->findChild<QCheckBox *>(QStringLiteral("选择框%1").arg(n));
        };
        QVERIFY(!screening::cachedElementDocument().contains(QStringLiteral("男")));
        box(19)->click(); // before the table is here: nothing known of 李 yet
        QTRY_VERIFY(screening::cachedElementDocument().contains(QStringLiteral("男")));
        QTRY_VERIFY(box(21)->isChecked() && !box(21)->isEnabled()); // 李 is wood
        sw->close();
        QTRY_VERIFY(!w->findChild<ScreeningWindow *>());
        screening::resetForTesting();
    }

    void screeningWindow()
    {
        const QString elementDoc = QStringLiteral("汉字五行属性_1[") + ReadSection(QStringLiteral("汉字五行属性")) +
                                   QStringLiteral("]汉字五行属性_2");
        ContentService site;
        site.addRoute(QStringLiteral("/Y20120128/name2.htm"), [](const ServiceRequest &) {
            return ServiceReply::html(QStringLiteral("男{明/华/杰/伟/浩/宇/嘉/睿/子/轩/博/文}女{涵/怡}"));
        });
        site.addRoute(QStringLiteral("/vipdata/baobaofile.txt"),
                      [elementDoc](const ServiceRequest &) { return ServiceReply::html(elementDoc); });
        const quint16 port = site.start();
        QVERIFY(port);
        screening::resetForTesting();
        GuiFixture f;
        f.writeSettings({{QStringLiteral("SiteBase"), QStringLiteral("http://127.0.0.1:%1").arg(port)}});
        MainWindow *w = f.start();
        QTest::mouseClick(f.control<QPushButton>(QStringLiteral("超级按钮3")), Qt::LeftButton);
        QCOMPARE(f.page(), 0);
        auto *start = f.control<QPushButton>(QStringLiteral("立即使用"));
        QVERIFY(start->isEnabled());
        start->click();
        auto *sw = w->findChild<ScreeningWindow *>();
        QVERIFY(sw);
        QVERIFY(w->isMinimized());
        QTRY_VERIFY(screening::cachedElementDocument().contains(QStringLiteral("男")));
        auto box = [&](int n) { return sw->findChild<QCheckBox *>(QStringLiteral("选择框%1").arg(n)); };
        auto edit = [&](int n) { return sw->findChild<QLineEdit *>(QStringLiteral("编辑框%1").arg(n)); };
        sw->findChild<QLineEdit *>(QStringLiteral("姓式编辑框"))->setText(QStringLiteral("李"));

        // 李 is wood: 木 is fixed in both "all characters" rows.
        box(19)->click();
        QVERIFY(box(21)->isChecked() && !box(21)->isEnabled());
        QVERIFY(box(20)->isEnabled() && box(22)->isEnabled());
        box(25)->click();
        QVERIFY(!box(27)->isChecked() && !box(27)->isEnabled());
        QCOMPARE(sw->findChild<QLabel *>(QStringLiteral("透明标签2"))->text(),
                 QStringLiteral("姓氏李的属性为木,因此为固定选项"));
        box(25)->click(); // no must-not row for the run
        QVERIFY(!box(26)->isEnabled());

        // The 天格 chooser only shows. Its database was damaged: it is set aside, made anew, and
        // the user is told.
        {
            QFile damaged(DataDir() + QStringLiteral("超吉筛选.mdb"));
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            damaged.write("Standard Jet DB");
        }
        const QString tian = edit(2)->text();
        sw->findChild<QPushButton *>(QStringLiteral("按钮2"))->click();
        ScreeningChooser *chooser = sw->chooser();
        QVERIFY(chooser && chooser->isReady());
        const QStringList asides =
            QDir(DataDir()).entryList({QStringLiteral("超吉筛选.mdb.damaged-*")});
        QCOMPARE(asides.size(), 1);
        QCOMPARE(f.messages.takeLast().text, ScreeningDatabaseRecreatedText(DataDir() + asides.first()));
        QVERIFY(QFile::exists(DataDir() + QStringLiteral("超吉筛选.mdb")));
        // A double click shows a number's texts.
        emit chooser->view()->rowActivated(0);
        QCOMPARE(f.messages.last().title, QStringLiteral("灵动数1的详细信息"));
        QVERIFY(f.messages.last().text.startsWith(QStringLiteral("【灵动数】1\r\n\r\n【凶吉】大吉\r\n\r\n【概论】（太极之数）")));
        QVERIFY(!f.messages.last().text.contains(QStringLiteral("<BR>"), Qt::CaseInsensitive));
        QVERIFY(!chooser->okButton()->isEnabled());
        QVERIFY(chooser->findChild<QLabel *>(QStringLiteral("天格注意"))->isVisible());
        QCOMPARE(chooser->model()->rowCount(), 81);
        keepScreenshot(chooser, QStringLiteral("number_chooser_view_only"));
        chooser->accept();
        QCOMPARE(edit(2)->text(), tian);
        QTRY_VERIFY(!sw->chooser());

        // 人格: the grade boxes tick and untick whole grades, rows ticked from the list included.
        edit(3)->setText(QStringLiteral("1,4,"));
        sw->findChild<QPushButton *>(QStringLiteral("按钮3"))->click();
        chooser = sw->chooser();
        QVERIFY(chooser->model()->isChecked(0) && chooser->model()->isChecked(3));
        QCOMPARE(chooser->model()->cell(3, 1), QStringLiteral("凶"));
        chooser->gradeBox(QStringLiteral("凶"))->click();
        chooser->gradeBox(QStringLiteral("凶"))->click();
        QVERIFY(chooser->model()->isChecked(0) && !chooser->model()->isChecked(3));
        chooser->gradeBox(QStringLiteral("吉"))->click();
        chooser->okButton()->click();
        QTRY_VERIFY(!sw->chooser());
        QCOMPARE(edit(3)->text(), QStringLiteral("1,7,8,"));
        edit(3)->setText(DefaultGridList());

        // 三才: every 平 triple only.
        sw->findChild<QPushButton *>(QStringLiteral("按钮7"))->click();
        chooser = sw->chooser();
        QCOMPARE(chooser->model()->rowCount(), 125);
        keepScreenshot(chooser, QStringLiteral("sancai_chooser"));
        for (const char *grade : {"吉", "平"}) {
            chooser->gradeBox(QString::fromUtf8(grade))->click(); // ticked from the list: tick, then untick
            chooser->gradeBox(QString::fromUtf8(grade))->click();
        }
        QCOMPARE(chooser->result(), QString());
        chooser->gradeBox(QStringLiteral("平"))->click();
        chooser->gradeBox(QStringLiteral("吉"))->click();
        chooser->okButton()->click();
        QTRY_VERIFY(!sw->chooser());
        QCOMPARE(edit(7)->text(), DefaultSanCaiList()); // in the chooser's order

        // The run.
        QSignalSpy ended(sw, &ScreeningWindow::runFinished);
        auto *run = sw->findChild<QPushButton *>(QStringLiteral("按钮1"));
        run->click();
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(run->text(), QStringLiteral("完成"));
        QVERIFY(!run->isEnabled());
        QVERIFY(!sw->findChild<QLineEdit *>(QStringLiteral("姓式编辑框"))->isEnabled());
        QCOMPARE(sw->windowTitle(), QStringLiteral("五行、五格、三才超吉筛选"));
        QCOMPARE(sw->findChild<QPushButton *>(QStringLiteral("按钮9"))->text(), QStringLiteral("144/144"));
        ScreeningRun expectedRun;
        expectedRun.surname = QStringLiteral("李");
        expectedRun.table = ElementTable(elementDoc);
        expectedRun.pool = {"明", "华", "杰", "伟", "浩", "宇", "嘉", "睿", "子", "轩", "博", "文"};
        expectedRun.criteria.mustHave = {true, {QStringLiteral("木")}};
        const QList<QStringList> expected = ScreenNames(
            expectedRun, {DefaultGridList(), DefaultGridList(), DefaultGridList(), DefaultGridList(), edit(7)->text()});
        QVERIFY(!expected.isEmpty());
        QCOMPARE(sw->model()->rows(), expected);
        // By hand (Kangxi 李 7, 明 8, 轩 10): 李明轩 has 天 8, 人 15, 地 18, 外 11, 总 25, all
        // lucky, and 金土金; 李明明 falls out on 外格 9. Eight names of the 144 pass.
        QStringList passed;
        for (const QStringList &r : sw->model()->rows())
            passed << r[1];
        QCOMPARE(passed, (QStringList{"李明轩", "李伟华", "李伟嘉", "李伟睿", "李浩华", "李浩嘉",
                                      "李浩睿", "李轩宇"}));
        QCOMPARE(sw->model()->rows().first(),
                 (QStringList{"1", "李明轩", "木水土", "8", "15", "18", "11", "25", "金土金"}));
        keepScreenshot(sw, QStringLiteral("screening_window"));

        // Export of the ticked names, then of all.
        sw->model()->setChecked(0, true);
        QFile out(sw->exportNames(true));
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll(), (expected[0][1] + QStringLiteral(" \r\n")).toUtf8());
        out.close();
        sw->exportNames(false);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(out.readAll()).count(QStringLiteral("\r\n")), expected.size());

        // The report: the last two characters are the given name, no birth date.
        emit sw->view()->rowActivated(0);
        QVERIFY(w->reportWindow());
        QCOMPARE(w->reportWindow()->surname(), QStringLiteral("李"));
        QCOMPARE(w->reportWindow()->given(), expected[0][1].mid(1));
        QCOMPARE(w->reportWindow()->parentWidget(), sw);
        w->reportWindow()->close();

        sw->close();
        QVERIFY(!w->isMinimized());
        QCOMPARE(ReadSetting(QStringLiteral("zy_set1")), QStringLiteral("李"));
        screening::resetForTesting();
    }

    // Without the site the run says so and stops; the window keeps "暂停".
    void screeningWithoutSite()
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 closed = probe.serverPort();
        probe.close();
        screening::resetForTesting();
        GuiFixture f;
        f.writeSettings({{QStringLiteral("SiteBase"), QStringLiteral("http://127.0.0.1:%1").arg(closed)},
                         {QStringLiteral("zy_set1"), QStringLiteral("王")}});
        MainWindow *w = f.start();
        f.control<QPushButton>(QStringLiteral("立即使用"))->click();
        auto *sw = w->findChild<ScreeningWindow *>();
        QVERIFY(sw);
        QCOMPARE(sw->findChild<QLineEdit *>(QStringLiteral("姓式编辑框"))->text(), QStringLiteral("王"));
        QSignalSpy ended(sw, &ScreeningWindow::runFinished);
        auto *run = sw->findChild<QPushButton *>(QStringLiteral("按钮1"));
        run->click();
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(f.messages.last().title, QStringLiteral("ErrorCode3"));
        QCOMPARE(f.messages.last().text, QStringLiteral("网络故障,请检查防火墙设置"));
        QCOMPARE(run->text(), QStringLiteral("暂停"));
        QCOMPARE(sw->model()->rowCount(), 0);
        sw->close();
    }

    // A long screening run pauses and resumes from its button; closing the window mid-run stops it.
    void screeningPauseAndResume()
    {
        const QString elementDoc = QStringLiteral("汉字五行属性_1[") + ReadSection(QStringLiteral("汉字五行属性")) +
                                   QStringLiteral("]汉字五行属性_2");
        const QString pool = QStringLiteral("男{") + Gb2312Hanzi().mid(0, 3000).join(QLatin1Char('/')) + QLatin1Char('}');
        ContentService site;
        site.addRoute(QStringLiteral("/Y20120128/name2.htm"), [pool](const ServiceRequest &) { return ServiceReply::html(pool); });
        site.addRoute(QStringLiteral("/vipdata/baobaofile.txt"),
                      [elementDoc](const ServiceRequest &) { return ServiceReply::html(elementDoc); });
        const quint16 port = site.start();
        QVERIFY(port);
        screening::resetForTesting();
        GuiFixture f;
        f.writeSettings({{QStringLiteral("SiteBase"), QStringLiteral("http://127.0.0.1:%1").arg(port)},
                         {QStringLiteral("zy_set1"), QStringLiteral("张")}});
        MainWindow *w = f.start();
        f.control<QPushButton>(QStringLiteral("立即使用"))->click();
        QPointer<ScreeningWindow> sw = w->findChild<ScreeningWindow *>();
        QVERIFY(sw);
        auto *run = sw->findChild<QPushButton *>(QStringLiteral("按钮1"));
        auto *progress = sw->findChild<QPushButton *>(QStringLiteral("按钮9"));
        run->click();
        QCOMPARE(run->text(), QStringLiteral("暂停"));
        QTRY_VERIFY(progress->text().at(0).isDigit() && !progress->text().startsWith(QStringLiteral("0/")));
        run->click();
        QCOMPARE(run->text(), QStringLiteral("继续"));
        QVERIFY(sw->isRunning());
        QTest::qWait(300);
        const QString paused = progress->text();
        const int rows = sw->model()->rowCount();
        QTest::qWait(300);
        QCOMPARE(progress->text(), paused);
        QCOMPARE(sw->model()->rowCount(), rows);
        QVERIFY(!paused.startsWith(QStringLiteral("9000000/")));
        run->click();
        QCOMPARE(run->text(), QStringLiteral("暂停"));
        QTRY_VERIFY_WITH_TIMEOUT(progress->text() != paused, 10000);
        // Closed while it runs: the worker stops and the window goes.
        sw->close();
        QTRY_VERIFY(!sw);
        QVERIFY(!w->isMinimized());
        screening::resetForTesting();
    }

    void init()
    {
        if (QTest::currentTestFunction() != QByteArrayLiteral("navigationMovesMarker"))
            navFixture_.reset();
    }
    void cleanupTestCase() { navFixture_.reset(); }

    void firstStart()
    {
        GuiFixture f;
        MainWindow *w = f.start();
        const QDate today = QDate::currentDate();
        QCOMPARE(w->windowTitle(), QStringLiteral("嘉名起名软件 v15.0"));
        // One version for the caption, --version and the package.
        QCOMPARE(QString::fromUtf16(kVersion), programVersion());
        // The window icon in every size compiled in: a red square with round corners.
        const QIcon icon = programIcon();
        QCOMPARE(icon.availableSizes().size(), 8);
        for (int size : {16, 48, 256}) {
            const QImage image = icon.pixmap(size).toImage();
            QCOMPARE(image.size(), QSize(size, size));
            QVERIFY(qAlpha(image.pixel(0, 0)) < 100);
            const QRgb middleLeft = image.pixel(size / 10, size / 2);
            QVERIFY2(qRed(middleLeft) > 150 && qGreen(middleLeft) < 110, qPrintable(QString::number(middleLeft, 16)));
        }
        QCOMPARE(w->size(), QSize(839, 554));
        QCOMPARE(f.page(), 1);
        QCOMPARE(f.control<QLineEdit>(QStringLiteral("姓式编辑框"))->text(), QString());
        QCOMPARE(f.control<QComboBox>(QStringLiteral("组合框_年"))->currentText(),
                 QString::number(today.year()));
        QCOMPARE(f.control<QComboBox>(QStringLiteral("组合框_月"))->currentText(),
                 QString::number(today.month()));
        QCOMPARE(f.control<QComboBox>(QStringLiteral("组合框_日"))->currentText(),
                 QString::number(today.day()));
        QCOMPARE(f.control<QComboBox>(QStringLiteral("组合框_时"))->currentText(),
                 QStringLiteral("0"));
        // Page 评 starts on the baby's date.
        QCOMPARE(f.control<QComboBox>(QStringLiteral("组合框2"))->currentText(),
                 QString::number(today.year()));
        QCOMPARE(f.control<QComboBox>(QStringLiteral("男女组合框"))->currentIndex(), 0);
        QCOMPARE(f.control<QComboBox>(QStringLiteral("个数组合框"))->currentIndex(), 0);

        // The chart of today is shown and written.
        QVERIFY(f.control<QPlainTextEdit>(QStringLiteral("八字编辑框"))
                    ->toPlainText()
                    .startsWith(QStringLiteral("公历：%1年").arg(today.year())));
        QVERIFY(QFile::exists(DataDir() + QStringLiteral("生辰八字.htm")));
        // No browser has been shown, so the web engine is not in memory.
        QVERIFY(!BrowserWidget::engineStarted());

        // The balloon comes one second later, once.
        auto *balloon = f.control<BalloonTip>(QStringLiteral("气球提示框1"));
        auto *timer = f.control<QTimer>(QStringLiteral("提示设置时钟"));
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 1000);
        QVERIFY(!balloon->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(balloon->isVisible(), 3000);
        QVERIFY(!timer->isActive());
        QVERIFY(balloon->text().contains(QStringLiteral("请先设置宝宝信息!")));
        QVERIFY(balloon->text().contains(QStringLiteral("<b>四字名</b>")));
    }

    void startWithSavedSurname()
    {
        GuiFixture f;
        f.writeSettings({{QStringLiteral("编辑框1.内容"), QStringLiteral("刘")},
                         {QStringLiteral("组合框_年"), QStringLiteral("38")},
                         {QStringLiteral("组合框_月"), QStringLiteral("8")},
                         {QStringLiteral("组合框_日"), QStringLiteral("9")},
                         {QStringLiteral("组合框_时"), QStringLiteral("24")}});
        f.start();
        QCOMPARE(f.control<QLineEdit>(QStringLiteral("姓式编辑框"))->text(), QStringLiteral("刘"));
        QCOMPARE(f.control<QPushButton>(QStringLiteral("按钮20"))->text(),
                 QStringLiteral("刘的姓氏起源"));
        QCOMPARE(f.control<QComboBox>(QStringLiteral("组合框_时"))->currentText(),
                 QStringLiteral("未知"));
        // Hour "未知": the chart of the three known pillars, and it says so.
        const QString chart = f.control<QPlainTextEdit>(QStringLiteral("八字编辑框"))->toPlainText();
        QVERIFY2(chart.startsWith(QStringLiteral("时辰未知，按年、月、日三柱排盘")), qPrintable(chart));
        QVERIFY2(chart.contains(QStringLiteral("八字：戊子 辛酉 癸丑\n")), qPrintable(chart));
        QVERIFY(chart.contains(QStringLiteral("五行：土水 金金 水土 (五行缺木火)")));
        QVERIFY(!chart.contains(QStringLiteral("所选时间不存在")));
        QCOMPARE(f.control<QLabel>(QStringLiteral("透明标签53"))->text(),
                 QStringLiteral("2008年9月10日未知时"));
        QVERIFY(!f.control<QTimer>(QStringLiteral("提示设置时钟"))->isActive());
        QTest::qWait(1300);
        QVERIFY(!f.control<BalloonTip>(QStringLiteral("气球提示框1"))->isVisible());
    }

    void navigationMovesMarker_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("marks");
        QTest::addColumn<int>("page"); // the page shown afterwards; -1: unchanged

        const struct {
            int number;
            int page;
        } buttons[] = {
            {1, 1},  {2, -1},  {3, 0},  {10, -1}, {17, 7}, {13, 11}, {6, 13},  {5, 3},   {4, 3},
            {22, 3}, {21, 9},  {20, 4}, {29, 9},  {28, 9}, {12, -1}, {11, -1}, {18, 10}, {16, -1},
            {15, 8}, {30, -1}, {9, 3},  {8, 3},   {7, 3},  {23, 3},  {24, 9},  {19, 5},  {14, 12},
        };
        for (const auto &b : buttons) {
            const QString name = QStringLiteral("超级按钮%1").arg(b.number);
            QTest::newRow(qPrintable(name)) << name << (b.number != 16) << b.page;
        }
        QTest::newRow("透明标签64") << QStringLiteral("透明标签64") << false << 3;
        QTest::newRow("透明标签62") << QStringLiteral("透明标签62") << false << 2;
    }

    void navigationMovesMarker()
    {
        QFETCH(QString, name);
        QFETCH(bool, marks);
        QFETCH(int, page);
        if (!navFixture_) {
            navFixture_ = std::make_unique<GuiFixture>();
            navFixture_->writeSettings({{QStringLiteral("编辑框1.内容"), QStringLiteral("刘")}});
            navFixture_->start();
        }
        GuiFixture &f = *navFixture_;
        MainWindow *w = f.window.get();
        QSignalSpy analysis(w, &MainWindow::analysisShown);
        // Start from a page and a marker position that no row expects.
        w->showPage(6);
        auto *elsewhere = f.control<QWidget>(QStringLiteral("超级按钮14"));
        if (name == QStringLiteral("超级按钮14"))
            elsewhere = f.control<QWidget>(QStringLiteral("超级按钮1"));
        w->markButton(elsewhere);
        const QPoint before = f.marker();

        QWidget *target = f.control<QWidget>(name);
        QVERIFY(target);
        if (auto *button = qobject_cast<QPushButton *>(target))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());

        if (marks) {
            QCOMPARE(f.marker(), target->pos() + QPoint(6, 12));
            QVERIFY(f.marker() != before);
        } else {
            QCOMPARE(f.marker(), before);
        }
        QCOMPARE(f.page(), page == -1 ? 6 : page);
        if (name == QStringLiteral("透明标签64")) {
            // The five-grid explanation is written and shown.
            auto *browser = f.control<BrowserWidget>(QStringLiteral("超文本浏览框1"));
            QTRY_COMPARE(analysis.size(), 1);
            QCOMPARE(analysis[0][0].toString(), QStringLiteral("名字评分"));
            QVERIFY(browser->isVisible());
            QCOMPARE(browser->url(), QUrl::fromLocalFile(w->tempDir() + QStringLiteral("pf.htm")));
            QCOMPARE(f.control<QPushButton>(QStringLiteral("按钮1"))->text(),
                     QStringLiteral("名字评分"));
        }
        if (name == QStringLiteral("超级按钮30")) {
            // The history of the baby's birthday, the date as GBK bytes in the query.
            WebPageWindow *web = w->webPageWindow();
            QVERIFY(web && web->isVisible() && web->openedFromHistory());
            const QString month = w->chart().monthText, day = w->chart().dayText;
            QCOMPARE(
                web->windowTitle(),
                QStringLiteral("历史上的今天%1月%2日 (日期来源:生辰八字部分)").arg(month, day));
            QCOMPARE(web->browser()->url().toEncoded(),
                     siteBase().toUtf8() + "/today/index.asp?key=" + month.toUtf8() +
                         toGbk(u"月").toPercentEncoding() + day.toUtf8() +
                         toGbk(u"日").toPercentEncoding());
            QCOMPARE(web->findChild<QComboBox *>(QStringLiteral("组合框1"))->currentText(), month);
            QCOMPARE(web->findChild<QComboBox *>(QStringLiteral("组合框2"))->currentText(), day);
            web->close();
            QVERIFY(!web->openedFromHistory());
        }
        QVERIFY(f.messages.isEmpty());
    }

    void soundSwitchSurvivesRestart()
    {
        GuiFixture f;
        f.start();
        auto soundOn = [&f] {
            return !f.control<NavButton>(QStringLiteral("超级按钮1"))->hoverSound().isEmpty();
        };
        auto clickSound = [&f] {
            auto *area = f.control<QWidget>(QStringLiteral("透明标签66"));
            QTest::mouseClick(area, Qt::LeftButton, {}, area->rect().center());
        };
        QVERIFY(soundOn());

        clickSound();
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].text, QStringLiteral("按钮声音 = 关 "));
        QCOMPARE(f.messages[0].title, QStringLiteral("提示"));
        QCOMPARE(f.messages[0].icon, QMessageBox::Question);
        QVERIFY(!soundOn());
        QCOMPARE(ReadSetting(QStringLiteral("playsound")), QStringLiteral("0"));
        f.restart();
        QVERIFY(!soundOn());
        for (NavButton *b : f.window->findChildren<NavButton *>())
            QVERIFY(b->hoverSound().isEmpty());

        clickSound();
        QCOMPARE(f.messages.size(), 2);
        QCOMPARE(f.messages[1].text, QStringLiteral("按钮声音 = 开 "));
        QVERIFY(soundOn());
        QCOMPARE(ReadSetting(QStringLiteral("playsound")), QStringLiteral("1"));
        f.restart();
        QVERIFY(soundOn());
    }

    void nicknameNeedsSurname_data()
    {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<QString>("surname"); // empty: nothing changes
        QTest::newRow("cancelled") << std::optional<QString>() << QString();
        QTest::newRow("blanks") << std::optional<QString>(QStringLiteral("  　 ")) << QString();
        QTest::newRow("answered") << std::optional<QString>(QStringLiteral(" 王 "))
                                  << QStringLiteral("王");
    }

    void nicknameNeedsSurname()
    {
        QFETCH(std::optional<QString>, answer);
        QFETCH(QString, surname);
        GuiFixture f;
        MainWindow *w = f.start();
        f.answers << answer;
        QTest::mouseClick(f.control<QPushButton>(QStringLiteral("超级按钮18")), Qt::LeftButton);
        QCOMPARE(f.questions, QStringList{QStringLiteral("请先设置宝宝姓氏")});
        QCOMPARE(f.control<QLineEdit>(QStringLiteral("姓式编辑框"))->text(), surname);
        QCOMPARE(ReadSetting(QStringLiteral("编辑框1.内容")), surname);
        if (surname.isEmpty()) {
            QCOMPARE(f.page(), 1);
            QVERIFY(f.control<QLabel>(QStringLiteral("透明标签21"))
                        ->text()
                        .contains(QStringLiteral("设置_姓氏")));
        } else {
            QCOMPARE(f.page(), 10);
            const QString label = f.control<QLabel>(QStringLiteral("透明标签21"))->text();
            QCOMPARE(label,
                     QString(w->nicknameTemplate()).replace(QStringLiteral("设置_姓氏"), surname));
            QCOMPARE(w->focusWidget(), f.control<QWidget>(QStringLiteral("编辑框3")));
        }
    }

    // A birth combo changed as the user changes it (its signals on): the baby information is
    // saved at once and the chart follows.
    void birthComboSavesAndRecomputes()
    {
        GuiFixture f;
        f.writeSettings({{QStringLiteral("组合框_年"), QStringLiteral("38")},
                         {QStringLiteral("组合框_月"), QStringLiteral("8")},
                         {QStringLiteral("组合框_日"), QStringLiteral("9")},
                         {QStringLiteral("组合框_时"), QStringLiteral("15")}});
        f.start();
        auto *chart = f.control<QPlainTextEdit>(QStringLiteral("八字编辑框"));
        QVERIFY(chart->toPlainText().startsWith(QStringLiteral("公历：2008年9月10日15时(星期三)")));
        f.control<QComboBox>(QStringLiteral("组合框_日"))->setCurrentIndex(10);
        QCOMPARE(ReadSetting(QStringLiteral("组合框_日")), QStringLiteral("10"));
        QVERIFY(chart->toPlainText().startsWith(QStringLiteral("公历：2008年9月11日15时(星期四)")));
        f.control<QComboBox>(QStringLiteral("组合框_时"))->setCurrentIndex(24);
        QCOMPARE(ReadSetting(QStringLiteral("组合框_时")), QStringLiteral("24"));
        // An unknown hour: the three known pillars.
        QVERIFY(chart->toPlainText().startsWith(QStringLiteral("时辰未知，按年、月、日三柱排盘")));
    }

    // Pages "评" and "称" open on the baby's birth date and move with it until the parent picks
    // another date there; a date stored by an earlier session stays.
    void scoreAndBonePagesFollowTheBabysDate()
    {
        GuiFixture f;
        f.writeSettings({{keys::year, QStringLiteral("38")},
                         {keys::month, QStringLiteral("8")},
                         {keys::day, QStringLiteral("9")},
                         {keys::hour, QStringLiteral("15")}});
        f.start();
        auto date = [&f](const QStringList &names) {
            QStringList out;
            for (const QString &n : names)
                out << f.control<QComboBox>(n)->currentText();
            return out.join(u'-');
        };
        const QStringList score{"组合框2", "组合框3", "组合框4"};
        const QStringList bone{"组合框13", "组合框14", "组合框15", "组合框16"};
        QCOMPARE(date(score), QStringLiteral("2008-9-10"));
        QCOMPARE(date(bone), QStringLiteral("2008-9-10-15"));
        f.control<QComboBox>(QStringLiteral("组合框_日"))->setCurrentIndex(10);
        QCOMPARE(date(score), QStringLiteral("2008-9-11"));
        QCOMPARE(date(bone), QStringLiteral("2008-9-11-15"));
        // Another date chosen on page 称 stays when the baby's date changes again.
        f.control<QComboBox>(QStringLiteral("组合框15"))->setCurrentIndex(2);
        f.control<QComboBox>(QStringLiteral("组合框_日"))->setCurrentIndex(11);
        QCOMPARE(date(score), QStringLiteral("2008-9-12"));
        QCOMPARE(date(bone), QStringLiteral("2008-9-3-15"));
        // Saved at exit, the pages' dates come back as they were.
        f.restart();
        QCOMPARE(date(bone), QStringLiteral("2008-9-3-15"));
        QCOMPARE(date(score), QStringLiteral("2008-9-12"));
    }

    void settingsSavedAtExit()
    {
        GuiFixture f;
        f.start();
        // The surname comes from an input method, as a parent would type it.
        auto *surname = f.control<QLineEdit>(QStringLiteral("姓式编辑框"));
        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral("欧阳"));
        QApplication::sendEvent(surname, &typed);
        QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(surname, &focusOut);
        QCOMPARE(f.control<QPushButton>(QStringLiteral("按钮20"))->text(),
                 QStringLiteral("欧阳的姓氏起源"));
        f.control<QLineEdit>(QStringLiteral("编辑框9"))->setText(QStringLiteral("王"));
        f.control<QLineEdit>(QStringLiteral("编辑框10"))->setText(QStringLiteral("芳"));
        f.control<QLineEdit>(QStringLiteral("编辑框4"))->setText(QStringLiteral("刘"));
        f.control<QLineEdit>(QStringLiteral("编辑框5"))->setText(QStringLiteral("江海"));
        const QList<std::pair<QString, int>> combos = {
            {QStringLiteral("组合框_年"), 38}, {QStringLiteral("组合框_月"), 8},
            {QStringLiteral("组合框_日"), 9},  {QStringLiteral("组合框_时"), 24},
            {QStringLiteral("男女组合框"), 1}, {QStringLiteral("个数组合框"), 2},
            {QStringLiteral("组合框2"), 95},   {QStringLiteral("组合框3"), 11},
            {QStringLiteral("组合框4"), 30},   {QStringLiteral("组合框18"), 78},
            {QStringLiteral("组合框21"), 8},   {QStringLiteral("组合框22"), 9},
            {QStringLiteral("组合框23"), 15},  {QStringLiteral("组合框13"), 100},
            {QStringLiteral("组合框14"), 11},  {QStringLiteral("组合框15"), 30},
            {QStringLiteral("组合框16"), 23},  {QStringLiteral("组合框7"), 25},
            {QStringLiteral("组合框8"), 11},
        };
        // Without their change signals, so that only the save at exit can store them.
        for (const auto &[name, index] : combos) {
            auto *combo = f.control<QComboBox>(name);
            const QSignalBlocker quiet(combo);
            combo->setCurrentIndex(index);
        }
        QCOMPARE(ReadSetting(QStringLiteral("组合框_时"), QStringLiteral("-")), QStringLiteral("0"));
        // Typing into the edit boxes saves nothing by itself.
        QCOMPARE(ReadSetting(QStringLiteral("编辑框9.内容"), QStringLiteral("-")),
                 QStringLiteral("-"));

        f.close();
        QCOMPARE(ReadSetting(QStringLiteral("编辑框1.内容")), QStringLiteral("欧阳"));
        QCOMPARE(ReadSetting(QStringLiteral("编辑框9.内容")), QStringLiteral("王"));
        QCOMPARE(ReadSetting(QStringLiteral("编辑框10.内容")), QStringLiteral("芳"));
        QCOMPARE(ReadSetting(QStringLiteral("编辑框4.内容")), QStringLiteral("刘"));
        QCOMPARE(ReadSetting(QStringLiteral("编辑框5.内容")), QStringLiteral("江海"));
        const QHash<QString, QString> keyOf = {
            {QStringLiteral("男女组合框"), QStringLiteral("男女组合框.现行选中项")},
            {QStringLiteral("个数组合框"), QStringLiteral("个数组合框.现行选中项")},
            {QStringLiteral("组合框2"), QStringLiteral("组合框2.现行选中项")},
            {QStringLiteral("组合框3"), QStringLiteral("组合框3.现行选中项")},
            {QStringLiteral("组合框4"), QStringLiteral("组合框4.现行选中项")},
        };
        for (const auto &[name, index] : combos)
            QCOMPARE(ReadSetting(keyOf.value(name, name)), QString::number(index));

        // And they come back.
        f.start();
        QCOMPARE(f.control<QLineEdit>(QStringLiteral("编辑框10"))->text(), QStringLiteral("芳"));
        for (const auto &[name, index] : combos)
            QCOMPARE(f.control<QComboBox>(name)->currentIndex(), index);
    }

    void reportTabs()
    {
        GuiFixture f;
        // The origin tab follows the main window's surname box, not the report's surname.
        f.writeSettings({{QStringLiteral("编辑框1.内容"), QStringLiteral("刘")},
                         {QStringLiteral("编辑框4.内容"), QStringLiteral("欧 阳")},
                         {QStringLiteral("编辑框5.内容"), QStringLiteral(" 明")}});
        MainWindow *w = f.start();
        w->showAnalysis(QStringLiteral("名字评分"));
        QTest::mouseClick(f.control<QPushButton>(QStringLiteral("按钮1")), Qt::LeftButton);
        // The spaces are removed from both boxes.
        QCOMPARE(f.control<QLineEdit>(QStringLiteral("编辑框4"))->text(), QStringLiteral("欧阳"));
        QCOMPARE(f.control<QLineEdit>(QStringLiteral("编辑框5"))->text(), QStringLiteral("明"));

        ReportWindow *report = w->reportWindow();
        QVERIFY(report);
        QCOMPARE(report->windowTitle(), QStringLiteral("姓名评分"));
        QTabWidget *tabs = report->tabs();
        // The tabs a parent sees: the name's own characters, nothing for a missing one.
        auto visibleCaptions = [](QTabWidget *t) {
            QStringList captions;
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabVisible(i))
                    captions << t->tabText(i);
            return captions;
        };
        QCOMPARE(visibleCaptions(tabs), (QStringList{"姓名评分", "欧", "阳", "明", "姓氏起源"}));
        ReportWindow *three = w->openReport(QStringLiteral("张"), QStringLiteral("熙悦"));
        QCOMPARE(visibleCaptions(three->tabs()),
                 (QStringList{"姓名评分", "张", "熙", "悦", "姓氏起源"}));
        three->close();
        report = w->openReport(QStringLiteral("欧阳"), QStringLiteral("明"));
        tabs = report->tabs();

        QTRY_VERIFY_WITH_TIMEOUT(report->reportBuilt(), 3000);
        const QString page = WorkDir() + QStringLiteral("NamePf.htm");
        QCOMPARE(report->browser(0)->url(), QUrl::fromLocalFile(page));
        QFile file(page);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray html = file.readAll();
        QVERIFY(html.contains(toGbk(u"欧")) && html.contains(toGbk(u"明")));
        QVERIFY(html.contains("charset=gb2312"));
        QVERIFY(QFile::exists(WorkDir() + QStringLiteral("NamePf.txt")));
        QVERIFY(QFile::exists(WorkDir() + QStringLiteral("NamePf2011.htm")));

        // Tabs load their page the first time they are chosen; "-" goes back to the last tab.
        QVERIFY(!report->browser(3)->hasAddress());
        tabs->setCurrentIndex(3);
        QCOMPARE(report->browser(3)->url(),
                 QUrl(CharPageAddress(siteBase(), QStringLiteral("明"))));
        tabs->setCurrentIndex(4);
        QCOMPARE(tabs->currentIndex(), 3);
        QVERIFY(!report->browser(4)->hasAddress());
        tabs->setCurrentIndex(5);
        QCOMPARE(report->browser(5)->url(),
                 QUrl(SurnamePageAddress(siteBase(), QStringLiteral("刘"))));
        QVERIFY(report->browser(5)->url().toString().endsWith(QStringLiteral(".htm")));
        tabs->setCurrentIndex(4);
        QCOMPARE(tabs->currentIndex(), 5);
        // The keyboard passes over the "-" tab.
        tabs->setCurrentIndex(3);
        QTest::keyClick(tabs->tabBar(), Qt::Key_Right);
        QCOMPARE(tabs->currentIndex(), 5);
        report->close();
    }

    // The reference windows: the dictionary behind "新华字典" and the surname origins behind the
    // naming page's button, with their look-ups.
    void referenceWindows()
    {
        GuiFixture f;
        MainWindow *w = f.start();
        emit f.control<ClickLabel>(QStringLiteral("透明标签63"))->clicked();
        auto *dictionary = w->findChild<DictionaryWindow *>();
        QVERIFY(dictionary);
        QCOMPARE(dictionary->windowTitle(), QStringLiteral("新华字典(收录20998个汉字,已包含全部常用字)"));
        QVERIFY(dictionary->browser()->url().path().endsWith(QStringLiteral("/Y20120128/html2/")));
        QVERIFY(dictionary->findCharacter(QStringLiteral("涵")));
        QVERIFY(dictionary->browser()->url().path().contains(QStringLiteral("/Y20120128/html3/")));
        f.answers << QStringLiteral("abc");
        const auto search = dictionary->findChild<QToolBar *>()->actions();
        for (QAction *a : search)
            if (a->text() == QStringLiteral("汉字检索"))
                a->trigger();
        QCOMPARE(f.questions.last(), QStringLiteral("请输入要查找的汉字"));
        QCOMPARE(f.messages.last().text, QStringLiteral("对不起,未找到此字"));
        dictionary->close();

        SurnameOriginWindow origin(w, QStringLiteral("张"));
        QVERIFY(origin.browser()->url().path().contains(QStringLiteral("/Y20120128/page3/")));
        QVERIFY(!origin.browser()->url().path().endsWith(QStringLiteral("index.htm")));
        QVERIFY(!origin.findSurname(QStringLiteral("没有")));
        QCOMPARE(f.messages.last().text, QStringLiteral("对不起,未找到此姓氏"));
    }

    // "育儿知识": the reader lists a category, shows the chosen article from the site and comes back
    // to the article read last when the category is chosen again.
    void parentingReader()
    {
        GuiFixture f;
        MainWindow *w = f.start();
        QTest::mouseClick(f.control<QPushButton>(QStringLiteral("超级按钮16")), Qt::LeftButton);
        auto *reader = w->findChild<KnowledgeWindow *>();
        QVERIFY(reader);
        QTRY_VERIFY(!reader->filling());
        QTreeWidget *list = reader->articleList();
        const QList<ArticleCategory> &all = ArticleCategories();
        QCOMPARE(reader->categoryBox()->count(), 15);
        QCOMPARE(list->topLevelItemCount(), all[0].articles.size());
        QVERIFY(list->topLevelItemCount() > 5);
        QCOMPARE(reader->windowTitle(), QStringLiteral("育儿知识天天读"));
        QCOMPARE(list->currentItem(), list->topLevelItem(0));
        QVERIFY(reader->browser()->url().path().endsWith(QStringLiteral("/Y20120128/page1/a0_1.htm")));

        list->setCurrentItem(list->topLevelItem(5));
        QCOMPARE(ReadSetting(QStringLiteral("育儿知识天天读")), QStringLiteral("5"));
        QCOMPARE(reader->browser()->url().path(), QStringLiteral("/Y20120128/page1/") + all[0].articles[5].file);

        // Another category, then back: the sixth daily read is chosen again.
        QSignalSpy filled(reader, &KnowledgeWindow::listFilled);
        reader->categoryBox()->setCurrentIndex(3);
        QTRY_COMPARE(filled.size(), 1);
        QCOMPARE(list->topLevelItemCount(), all[3].articles.size());
        QVERIFY(reader->browser()->url().path().startsWith(QStringLiteral("/Y20120128/page8/a3_")));
        reader->categoryBox()->setCurrentIndex(0);
        QTRY_COMPARE(filled.size(), 2);
        QCOMPARE(list->currentItem(), list->topLevelItem(5));
        QVERIFY(f.messages.isEmpty());
        reader->close();
    }

    // Page 民: each form posts its side and period and shows the reading in "预测结果".
    void folkForecasts()
    {
        GuiFixture f;
        MainWindow *w = f.start();
        QTest::mouseClick(f.control<QPushButton>(QStringLiteral("超级按钮13")), Qt::LeftButton);
        QCOMPARE(f.page(), 11);
        struct Case {
            const char16_t *side;   // the radio button to tick, or nullptr
            const char16_t *combo;
            int index;
            const char16_t *button;
            QStringList shows;
        };
        const Case cases[] = {
            {u"单选框3", u"组合框9", 0, u"按钮11", {QStringLiteral("耳鸣 · 左耳 · 丑时"), QStringLiteral("主口舌")}},
            {u"单选框5", u"组合框10", 10, u"按钮12", {QStringLiteral("眼跳 · 右眼 · 亥时"), QStringLiteral("主官事")}},
            {nullptr, u"组合框11", 3, u"按钮13", {QStringLiteral("心惊 · 辰时"), QStringLiteral("主成名喜事")}},
            {nullptr, u"组合框12", 8, u"按钮14", {QStringLiteral("面热 · 酉时"), QStringLiteral("主有高人来相见")}},
        };
        for (const Case &c : cases) {
            f.messages.clear();
            if (c.side)
                QTest::mouseClick(f.control<QRadioButton>(QString::fromUtf16(c.side)), Qt::LeftButton);
            f.control<QComboBox>(QString::fromUtf16(c.combo))->setCurrentIndex(c.index);
            auto *start = f.control<QPushButton>(QString::fromUtf16(c.button));
            QVERIFY(start->isEnabled());
            QTest::mouseClick(start, Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(f.messages.size(), 1, 10000);
            QCOMPARE(f.messages[0].title, QStringLiteral("预测结果"));
            QCOMPARE(f.messages[0].icon, QMessageBox::Information);
            for (const QString &text : c.shows)
                QVERIFY2(f.messages[0].text.contains(text), qPrintable(f.messages[0].text));
            QCOMPARE(start->text(), QStringLiteral("开始分析"));
            QVERIFY(start->isEnabled());
        }
        Q_UNUSED(w);
    }

    // Page 配, also run by the navigation button: the entry of the chosen pair.
    void bloodPairingPage()
    {
        GuiFixture f;
        f.start();
        auto *box = f.control<QPlainTextEdit>(QStringLiteral("编辑框8"));
        QTest::mouseClick(f.control<QPushButton>(QStringLiteral("超级按钮19")), Qt::LeftButton);
        QCOMPARE(f.page(), 5);
        QVERIFY(box->toPlainText().startsWith(QStringLiteral(
            "「男生」血型为「O」,「女生」血型为「O」\n\n「血型配对」结果：同志式爱的组合 \n生活方式一致")));
        const struct {
            int man, woman;
            const char16_t *start;
        } cases[] = {
            {1, 3, u"「男生」血型为「A」,「女生」血型为「AB」\n\n「血型配对」结果：由相爱、尊敬定局 \n"},
            {3, 3, u"「男生」血型为「AB」,「女生」血型为「AB」\n\n「血型配对」结果：经不起外部攻击 \n"},
        };
        for (const auto &c : cases) {
            f.control<QComboBox>(QStringLiteral("组合框5"))->setCurrentIndex(c.man);
            f.control<QComboBox>(QStringLiteral("组合框6"))->setCurrentIndex(c.woman);
            QTest::mouseClick(f.control<QPushButton>(QStringLiteral("按钮3")), Qt::LeftButton);
            const QString shown = box->toPlainText();
            QVERIFY2(shown.startsWith(QString::fromUtf16(c.start)), qPrintable(shown.left(60)));
            QVERIFY(!shown.contains(QLatin1Char('#')) && shown.count(QStringLiteral("「男生」")) == 1);
        }
        QVERIFY(f.messages.isEmpty());
    }

    // Page 钮 shows the site's pages for the chart's birthday, star sign and zodiac; "节日大全"
    // writes the festival list and shows it.
    void luckyCodesAndFestivals()
    {
        GuiFixture f;
        f.writeSettings({{QStringLiteral("组合框_年"), QStringLiteral("38")},
                         {QStringLiteral("组合框_月"), QStringLiteral("8")},
                         {QStringLiteral("组合框_日"), QStringLiteral("9")},
                         {QStringLiteral("组合框_时"), QStringLiteral("15")}});
        MainWindow *w = f.start();
        QTest::mouseClick(f.control<QPushButton>(QStringLiteral("超级按钮6")), Qt::LeftButton);
        QCOMPARE(f.page(), 13);
        auto *title = f.control<QLabel>(QStringLiteral("网页标题透明标签"));
        auto *browser = f.control<BrowserWidget>(QStringLiteral("超文本浏览框2"));
        QSignalSpy titles(browser, &BrowserWidget::titleChanged);
        const struct {
            const char16_t *button, *caption, *path;
        } cases[] = {
            {u"按钮18", u"9月10日的生日密码", u"/Y20120128/srmm/9-10.htm"},
            {u"按钮19", u"处女座的星座密码", u"/Y20120128/xzmm/处女座.htm"},
            {u"按钮21", u"鼠的属相密码", u"/Y20120128/sxmm/鼠.htm"},
        };
        for (const auto &c : cases) {
            auto *b = f.control<QPushButton>(QString::fromUtf16(c.button));
            QCOMPARE(b->text(), QString::fromUtf16(c.caption));
            QVERIFY(b->isEnabled());
            w->showPage(13);
            QTest::mouseClick(b, Qt::LeftButton);
            QCOMPARE(f.page(), 9);
            QCOMPARE(title->text(), QString::fromUtf16(c.caption));
            QCOMPARE(browser->url(), gbkUrl(siteBase(), QString::fromUtf16(c.path)));
        }
        // The served page carries the same title (its file name reached the service as GBK).
        QTRY_VERIFY_WITH_TIMEOUT(
            std::any_of(titles.begin(), titles.end(),
                        [](const QList<QVariant> &a) { return a[0].toString() == QStringLiteral("鼠的属相密码"); }),
            20000);

        QTest::mouseClick(f.control<QPushButton>(QStringLiteral("超级按钮24")), Qt::LeftButton);
        QCOMPARE(f.page(), 9);
        QCOMPARE(title->text(), QStringLiteral("节日大全"));
        const QString path = w->workDir() + QStringLiteral("temp.htm");
        QCOMPARE(browser->url(), QUrl::fromLocalFile(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString page = fromGbk(file.readAll());
        QVERIFY(page.contains(QStringLiteral("新年元旦[01/01] 腊八节[农历十二月初八]<br> <br>")));
        QVERIFY(page.contains(QStringLiteral("端午节[农历五月初五]")) && !page.contains(QStringLiteral("端午节[06/15]")));
        QVERIFY(f.messages.isEmpty());
    }

    // The high-score list checks its names off the GUI thread: the 提示 column fills in, and
    // "只看无警告的名字" hides the names with a warning (here the homophones) and shows them again.
    void highScoreWarningFilter()
    {
        GuiFixture f;
        f.writeSettings({{keys::surname, QStringLiteral("范")}});
        MainWindow *w = f.start();
        f.control<QPushButton>(QStringLiteral("超级按钮12"))->click();
        HighScoreWindow *hs = w->highScoreWindow();
        QVERIFY(hs);
        ResultListModel *model = hs->model();
        const QList<std::pair<QString, QString>> names{
            {"范", "统"}, {"张", "子涵"}, {"杜", "子腾"}, {"范", "文清"}, {"史", "珍香"}};
        QList<QStringList> rows;
        for (const auto &[surname, given] : names)
            rows.append(MakeNameCandidate(surname, given).cells());
        model->appendRows(rows);
        const int hint = model->qualityColumn();
        QCOMPARE(model->headerData(hint, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("提示"));
        QTRY_VERIFY_WITH_TIMEOUT(model->uncheckedNames().isEmpty(), 5000);
        QCOMPARE(model->index(0, hint).data().toString(), QStringLiteral("警告：谐音"));
        QCOMPARE(model->index(1, hint).data().toString(), QString());

        auto *view = hs->findChild<ResultListView *>(QStringLiteral("超级列表框1"));
        auto *box = hs->findChild<QCheckBox *>(QStringLiteral("只看无警告的名字"));
        QVERIFY(view && box && box->isVisible());
        box->click();
        QStringList shown;
        for (int r = 0; r < model->rowCount(); ++r)
            if (!view->isRowHidden(r, {}))
                shown.append(model->cell(r, 1));
        QCOMPARE(shown, (QStringList{"张子涵", "范文清"}));
        // Rows that arrive later are checked and filtered too.
        model->appendRows({MakeNameCandidate("吴", "理").cells()});
        QTRY_VERIFY_WITH_TIMEOUT(view->isRowHidden(5, {}), 5000);
        box->click();
        for (int r = 0; r < model->rowCount(); ++r)
            QVERIFY(!view->isRowHidden(r, {}));
        hs->close();
    }

    // Pages 生, 机 and 称: the bodies the forms post, then the readings of the program's own
    // service in their boxes, bad input included.
    void onlineReadingPages()
    {
        GuiFixture f;
        // First a service that records what the forms send.
        ContentService recorder;
        QStringList bodies;
        for (const char *path : {"/yuce/snsn.asp", "/sm/sm.asp"}) {
            recorder.addRoute(QString::fromLatin1(path), [&bodies](const ServiceRequest &r) {
                bodies << QString::fromLatin1(r.body);
                return ServiceReply::html(QStringLiteral("小公主"));
            });
        }
        const quint16 port = recorder.start();
        QVERIFY(port);
        f.writeSettings({{QStringLiteral("ForecastServiceBase"), QStringLiteral("http://127.0.0.1:%1").arg(port)}});
        MainWindow *w = f.start();
        auto *boyGirl = f.control<QPushButton>(QStringLiteral("按钮4"));
        auto *weigh = f.control<QPushButton>(QStringLiteral("按钮15"));
        QVERIFY(boyGirl->isEnabled() && weigh->isEnabled());

        f.control<QLineEdit>(QStringLiteral("编辑框9"))->clear();
        QTest::mouseClick(boyGirl, Qt::LeftButton);
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].title, QStringLiteral("提示"));
        QCOMPARE(f.messages[0].text, QStringLiteral("请输入完整"));
        f.control<QLineEdit>(QStringLiteral("编辑框9"))->setText(QStringLiteral("王"));
        f.control<QLineEdit>(QStringLiteral("编辑框10"))->setText(QStringLiteral("芳"));
        f.control<QComboBox>(QStringLiteral("组合框7"))->setCurrentText(QStringLiteral("25"));
        f.control<QComboBox>(QStringLiteral("组合框8"))->setCurrentText(QStringLiteral("3"));
        QTest::mouseClick(boyGirl, Qt::LeftButton);
        QTRY_COMPARE(bodies.size(), 1);
        QCOMPARE(fromGbk(bodies[0].toLatin1()), QStringLiteral("act=ok&cs=1&mqname=王芳&nn=25&yue=3"));
        QTRY_COMPARE(f.messages.size(), 2);
        QCOMPARE(f.messages[1].title, QStringLiteral("查询结果"));
        QVERIFY(f.messages[1].text.startsWith(QStringLiteral("恭喜,您的宝贝可能是位千金\r\n\r\n")));
        QCOMPARE(ReadSetting(QStringLiteral("生男生女_姓")), QStringLiteral("王"));
        QCOMPARE(ReadSetting(QStringLiteral("生男生女_名")), QStringLiteral("芳"));

        const QList<std::pair<QString, QString>> birth = {{QStringLiteral("组合框13"), QStringLiteral("2008")},
                                                          {QStringLiteral("组合框14"), QStringLiteral("9")},
                                                          {QStringLiteral("组合框15"), QStringLiteral("10")},
                                                          {QStringLiteral("组合框16"), QStringLiteral("15")}};
        for (const auto &[name, value] : birth)
            f.control<QComboBox>(name)->setCurrentText(value);
        QTest::mouseClick(weigh, Qt::LeftButton);
        QTRY_COMPARE(bodies.size(), 2);
        QCOMPARE(bodies[1], QStringLiteral("xing=%D0%D5&ming=%C3%FB&xingbie=%C4%D0&xuexing=A&nian=2008&yue=9&ri=10&hh=15&mm=0"));
        QTRY_VERIFY(weigh->isEnabled());

        // Now the program's own service.
        f.writeSettings({{QStringLiteral("ForecastServiceBase"), QString()}});
        f.messages.clear();
        QTest::mouseClick(boyGirl, Qt::LeftButton);
        QCOMPARE(boyGirl->text(), kBusyCaption);
        QTRY_COMPARE(f.messages.size(), 1);
        QVERIFY(f.messages[0].text.startsWith(QStringLiteral("恭喜,您的宝贝可能是位公子"))); // 25, month 3
        QCOMPARE(boyGirl->text(), QStringLiteral("查询"));

        auto *box = f.control<QPlainTextEdit>(QStringLiteral("编辑框6"));
        QTest::mouseClick(weigh, Qt::LeftButton);
        QTRY_VERIFY(box->toPlainText().startsWith(QStringLiteral("骨重：4.7两")));
        QVERIFY(box->toPlainText().contains(QStringLiteral("称骨歌：此命推求旺末年，妻荣子贵自怡然。")));
        QVERIFY(box->toPlainText().contains(QStringLiteral("命书解释：农历戊子年八月十一申时")));
        f.control<QComboBox>(QStringLiteral("组合框13"))->setCurrentText(QStringLiteral("2023"));
        f.control<QComboBox>(QStringLiteral("组合框14"))->setCurrentText(QStringLiteral("2"));
        f.control<QComboBox>(QStringLiteral("组合框15"))->setCurrentText(QStringLiteral("30"));
        QTest::mouseClick(weigh, Qt::LeftButton);
        QTRY_VERIFY(box->toPlainText().contains(QStringLiteral("没有30日")));
        QCOMPARE(weigh->text(), QStringLiteral("称骨算命"));

        auto *number = f.control<QLineEdit>(QStringLiteral("编辑框11"));
        auto *query = f.control<QPushButton>(QStringLiteral("按钮6"));
        f.messages.clear();
        QTest::mouseClick(query, Qt::LeftButton); // empty: nothing at all
        QCOMPARE(query->text(), QStringLiteral("查询"));
        number->setText(QStringLiteral("13812345678"));
        QTest::mouseClick(query, Qt::LeftButton);
        QTRY_COMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].title, QStringLiteral("号码13812345678吉凶分析"));
        QVERIFY2(f.messages[0].text.contains(QStringLiteral("数理：78")), qPrintable(f.messages[0].text));
        number->setText(QStringLiteral("138abc45678"));
        QTest::mouseClick(query, Qt::LeftButton);
        QTRY_COMPARE(f.messages.size(), 2);
        QVERIFY(f.messages[1].text.contains(QStringLiteral("只由数字组成")));
        QVERIFY(w->isVisible());
    }

    // Page 评: an analysis never fetched hides the browser until 按钮1 asks the service; the
    // result is kept and shown again, without a request, when the same analysis is chosen.
    void analysisFetchedAndShownAgain()
    {
        GuiFixture f;
        f.writeSettings({{QStringLiteral("编辑框4.内容"), QStringLiteral("张")},
                         {QStringLiteral("编辑框5.内容"), QStringLiteral("伟")}});
        MainWindow *w = f.start();
        auto *browser = f.control<BrowserWidget>(QStringLiteral("超文本浏览框1"));
        auto *go = f.control<QPushButton>(QStringLiteral("按钮1"));
        f.control<QComboBox>(QStringLiteral("组合框2"))->setCurrentText(QStringLiteral("1990"));
        f.control<QComboBox>(QStringLiteral("组合框3"))->setCurrentText(QStringLiteral("5"));
        f.control<QComboBox>(QStringLiteral("组合框4"))->setCurrentText(QStringLiteral("20"));
        QSignalSpy shown(w, &MainWindow::analysisShown);
        w->showAnalysis(QStringLiteral("今日运气"));
        QTRY_COMPARE(shown.size(), 1);
        QCOMPARE(shown[0][1].toBool(), false);
        QVERIFY(!browser->isVisible());
        QCOMPARE(go->text(), QStringLiteral("今日运气"));
        QVERIFY(go->isEnabled());

        QTest::mouseClick(go, Qt::LeftButton);
        QCOMPARE(go->text(), kBusyCaption);
        QTRY_COMPARE(shown.size(), 2);
        QCOMPARE(shown[1][1].toBool(), true);
        QVERIFY(browser->isVisible());
        QCOMPARE(go->text(), QStringLiteral("今日运气"));
        const QString path = w->tempDir() + QStringLiteral("张伟_今日运气.htm");
        QCOMPARE(browser->url(), QUrl::fromLocalFile(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString page = fromGbk(file.readAll());
        file.close();
        QVERIFY(page.contains(QStringLiteral("张伟今日运气的结果为：<br>")));
        QVERIFY(page.endsWith(analysisCreditLine()));

        // Another analysis, then back: the stored page, which no request touches.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(toGbk(QStringLiteral("<p>早先的结果</p>")));
        file.close();
        w->showAnalysis(QStringLiteral("人物分析"));
        QTRY_COMPARE(shown.size(), 3);
        QVERIFY(!browser->isVisible());
        w->showAnalysis(QStringLiteral("今日运气"));
        QTRY_COMPARE(shown.size(), 4);
        QVERIFY(browser->isVisible());
        QCOMPARE(browser->url(), QUrl::fromLocalFile(path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(fromGbk(file.readAll()), QStringLiteral("<p>早先的结果</p>"));

        // A name analysed by the first cut: the page opens at "您用".
        w->showAnalysis(QStringLiteral("人物分析"));
        QTest::mouseClick(go, Qt::LeftButton);
        QTRY_VERIFY(browser->isVisible() && browser->url().toLocalFile().endsWith(QStringLiteral("张伟_人物分析.htm")));
        QFile a(browser->url().toLocalFile());
        QVERIFY(a.open(QIODevice::ReadOnly));
        QVERIFY(fromGbk(a.readAll()).startsWith(QStringLiteral("<title>分析结果</title>您用“张伟”")));
        QVERIFY(f.messages.isEmpty());
    }

    // "起英文名": the window opens with the baby's surname and sex and the remembered range and
    // name; an empty name is refused, a lookup shows its page, an unreachable service says so, and
    // closing keeps the three settings.
    void englishNameWindow()
    {
        GuiFixture f;
        f.writeSettings({{QStringLiteral("ename_z1"), QStringLiteral("1")},
                         {QStringLiteral("ename_z2"), QStringLiteral("5")},
                         {QStringLiteral("ename_b2"), QStringLiteral("晓明")}});
        MainWindow *w = f.start();
        f.control<QLineEdit>(QStringLiteral("姓式编辑框"))->setText(QStringLiteral("林"));
        f.control<QComboBox>(QStringLiteral("男女组合框"))->setCurrentIndex(1);
        f.control<QPushButton>(QStringLiteral("超级按钮10"))->click();
        EnglishNameWindow *e = w->englishNameWindow();
        QVERIFY(e);
        QVERIFY(e->isVisible());
        auto child = [e](const char *name) { return e->findChild<QWidget *>(QString::fromUtf8(name)); };
        QCOMPARE(static_cast<QLineEdit *>(child("编辑框1"))->text(), QStringLiteral("林"));
        QCOMPARE(static_cast<QLineEdit *>(child("编辑框2"))->text(), QStringLiteral("晓明"));
        QVERIFY(static_cast<QRadioButton *>(child("单选框2"))->isChecked());
        QVERIFY(!static_cast<QRadioButton *>(child("单选框3"))->isChecked());
        auto *low = static_cast<QComboBox *>(child("组合框1"));
        auto *high = static_cast<QComboBox *>(child("组合框2"));
        QCOMPARE(low->count(), 18);
        QCOMPARE(low->currentText(), QStringLiteral("4"));
        QCOMPARE(high->currentText(), QStringLiteral("8"));
        QVERIFY(e->browser()->url().path().endsWith(QStringLiteral("/how2get3.htm")));
        QVERIFY(QFile::exists(WorkDir() + QStringLiteral("backpic2.gif")));

        auto *given = static_cast<QLineEdit *>(child("编辑框2"));
        auto *button = static_cast<QPushButton *>(child("按钮1"));
        given->setText(QStringLiteral("  "));
        button->click();
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].icon, QMessageBox::Question);
        QCOMPARE(f.messages[0].title, QStringLiteral("提示"));
        QVERIFY(f.messages[0].text.startsWith(QStringLiteral("请输入宝宝的中文名")));
        QVERIFY(button->isEnabled());

        given->setText(QStringLiteral("晓"));
        low->setCurrentIndex(0);
        high->setCurrentIndex(7);
        button->click();
        QVERIFY(!button->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 10000);
        QCOMPARE(f.messages.size(), 1);
        const QString path = WorkDir() + QStringLiteral("ename.htm");
        QCOMPARE(e->browser()->url(), QUrl::fromLocalFile(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString page = fromGbk(file.readAll());
        QVERIFY(page.contains(QStringLiteral(">Sharon<")) && page.contains(QStringLiteral(">莎伦<")));
        QVERIFY(!page.contains(QStringLiteral(">Shawn<")));        // a boy's name
        QCOMPARE(e->windowTitle(), QStringLiteral("与『晓』相关的英文名，请选用一个您最满意的。"));

        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 closed = probe.serverPort();
        probe.close();
        QVERIFY(WriteSetting(QStringLiteral("DataServiceBase"),
                             QStringLiteral("http://127.0.0.1:%1").arg(closed)));
        button->click();
        QTRY_COMPARE_WITH_TIMEOUT(f.messages.size(), 2, 10000);
        QCOMPARE(f.messages[1].text, QStringLiteral("连接服务器失败，请检查您的网络！"));
        QCOMPARE(f.messages[1].icon, QMessageBox::Information);
        QTRY_VERIFY(button->isEnabled());

        high->setCurrentIndex(9);
        e->close();
        QCOMPARE(ReadSetting(QStringLiteral("ename_z1")), QStringLiteral("0"));
        QCOMPARE(ReadSetting(QStringLiteral("ename_z2")), QStringLiteral("9"));
        QCOMPARE(ReadSetting(QStringLiteral("ename_b2")), QStringLiteral("晓"));
    }

    // Nothing in the main window is left waiting for a later release: no control carries that
    // tooltip and every navigation button can be pressed.
    void nothingLeftForLater()
    {
        GuiFixture f;
        MainWindow *w = f.start();
        for (QWidget *c : w->findChildren<QWidget *>())
            QVERIFY2(c->toolTip() != QString::fromUtf16(kLaterFeatureTip), qPrintable(c->objectName()));
        const QList<NavButton *> nav = w->findChildren<NavButton *>();
        QVERIFY(nav.size() >= 25);
        for (NavButton *b : nav)
            QVERIFY2(b->isEnabled(), qPrintable(b->text()));
    }

    // A press on a button of the title band belongs to the button: a quick click, even one whose
    // hand slips while pressing, leaves the window where it was and nothing following the pointer.
    // A press on the bare band moves the window once the pointer travels, until the button is up.
    void titleBandButtonsNeverMoveTheWindow()
    {
        GuiFixture f;
        MainWindow *w = f.start();
        const QPoint start = w->pos();
        for (const char16_t *name : {u"透明标签62", u"透明标签66", u"透明标签37"}) {
            auto *label = f.control<ClickLabel>(QString::fromUtf16(name));
            QSignalSpy clicked(label, &ClickLabel::clicked);
            const QPoint centre = label->rect().center();
            QTest::mousePress(label, Qt::LeftButton, {}, centre);
            QVERIFY2(!w->windowMoveActive(), qPrintable(label->objectName()));
            QTest::mouseMove(label, centre + QPoint(30, 12));
            QTest::mouseRelease(label, Qt::LeftButton, {}, centre);
            QCOMPARE(clicked.size(), 1);
            QVERIFY(!w->windowMoveActive());
            QTest::mouseMove(w, QPoint(420, 300)); // the pointer afterwards, no button held
            w->showNormal();
            QCOMPARE(w->pos(), start);
        }

        const QPoint band(690, 40); // between the tab "名字评分" and the minimise button
        QVERIFY(!w->childAt(band) || w->childAt(band) == w);
        QTest::mousePress(w, Qt::LeftButton, {}, band);
        QVERIFY(w->windowMoveActive());
        QTest::mouseMove(w, band + QPoint(2, 1)); // a tremble is no move
        QCOMPARE(w->pos(), start);
        QTest::mouseMove(w, band + QPoint(40, 25));
        QCOMPARE(w->pos(), start + QPoint(40, 25));
        QTest::mouseRelease(w, Qt::LeftButton, {}, band + QPoint(40, 25));
        QVERIFY(!w->windowMoveActive());
    }

    // One check of a surname on every page: what the naming windows refuse ("abc", 张紫烟) names no
    // button and starts no work anywhere.
    void surnameCheckedOnEveryPage()
    {
        GuiFixture f;
        f.writeSettings({{QStringLiteral("编辑框1.内容"), QStringLiteral("abc")}});
        MainWindow *w = f.start();
        auto *origin = f.control<QPushButton>(QStringLiteral("按钮20"));
        QCOMPARE(origin->text(), QStringLiteral("姓氏起源"));
        auto *surname = f.control<QLineEdit>(QStringLiteral("姓式编辑框"));
        for (const auto &[typed, caption] :
             {std::pair{u"欧阳", u"欧阳的姓氏起源"}, std::pair{u"张紫烟", u"姓氏起源"},
              std::pair{u" 林 ", u"林的姓氏起源"}, std::pair{u"l1", u"姓氏起源"}}) {
            surname->setText(QString::fromUtf16(typed));
            QFocusEvent out(QEvent::FocusOut);
            QApplication::sendEvent(surname, &out);
            QCOMPARE(origin->text(), QString::fromUtf16(caption));
        }

        // Page 评: a report for a surname of three characters is refused with the reason.
        w->showAnalysis(QStringLiteral("名字评分"));
        f.control<QLineEdit>(QStringLiteral("编辑框4"))->setText(QStringLiteral("张紫烟"));
        f.control<QLineEdit>(QStringLiteral("编辑框5"))->setText(QStringLiteral("明"));
        f.control<QPushButton>(QStringLiteral("按钮1"))->click();
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages.last().title, QStringLiteral("提示"));
        QCOMPARE(f.messages.last().text, surnameRule());
        QVERIFY(!w->reportWindow());

        // The classic run and the nickname page say the same of "abc".
        surname->setText(QStringLiteral("abc"));
        f.control<QPushButton>(QStringLiteral("生成按钮"))->click();
        QCOMPARE(f.messages.last().text, surnameRule());
        QVERIFY(!w->classicNaming()->isRunning());
        w->saveBabyInfo();
        f.answers << QStringLiteral("abc");
        f.control<QPushButton>(QStringLiteral("超级按钮18"))->click();
        QCOMPARE(f.questions.size(), 1); // asked for, as an empty surname is
        QCOMPARE(f.messages.last().text, surnameRule());
        QCOMPARE(surname->text(), QStringLiteral("abc"));

        // The poetry window takes the baby's surname: it names nobody "abc".
        const qsizetype said = f.messages.size();
        PoetryWindow *poetry = w->openPoetry();
        auto *generatePoetry = poetry->findChild<QPushButton *>(QStringLiteral("按钮1"));
        generatePoetry->setEnabled(true); // as it is once a poem is in use
        generatePoetry->click();
        QCOMPARE(f.messages.size(), said + 1);
        QCOMPARE(f.messages.last().text, surnameRule());
        poetry->close();
    }

    // A message box is wide enough for its whole caption, however short its text.
    void messageBoxShowsItsWholeCaption()
    {
        setPromptHooks({});
        for (const QString &caption :
             {QString::fromUtf16(kProductTitle), QStringLiteral("【宝宝小名】王小雪的数理评价")}) {
            QString title;
            int width = 0;
            QTimer::singleShot(0, this, [&] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                QVERIFY(box);
                title = box->windowTitle();
                width = box->width();
                box->accept();
            });
            showMessage(nullptr, QMessageBox::NoIcon, caption, QStringLiteral("请输入完整的姓名"));
            QCOMPARE(title, caption);
            QFont bold = QApplication::font();
            bold.setBold(true);
            bold.setPixelSize(15);
            QVERIFY2(width >= QFontMetrics(bold).horizontalAdvance(caption) + 100,
                     qPrintable(QString::number(width)));
        }
    }
};

int main(int argc, char **argv)
{
    QTemporaryDir xdg;
    for (const char *var : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
        const QString dir = xdg.path() + QLatin1Char('/') + QLatin1String(var);
        QDir().mkpath(dir);
        qputenv(var, dir.toUtf8());
    }
    QApplication app(argc, argv);
    TestGui test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_gui.moc"

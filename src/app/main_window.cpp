#include "app/main_window.h"

#include "app/fortune/english_name_window.h"
#include "app/fortune/knowledge_window.h"
#include "app/fortune/surname_origin_window.h"
#include "app/generators/combination_window.h"
#include "app/generators/high_score_window.h"
#include "app/poetry/poetry_window.h"

#include "app/addresses.h"
#include "app/analysis.h"
#include "app/app_info.h"
#include "app/browser_widget.h"
#include "app/busy_button.h"
#include "app/hover_sound.h"
#include "app/report_window.h"
#include "app/shared_widgets.h"
#include "app/skin.h"
#include "app/web_page_window.h"
#include "core/gbk.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/text.h"
#include "engine/report.h"
#include "fortune/local_tables.h"
#include "fortune/online_readings.h"
#include "generate/fallback_data.h"
#include "generate/classic.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

#include <sched.h>

namespace jm {

namespace {

constexpr QSize kWindowSize(839, 554);
constexpr QRect kPagesRect(234, 86, 581, 436);
constexpr QSize kNavButtonSize(96, 32);
constexpr int kTitleBandHeight = 86;

const QString kStartHintText =
    QStringLiteral("<font color=\"#FF0000\"><b>请先设置宝宝信息!</b></font><br>\r\n"
                   "1.如果宝宝未出生,则生日填写预产期,具体的[时]设置为未知<br>\r\n"
                   "2.经典模式可生成二字、三字、<b>四字名</b>；其他模式可生成二字、三字名");

const QString kGenerationHintText = QStringLiteral(
    "【提示】经典模式下如果您要设置辈份字,请在生成名字后，点击[从结果里筛选]->[按辈份字取名]");

QString removeSpaces(QString text)
{
    text.remove(QLatin1Char(' '));
    text.remove(QChar(0x3000));
    return text;
}

// Keeps the process on the first processor, as the program always has: every thread running now
// (the toolkit starts some before the window exists), and through inheritance every later one.
void pinToFirstProcessor()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(0, &set);
    const QStringList threads =
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &tid : threads)
        sched_setaffinity(pid_t(tid.toInt()), sizeof(set), &set);
    sched_setaffinity(0, sizeof(set), &set);
}

} // namespace

struct MainWindow::NavEntry {
    int number;
    const char16_t *text;
    int x;
    int y;
    std::function<void(MainWindow *, NavButton *)> action;
};

MainWindow::MainWindow(QWidget *parent) : QWidget(parent)
{
    // A settings file that cannot be written (or read) is told once, on the window, when it
    // happens.
    setSettingsProblemHandler([this](const QString &message) {
        QMetaObject::invokeMethod(
            this,
            [this, message] {
                showMessage(this, QMessageBox::Warning, QStringLiteral("提示"), message);
            },
            Qt::QueuedConnection);
    });

    // 1. The first processor only.
    pinToFirstProcessor();

    // 2. Outline, caption, window menu.
    setObjectName(QStringLiteral("主窗口"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint);
    setFixedSize(kWindowSize);
    move(50, 50);
    setWindowTitle(mainCaption());
    background_ = skin::mainBackground(kWindowSize);
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        setMask(skin::windowMask(kWindowSize));
    setStyleSheet(skin::styleSheet());

    // 3. Settings file, data folder, work folder.
    initPaths();
    settingsFile_ = SettingsFile();
    workDir_ = WorkDir();

    analysisPool_.setMaxThreadCount(1);
    buildChrome();
    buildPages();
    // 4. Every navigation button starts without a hover sound.
    buildNavigation();

    // 5. The temporary folder.
    tempDir_ = TempDir();

    // 6. The classic naming page.
    showPage(NamingPage);

    // 7. Saved values, sound, chart.
    restoreSettings();

    // 8. The baby-information step.
    babyInfoChanged();

    // 9. The start-up hint when no surname is known yet.
    if (surnameEdit_->text().isEmpty())
        startHintTimer_->start(1000);

    // 10. Where the data goes when the data folder cannot be written; or, once it can again, the
    // offer to bring back what was kept in the temporary folder meanwhile.
    QTimer::singleShot(0, this, &MainWindow::tellDataFolder);
}

void MainWindow::tellDataFolder()
{
    if (const QString notice = FallbackNotice(); !notice.isEmpty()) {
        // The start-up hint waits until the notice has been read, so that it does not cover it.
        const bool hint = startHintTimer_->isActive();
        startHintTimer_->stop();
        showMessage(this, QMessageBox::Warning, QStringLiteral("数据文件夹无法写入"), notice);
        if (hint)
            startHintTimer_->start(1000);
        return;
    }
    const FallbackLeftovers left = PendingFallbackData();
    if (left.isEmpty())
        return;
    const QString question =
        QStringLiteral("数据文件夹 %1 又可以写入了。它无法写入期间，程序把%2暂存在了临时文件夹 %3。"
                       "现在把它们移回数据文件夹吗？\n\n选“否”则暂时留在原处，下次启动时再问。")
            .arg(DataDir(), DescribeFallbackData(left),
                 left.workDir.isEmpty() ? left.settingsFile : left.workDir);
    if (!askYesNo(this, QStringLiteral("询问"), question))
        return;
    bool ok = false;
    const QString report = BringBackFallbackData(left, &ok);
    showMessage(this, ok ? QMessageBox::Information : QMessageBox::Warning, QStringLiteral("提示"),
                report);
    if (left.settingsFile.isEmpty())
        return;
    // The settings brought back are the ones the window shows from now on.
    restoreSettings();
    babyInfoChanged();
}

MainWindow::~MainWindow()
{
    setSettingsProblemHandler({});
    analysisPool_.waitForDone();
    if (!saved_)
        saveSettingsAtExit();
}

// ---------------------------------------------------------------------------------------------
// Building

void MainWindow::buildChrome()
{
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("高级选择夹1"));
    tabs_->setGeometry(kPagesRect);
    tabs_->setDocumentMode(false);
    tabs_->tabBar()->setExpanding(false);
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (balloon_)
            balloon_->hide(); // it points at the surname box of page "名"
        if (index == ChartPage)
            refreshChart();
        if (index == NicknamePage)
            fillNicknameLabel();
    });

    struct TitleArea {
        const char16_t *name;
        const char16_t *text;
        QRect rect;
        ClickLabel::Look look;
    };
    const TitleArea areas[] = {
        {u"透明标签62", u"生辰八字", QRect(248, 30, 120, 38), ClickLabel::Look::Tab},
        {u"透明标签63", u"新华字典", QRect(376, 30, 120, 38), ClickLabel::Look::Tab},
        {u"透明标签64", u"名字评分", QRect(504, 30, 120, 38), ClickLabel::Look::Tab},
        {u"透明标签37", u"最小化", QRect(756, 20, 26, 24), ClickLabel::Look::Minimise},
        {u"透明标签59", u"关闭", QRect(803, 20, 26, 24), ClickLabel::Look::Close},
        {u"透明标签66", u"", QRect(765, 58, 64, 20), ClickLabel::Look::Glyph},
    };
    QList<ClickLabel *> labels;
    for (const TitleArea &a : areas) {
        auto *label = new ClickLabel(QString::fromUtf16(a.text), this, a.look);
        label->setObjectName(QString::fromUtf16(a.name));
        label->setGeometry(a.rect);
        QFont f = label->font();
        f.setPixelSize(a.look == ClickLabel::Look::Tab ? 15 : 13);
        label->setFont(f);
        labels << label;
    }
    labels[0]->setToolTip(tr("查看宝宝的生辰八字"));
    labels[1]->setToolTip(tr("按拼音、部首查字"));
    labels[2]->setToolTip(tr("五格剖象法与名字评分"));
    labels[3]->setToolTip(tr("最小化"));
    labels[4]->setToolTip(tr("关闭"));
    labels[5]->setToolTip(tr("按钮声音开关"));
    soundLabel_ = labels[5];
    QFont small = soundLabel_->font();
    small.setPixelSize(12);
    soundLabel_->setFont(small);

    connect(labels[0], &ClickLabel::clicked, this, [this] { showPage(ChartPage); });
    connect(labels[1], &ClickLabel::clicked, this, [this] {
        auto *dictionary = new DictionaryWindow(this);
        dictionary->showMaximized();
    });
    connect(labels[2], &ClickLabel::clicked, this,
            [this] { showAnalysis(QString::fromUtf16(kScoreCaption)); });
    connect(labels[3], &ClickLabel::clicked, this, &QWidget::showMinimized);
    connect(labels[4], &ClickLabel::clicked, this, &QWidget::close);
    connect(labels[5], &ClickLabel::clicked, this, &MainWindow::toggleSound);

    generationHint_ = new QLabel(kGenerationHintText, this);
    generationHint_->setObjectName(QStringLiteral("透明标签67"));
    // Between the page control's left edge and the sound switch: 526 px, which the hint fills at
    // 12 px in most fonts; a wider font gets 11 px.
    constexpr int kHintLeft = 234, kHintRoom = 526;
    QFont hintFont = generationHint_->font();
    for (int px : {12, 11}) {
        hintFont.setPixelSize(px);
        if (QFontMetrics(hintFont).horizontalAdvance(kGenerationHintText) < kHintRoom)
            break;
    }
    generationHint_->setFont(hintFont);
    generationHint_->setGeometry(kHintLeft, 68, kHintRoom, 18);
    generationHint_->setStyleSheet(QStringLiteral("color:#ffe7a3;"));
    generationHint_->hide();
    generationHintTimer_ = new QTimer(this);
    generationHintTimer_->setObjectName(QStringLiteral("辈份字提示时钟2"));
    connect(generationHintTimer_, &QTimer::timeout, this, [this] {
        generationHintTimer_->stop();
        generationHint_->hide();
    });

    startHintTimer_ = new QTimer(this);
    startHintTimer_->setObjectName(QStringLiteral("提示设置时钟"));
    connect(startHintTimer_, &QTimer::timeout, this, &MainWindow::showStartHint);
    balloon_ = new BalloonTip(this);
    balloon_->setObjectName(QStringLiteral("气球提示框1"));

    marker_ = new QLabel(this);
    marker_->setObjectName(QStringLiteral("图片框light"));
    marker_->setPixmap(skin::marker());
    marker_->setFixedSize(9, 9);
    marker_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MainWindow::buildNavigation()
{
    const QUrl noUrl;
    const std::vector<NavEntry> table = {
        {1, u"经典起名", 21, 88, &MainWindow::navClassic},
        {2, u"诗词起名", 21, 119, &MainWindow::navPoetry},
        {3, u"超吉筛选", 21, 150, &MainWindow::navScreening},
        {10, u"起英文名", 21, 183, &MainWindow::navEnglishName},
        {17, u"汉字五行", 21, 213, [](MainWindow *w, NavButton *b) { w->navPage(b, ElementPage); }},
        {13, u"民俗预测", 21, 243, [](MainWindow *w, NavButton *b) { w->navPage(b, FolkPage); }},
        {6, u"幸运密码", 21, 274, &MainWindow::navLuckyCodes},
        {5, u"事业分析", 21, 305,
         [](MainWindow *w, NavButton *b) { w->navAnalysis(b, QStringLiteral("事业分析")); }},
        {4, u"今日运气", 21, 336,
         [](MainWindow *w, NavButton *b) { w->navAnalysis(b, QStringLiteral("今日运气")); }},
        {22, u"本周运气", 21, 367,
         [](MainWindow *w, NavButton *b) { w->navAnalysis(b, QStringLiteral("本周运气")); }},
        {21, u"黄道吉日", 21, 398,
         [](MainWindow *w, NavButton *b) {
             w->navWeb(b, QStringLiteral("黄道吉日表"),
                       gbkUrl(siteBase(), QStringLiteral("/j2010.htm")));
         }},
        {20, u"生男生女", 21, 429, &MainWindow::navGender},
        {29, u"在线排盘", 21, 460,
         [](MainWindow *w, NavButton *b) {
             w->navWeb(b, QStringLiteral("在线排盘"),
                       gbkUrl(forecastServiceBase(), QStringLiteral("/paipan/pp.asp")));
         }},
        {28, u"客服中心", 21, 491,
         [](MainWindow *w, NavButton *b) {
             w->navWeb(b, QStringLiteral("客服中心"),
                       gbkUrl(siteBase(), QStringLiteral("/softqq.htm")));
         }},
        {12, u"高分起名", 116, 88, [](MainWindow *w, NavButton *b) { w->navGenerator(b, 1); }},
        {11, u"组合起名", 116, 119, [](MainWindow *w, NavButton *b) { w->navGenerator(b, 2); }},
        {18, u"小名测算", 116, 150, &MainWindow::navNickname},
        {16, u"育儿知识", 116, 183, &MainWindow::navKnowledge},
        {15, u"康熙笔画", 116, 213, [](MainWindow *w, NavButton *b) { w->navPage(b, StrokePage); }},
        {30, u"历史今天", 116, 243, &MainWindow::navHistoryToday},
        {9, u"人物分析", 116, 274,
         [](MainWindow *w, NavButton *b) { w->navAnalysis(b, QStringLiteral("人物分析")); }},
        {8, u"爱情分析", 116, 305,
         [](MainWindow *w, NavButton *b) { w->navAnalysis(b, QStringLiteral("爱情分析")); }},
        {7, u"明日运气", 116, 336,
         [](MainWindow *w, NavButton *b) { w->navAnalysis(b, QStringLiteral("明日运气")); }},
        {23, u"人生建议", 116, 367,
         [](MainWindow *w, NavButton *b) { w->navAnalysis(b, QStringLiteral("人生建议")); }},
        {24, u"节日大全", 116, 398, &MainWindow::navFestivals},
        {19, u"血型配对", 116, 429, &MainWindow::navBloodType},
        {14, u"称骨算命", 116, 460, [](MainWindow *w, NavButton *b) { w->navPage(b, BonePage); }},
    };
    QFont font = this->font();
    font.setPixelSize(13);
    for (const NavEntry &e : table) {
        auto *button = new NavButton(QString::fromUtf16(e.text), this);
        button->setObjectName(QStringLiteral("超级按钮%1").arg(e.number));
        button->setGeometry(QRect(QPoint(e.x, e.y), kNavButtonSize));
        button->setFont(font);
        button->setHoverSound(QUrl());
        const auto action = e.action;
        connect(button, &QPushButton::clicked, this,
                [this, action, button] { action(this, button); });
        navButtons_ << button;
    }
    marker_->move(navButtons_.first()->x() + 6, navButtons_.first()->y() + 12);
    marker_->raise();

    // Keyboard order: the navigation column top to bottom, left column first, then the page
    // control and the controls of its page, then the title areas.
    QList<QWidget *> order;
    for (NavButton *b : navButtons_)
        order << b;
    order << tabs_->tabBar();
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// ---------------------------------------------------------------------------------------------
// Navigation steps

void MainWindow::markButton(QWidget *button)
{
    marker_->move(button->x() + 6, button->y() + 12);
    marker_->raise();
}

void MainWindow::showPage(int index)
{
    tabs_->setCurrentIndex(index);
}

void MainWindow::showWebPage(const QString &title, const QUrl &url)
{
    showPage(WebPage);
    currentWebPage_ = {title, url};
    webBrowser_->setUrl(url);
    webTitle_->setText(title);
}

void MainWindow::showAnalysis(const QString &caption)
{
    showPage(ScorePage);
    analysisCaption_ = caption;
    // While a request is out the button keeps its busy state; it takes the new caption afterwards.
    if (analysisButton_->text() != kBusyCaption) {
        analysisButton_->setText(caption);
        const bool available =
            caption == QString::fromUtf16(kScoreCaption) || findAnalysisService(caption) != nullptr;
        analysisButton_->setEnabled(available);
        analysisButton_->setToolTip(available ? QString() : QString::fromUtf16(kLaterFeatureTip));
    }

    const QString path =
        analysisResultPath(tempDir_, scoreSurname_->text(), scoreGiven_->text(), caption);
    const QString temp = tempDir_;
    const quint64 request = ++analysisRequest_;
    analysisPool_.start([this, path, caption, temp, request] {
        const AnalysisDisplay display = resolveAnalysisDisplay(path, caption, temp);
        QMetaObject::invokeMethod(
            this,
            [this, display, caption, request] {
                if (request != analysisRequest_)
                    return;
                if (display.visible) {
                    analysisBrowser_->reloadFrom(QUrl::fromLocalFile(display.file));
                    analysisBrowser_->show();
                } else {
                    analysisBrowser_->hide();
                }
                emit analysisShown(caption, display.visible);
            },
            Qt::QueuedConnection);
    });
}

void MainWindow::refreshChart()
{
    const bool manual = manualDate_->isChecked();
    for (QComboBox *c : {chartYear_, chartMonth_, chartDay_, chartHour_})
        c->setEnabled(manual);
    QString y, m, d, h;
    if (manual) {
        y = chartYear_->currentText();
        m = chartMonth_->currentText();
        d = chartDay_->currentText();
        h = chartHour_->currentText();
    } else {
        y = yearCombo_->currentText();
        m = monthCombo_->currentText();
        d = dayCombo_->currentText();
        h = hourCombo_->currentText();
    }
    chartDateLabel_->setText(yearCombo_->currentText() + QStringLiteral("年") +
                             monthCombo_->currentText() + QStringLiteral("月") +
                             dayCombo_->currentText() + QStringLiteral("日") +
                             hourCombo_->currentText() + QStringLiteral("时"));
    const ChartOutcome outcome = computeAndWriteChart(y, m, d, h);
    showChartText(chartEdit_, outcome.text);
    if (outcome.ok) {
        chart_ = outcome.chart;
        favourable_ = outcome.favourable;
        chartPicture_->setChart(chart_);
    } else {
        chartPicture_->clear();
    }
}

// ---------------------------------------------------------------------------------------------
// Baby information

BabyInfo MainWindow::babyInfo() const
{
    BabyInfo b;
    b.surname = surnameEdit_->text();
    b.sex = sexCombo_->currentIndex();
    b.nameLength = lengthCombo_->currentIndex();
    b.yearIndex = yearCombo_->currentIndex();
    b.monthIndex = monthCombo_->currentIndex();
    b.dayIndex = dayCombo_->currentIndex();
    b.hourIndex = hourCombo_->currentIndex();
    return b;
}

void MainWindow::loadBabyInfo()
{
    const BabyInfo b = ReadBabyInfo(babyInfo());
    const bool wasRestoring = restoring_;
    restoring_ = true;
    surnameEdit_->setText(b.surname);
    selectIndexOrFirst(sexCombo_, b.sex);
    selectIndexOrFirst(lengthCombo_, b.nameLength);
    selectIndexOrFirst(yearCombo_, b.yearIndex);
    selectIndexOrFirst(monthCombo_, b.monthIndex);
    selectIndexOrFirst(dayCombo_, b.dayIndex);
    selectIndexOrFirst(hourCombo_, b.hourIndex);
    restoring_ = wasRestoring;
}

void MainWindow::generatorWindowClosed()
{
    loadBabyInfo();
    followBabyDate(false);
    refreshChart();
    showNormal();
}

void MainWindow::followBabyDate(bool initial)
{
    const QStringList baby{yearCombo_->currentText(), monthCombo_->currentText(),
                           dayCombo_->currentText(), hourCombo_->currentText()};
    const bool hourKnown = hourCombo_->currentIndex() < 24;
    struct PageDate {
        QList<QComboBox *> combos; // year, month, day[, hour]
        QString storedKey;         // set once the date of the page was saved
    };
    const PageDate pages[] = {
        {{scoreYear_, scoreMonth_, scoreDay_}, QStringLiteral("组合框2.现行选中项")},
        {{boneYear_, boneMonth_, boneDay_, boneHour_}, QStringLiteral("组合框13")},
    };
    for (const PageDate &page : pages) {
        bool follows = initial ? ReadSetting(page.storedKey).isEmpty() : true;
        for (int i = 0; i < page.combos.size() && follows && !initial; ++i)
            follows = i == 3 && !hourKnown
                          ? true
                          : page.combos[i]->currentText() == followedBabyDate_.value(i);
        if (!follows)
            continue;
        for (int i = 0; i < page.combos.size(); ++i) {
            if (i == 3 && !hourKnown)
                continue;
            const int index = page.combos[i]->findText(baby[i]);
            if (index >= 0)
                page.combos[i]->setCurrentIndex(index);
        }
    }
    followedBabyDate_ = baby;
}

void MainWindow::saveBabyInfo()
{
    WriteBabyInfo(babyInfo());
}

void MainWindow::babyInfoChanged()
{
    if (restoring_)
        return;
    saveBabyInfo();
    followBabyDate(false);
    refreshChart();
    surnameEdit_->setFocus();
}

void MainWindow::updateOriginCaption()
{
    // Only a surname the program can name with is named on the button.
    const QString surname = CleanSurname(surnameEdit_->text());
    originButton_->setText(IsValidSurname(surname) ? surname + QStringLiteral("的姓氏起源")
                                                   : tr("姓氏起源"));
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == surnameEdit_ && event->type() == QEvent::FocusOut)
        updateOriginCaption();
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Start and exit

void MainWindow::restoreSettings()
{
    restoring_ = true;
    const QDate today = QDate::currentDate();
    const BabyInfo defaults = BabyInfo::startDefaults(today);

    // 1. The birth combos of the baby (filled when the page was built).
    // 2. The date of page "评".
    selectIndexOrFirst(scoreMonth_, 0);
    selectIndexOrFirst(scoreDay_, 0);
    selectIndexOrFirst(scoreYear_, ReadIndex(QStringLiteral("组合框2.现行选中项"), 68));
    selectIndexOrFirst(scoreMonth_, ReadIndex(QStringLiteral("组合框3.现行选中项"), 0));
    selectIndexOrFirst(scoreDay_, ReadIndex(QStringLiteral("组合框4.现行选中项"), 0));

    // 3. Surname.
    surnameEdit_->setText(ReadSetting(keys::surname, surnameEdit_->text()));
    updateOriginCaption();

    // 4. The other edit boxes.
    motherSurname_->setText(ReadSetting(QStringLiteral("编辑框9.内容"), motherSurname_->text()));
    motherGiven_->setText(ReadSetting(QStringLiteral("编辑框10.内容"), motherGiven_->text()));
    scoreSurname_->setText(ReadSetting(QStringLiteral("编辑框4.内容"), scoreSurname_->text()));
    scoreGiven_->setText(ReadSetting(QStringLiteral("编辑框5.内容"), scoreGiven_->text()));

    // 5. Birth date and hour, then sex and length.
    selectIndexOrFirst(yearCombo_, ReadIndex(keys::year, defaults.yearIndex));
    selectIndexOrFirst(monthCombo_, ReadIndex(keys::month, defaults.monthIndex));
    selectIndexOrFirst(dayCombo_, ReadIndex(keys::day, defaults.dayIndex));
    selectIndexOrFirst(hourCombo_, ReadIndex(keys::hour, 0));
    selectIndexOrFirst(sexCombo_, ReadIndex(keys::sex, sexCombo_->currentIndex()));
    selectIndexOrFirst(lengthCombo_, ReadIndex(keys::nameLength, lengthCombo_->currentIndex()));

    // 6. The numbered combos of pages "八", "称" and "生".
    for (const RangeComboEntry &e : rangeCombos_)
        RangeCombo(1, e.combo, e.first, e.last, e.combo->objectName());
    followBabyDate(true);
    restoring_ = false;

    // 7. Nickname template, sound, chart.
    nicknameTemplate_ = nicknameLabel_->text();
    applySound();
    refreshChart();
}

void MainWindow::saveSettingsAtExit()
{
    saved_ = true;
    storeSetting(keys::surname, surnameEdit_->text());
    storeSetting(QStringLiteral("编辑框9.内容"), motherSurname_->text());
    storeSetting(QStringLiteral("编辑框10.内容"), motherGiven_->text());
    storeSetting(QStringLiteral("编辑框4.内容"), scoreSurname_->text());
    storeSetting(QStringLiteral("编辑框5.内容"), scoreGiven_->text());
    storeIndex(keys::year, yearCombo_->currentIndex());
    storeIndex(keys::month, monthCombo_->currentIndex());
    storeIndex(keys::day, dayCombo_->currentIndex());
    storeIndex(keys::hour, hourCombo_->currentIndex());
    storeIndex(keys::sex, sexCombo_->currentIndex());
    storeIndex(keys::nameLength, lengthCombo_->currentIndex());
    storeIndex(QStringLiteral("组合框2.现行选中项"), scoreYear_->currentIndex());
    storeIndex(QStringLiteral("组合框3.现行选中项"), scoreMonth_->currentIndex());
    storeIndex(QStringLiteral("组合框4.现行选中项"), scoreDay_->currentIndex());
    for (const RangeComboEntry &e : rangeCombos_)
        RangeCombo(2, e.combo, e.first, e.last, e.combo->objectName());
}

void MainWindow::applySound()
{
    const bool on =
        ReadSetting(QStringLiteral("playsound"), QStringLiteral("1")).trimmed().toInt() == 1;
    for (NavButton *b : navButtons_)
        b->setHoverSound(on ? builtInHoverSound() : QUrl());
    soundLabel_->setText(on ? tr("♪ 音效开") : tr("♪ 音效关"));
}

void MainWindow::toggleSound()
{
    if (!navButtons_.first()->hoverSound().isEmpty()) {
        showMessage(this, QMessageBox::Question, tr("提示"), tr("按钮声音 = 关 "));
        WriteSetting(QStringLiteral("playsound"), QStringLiteral("0"));
    } else {
        showMessage(this, QMessageBox::Question, tr("提示"), tr("按钮声音 = 开 "));
        WriteSetting(QStringLiteral("playsound"), QStringLiteral("1"));
    }
    applySound();
}

void MainWindow::showStartHint()
{
    startHintTimer_->stop();
    // Once per start, and only over the main window: when another of our windows has come to the
    // front (a report, the web-page window) the balloon would float over it, pointing at nothing.
    if (isMinimized() || !isVisible() || tabs_->currentIndex() != NamingPage)
        return;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != this && w != balloon_ && w->isVisible() && w->windowType() == Qt::Window)
            return;
    }
    const QPoint spot = surnameEdit_->mapToGlobal(QPoint(12, surnameEdit_->height() - 2));
    balloon_->showAt(spot, kStartHintText);
}

void MainWindow::showGenerationHint()
{
    generationHint_->show();
    generationHint_->raise();
    generationHintTimer_->start(10000);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    showMinimized();
    HoverSoundPlayer::stop();
    balloon_->hide();
    if (!saved_)
        saveSettingsAtExit();
    event->accept();
}

void MainWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawPixmap(0, 0, background_);
}

void MainWindow::mousePressEvent(QMouseEvent *event)
{
    // A press on the bare title band may become a window move, once the pointer travels with the
    // button held. The buttons of the band keep their presses, so this is never a press on them.
    if (event->button() == Qt::LeftButton && event->position().y() < kTitleBandHeight) {
        moveFrom_ = event->globalPosition().toPoint();
        moveWindowStart_ = pos();
        movingByHand_ = false;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void MainWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (!moveFrom_ || !(event->buttons() & Qt::LeftButton)) {
        moveFrom_.reset();
        movingByHand_ = false;
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint travel = event->globalPosition().toPoint() - *moveFrom_;
    if (!movingByHand_) {
        if (travel.manhattanLength() < QApplication::startDragDistance())
            return;
        // The window manager moves the window from here on, and takes the pointer with it.
        if (windowHandle() && windowHandle()->startSystemMove()) {
            moveFrom_.reset();
            return;
        }
        movingByHand_ = true; // no window manager to ask: the window follows the pointer here
    }
    move(moveWindowStart_ + travel);
}

void MainWindow::mouseReleaseEvent(QMouseEvent *event)
{
    moveFrom_.reset();
    movingByHand_ = false;
    QWidget::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Navigation actions

void MainWindow::navClassic(NavButton *b)
{
    loadBabyInfo();
    markButton(b);
    showPage(NamingPage);
    babyInfoChanged();
}

void MainWindow::navPoetry(NavButton *b)
{
    saveBabyInfo();
    markButton(b);
    openPoetry();
}

PoetryWindow *MainWindow::poetryWindow() const
{
    return poetry_;
}

PoetryWindow *MainWindow::openPoetry()
{
    if (!poetry_) {
        const BabyInfo b = babyInfo();
        const QString description =
            removeSpaces(b.surname) + QStringLiteral("宝宝/") + b.sexText() + QStringLiteral("/") +
            b.yearText() + QStringLiteral("年") + b.monthText() + QStringLiteral("月") +
            b.dayText() + QStringLiteral("日") +
            (b.hourIndex == BabyInfo::kUnknownHour ? QStringLiteral("时辰未知")
                                                   : b.hourText() + QStringLiteral("时"));
        poetry_ = new PoetryWindow(this, description);
    }
    showMinimized();
    poetry_->showMaximized();
    poetry_->raise();
    poetry_->activateWindow();
    return poetry_;
}

void MainWindow::navScreening(NavButton *b)
{
    saveBabyInfo();
    showPage(CoverPage);
    markButton(b);
}

void MainWindow::navEnglishName(NavButton *b)
{
    saveBabyInfo();
    markButton(b);
    openEnglishName();
}

EnglishNameWindow *MainWindow::englishNameWindow() const
{
    return englishName_;
}

EnglishNameWindow *MainWindow::openEnglishName()
{
    if (!englishName_)
        englishName_ =
            new EnglishNameWindow(this, surnameEdit_->text().trimmed(), babyInfo().sex == 0);
    englishName_->showMaximized();
    englishName_->raise();
    englishName_->activateWindow();
    return englishName_;
}

void MainWindow::navPage(NavButton *b, int page)
{
    markButton(b);
    showPage(page);
}

void MainWindow::navLuckyCodes(NavButton *b)
{
    // Without any chart yet (an hour of "未知" from the start) the captions stay as they are.
    if (!chart_.monthText.isEmpty()) {
        luckyBirthday_->setText(chart_.monthText + QStringLiteral("月") + chart_.dayText +
                                QStringLiteral("日的生日密码"));
        luckyStar_->setText(chart_.starSign + QStringLiteral("的星座密码"));
        luckyZodiac_->setText(chart_.zodiac + QStringLiteral("的属相密码"));
    }
    showPage(LuckyPage);
    markButton(b);
}

void MainWindow::navAnalysis(NavButton *b, const QString &caption)
{
    markButton(b);
    showAnalysis(caption);
}

void MainWindow::navWeb(NavButton *b, const QString &title, const QUrl &url)
{
    markButton(b);
    showWebPage(title, url);
}

void MainWindow::navGender(NavButton *b)
{
    motherSurname_->setText(ReadSetting(QStringLiteral("生男生女_姓"), motherSurname_->text()));
    motherGiven_->setText(ReadSetting(QStringLiteral("生男生女_名"), motherGiven_->text()));
    showPage(GenderPage);
    markButton(b);
}

void MainWindow::navGenerator(NavButton *b, int which)
{
    saveBabyInfo();
    markButton(b);
    generatorWindow_ = which;
    if (which == 1) {
        openHighScore();
        return;
    }
    if (which == 2)
        openCombinationWindow(this);
}

HighScoreWindow *MainWindow::highScoreWindow() const
{
    return highScore_;
}

HighScoreWindow *MainWindow::openHighScore()
{
    if (!highScore_)
        highScore_ = new HighScoreWindow(this);
    showMinimized();
    highScore_->showMaximized();
    highScore_->raise();
    highScore_->activateWindow();
    return highScore_;
}

void MainWindow::navNickname(NavButton *b)
{
    markButton(b);
    loadBabyInfo();
    // A surname the program cannot name with ("abc") is asked for again, as an empty one is.
    if (!IsValidSurname(CleanSurname(surnameEdit_->text()))) {
        const std::optional<QString> answer = askText(this, QString::fromUtf16(kProductTitle),
                                                      tr("请先设置宝宝姓氏"), surnameEdit_->text());
        if (!answer || removeSpaces(*answer).isEmpty())
            return;
        if (!IsValidSurname(CleanSurname(*answer))) {
            showMessage(this, QMessageBox::Information, tr("提示"), surnameRule());
            return;
        }
        surnameEdit_->setText(removeSpaces(*answer));
        saveBabyInfo();
        updateOriginCaption();
    }
    fillNicknameLabel();
    showPage(NicknamePage);
    nicknameEdit_->setFocus();
}

void MainWindow::fillNicknameLabel()
{
    // Reached through the tab bar the page may have no surname yet; it then says so.
    const QString surname = CleanSurname(surnameEdit_->text());
    nicknameLabel_->setText(QString(nicknameTemplate_)
                                .replace(QStringLiteral("设置_姓氏"),
                                         IsValidSurname(surname) ? surname : tr("未设置")));
}

void MainWindow::navKnowledge(NavButton *)
{
    // No marker for this one: the reader opens in its own window.
    auto *reader = new KnowledgeWindow(this);
    reader->showMaximized();
    reader->raise();
    reader->activateWindow();
}

std::pair<QString, QString> MainWindow::historyDate() const
{
    // The chart's month and day; the birth combos while no chart could be computed.
    if (chart_.monthText.isEmpty() || chart_.dayText.isEmpty())
        return {monthCombo_->currentText(), dayCombo_->currentText()};
    return {chart_.monthText, chart_.dayText};
}

void MainWindow::navHistoryToday(NavButton *b)
{
    markButton(b);
    const auto [month, day] = historyDate();
    openWebPageWindow(historyPageTitle(month, day), historyPageUrl(month, day), true);
}

void MainWindow::navFestivals(NavButton *b)
{
    markButton(b);
    // The list's lines become "<br>"-separated lines of a page; the head only names its charset, so
    // that the browser reads the GBK file as written.
    const QString path = workDir_ + QStringLiteral("temp.htm");
    const QUrl url = writeReplyPage(
        path, QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                             "charset=gb2312\"><title>节日大全</title></head><body>") +
                  festivalPageHtml() + QStringLiteral("</body></html>"));
    if (url.isEmpty()) {
        showMessage(this, QMessageBox::Warning, tr("节日大全"), tr("无法写入文件：") + path);
        return;
    }
    showWebPage(tr("节日大全"), url);
}

void MainWindow::navBloodType(NavButton *b)
{
    showPage(BloodPage);
    markButton(b);
    bloodShow_->click();
}

void MainWindow::runAnalysisButton()
{
    scoreSurname_->setText(removeSpaces(scoreSurname_->text()));
    scoreGiven_->setText(removeSpaces(scoreGiven_->text()));
    if (scoreSurname_->text().isEmpty() || scoreGiven_->text().isEmpty()) {
        showMessage(this, QMessageBox::NoIcon, QString::fromUtf16(kProductTitle),
                    tr("请输入完整的姓名"));
        return;
    }
    if (!checkedSurname(this, scoreSurname_, tr("请输入完整的姓名")))
        return;
    if (analysisButton_->text() != QString::fromUtf16(kScoreCaption)) {
        runOnlineAnalysis(analysisButton_->text());
        return;
    }
    // A name is never scored with a character whose strokes the tables do not know.
    const QString unknown = UnknownStrokeCharacter(CleanReportName(scoreSurname_->text()),
                                                   CleanReportName(scoreGiven_->text()));
    if (!unknown.isEmpty()) {
        showMessage(this, QMessageBox::Information, tr("提示"), UnknownStrokeMessage(unknown));
        return;
    }
    openReport(scoreSurname_->text(), scoreGiven_->text());
}

void MainWindow::runOnlineAnalysis(const QString &caption)
{
    const AnalysisService *service = findAnalysisService(caption);
    if (!service)
        return;
    const QString surname = scoreSurname_->text(), given = scoreGiven_->text();
    const QString body = analysisBody(
        surname, given, findChild<QComboBox *>(QStringLiteral("组合框1"))->currentText(),
        scoreYear_->currentText(), scoreMonth_->currentText(), scoreDay_->currentText());
    const QString path = analysisResultPath(tempDir_, surname, given, caption);
    postBehindButton(
        analysisButton_, analysisServiceBase() + service->path, body,
        [this, svc = *service, path](const QByteArray &reply) {
            const QUrl page = writeReplyPage(path, analysisResultHtml(svc, Utf8ToGbk(reply)));
            if (page.isEmpty()) {
                showMessage(this, QMessageBox::Warning, QString::fromUtf16(kProductTitle),
                            tr("分析结果无法写入临时文件夹：%1").arg(path));
                return;
            }
            ++analysisRequest_; // a display still on its way is out of date now
            if (analysisCaption_ != svc.caption) {
                // Another analysis was chosen meanwhile: the result waits in its file.
                QTimer::singleShot(0, this, [this] { showAnalysis(analysisCaption_); });
                return;
            }
            analysisBrowser_->reloadFrom(page);
            analysisBrowser_->show();
            emit analysisShown(svc.caption, true);
        });
}

void MainWindow::runBoyGirl()
{
    const QString given = motherGiven_->text();
    if (motherSurname_->text().trimmed().isEmpty() || given.trimmed().isEmpty()) {
        showMessage(this, QMessageBox::Information, tr("提示"), tr("请输入完整"));
        return;
    }
    const std::optional<QString> checked = checkedSurname(this, motherSurname_, tr("请输入完整"));
    if (!checked)
        return;
    const QString surname = *checked;
    const QString body = boyGirlBody(surname, given, motherAge_->currentText(),
                                     conceptionMonth_->currentText());
    postBehindButton(boyGirlButton_, forecastServiceBase() + QStringLiteral("/yuce/snsn.asp"), body,
                     [this, surname, given](const QByteArray &reply) {
                         showMessage(this, QMessageBox::Information, tr("查询结果"),
                                     boyGirlText(fromGbk(reply)));
                         WriteSetting(QStringLiteral("生男生女_姓"), surname);
                         WriteSetting(QStringLiteral("生男生女_名"), given);
                     });
}

void MainWindow::runMobile()
{
    const QString number = mobileEdit_->text();
    if (number.isEmpty())
        return;
    postBehindButton(mobileButton_, analysisServiceBase() + QStringLiteral("/ShouJiJiXiong.html"),
                     mobileBody(number), [this, number](const QByteArray &reply) {
                         const QString text = mobileText(Utf8ToGbk(reply));
                         // A reply that is not a whole page shows nothing, never an empty box.
                         if (!text.trimmed().isEmpty())
                             showMessage(this, QMessageBox::Information, mobileCaption(number),
                                         text);
                     });
}

void MainWindow::runBoneWeight()
{
    const QString body = boneWeightBody(boneYear_->currentText(), boneMonth_->currentText(),
                                        boneDay_->currentText(), boneHour_->currentText());
    postBehindButton(boneButton_, forecastServiceBase() + QStringLiteral("/sm/sm.asp?sm=4"), body,
                     [this](const QByteArray &reply) {
                         boneResult_->setPlainText(boneWeightText(fromGbk(reply)));
                     });
}

// ---------------------------------------------------------------------------------------------
// Secondary windows

ReportWindow *MainWindow::openReport(const QString &surname, const QString &given, int year,
                                     int month, int day, QWidget *listOwner)
{
    auto *window = new ReportWindow(this, surname, given, year, month, day);
    if (listOwner)
        window->setParent(listOwner, Qt::Window);
    report_ = window;
    window->showMaximized();
    return window;
}

ReportWindow *MainWindow::reportWindow() const
{
    return report_;
}
WebPageWindow *MainWindow::webPageWindow() const
{
    return webWindow_;
}

void MainWindow::openSurnameOrigin()
{
    auto *window = new SurnameOriginWindow(this, surnameEdit_->text().trimmed());
    window->showMaximized();
}

WebPageWindow *MainWindow::openWebPageWindow(const QString &title, const QUrl &url,
                                             bool fromHistoryButton, QWidget *opener)
{
    currentWebPage_ = {title, url};
    QWidget *parent = opener ? opener->window() : this;
    if (webWindow_ && webWindow_->parentWidget() != parent) {
        // One window at a time: the one that belongs to another window gives way.
        webWindow_->hide();
        webWindow_->deleteLater();
        webWindow_ = nullptr;
    }
    if (!webWindow_)
        webWindow_ = new WebPageWindow(this, parent);
    webWindow_->open(fromHistoryButton);
    return webWindow_;
}

} // namespace jm

// The fourteen pages of the main window's page control.

#include "app/main_window.h"

#include "app/addresses.h"
#include "app/analysis.h"
#include "app/browser_widget.h"
#include "app/busy_button.h"
#include "app/chart_view.h"
#include "app/generate/classic_naming.h"
#include "app/generators/nickname_window.h"
#include "app/generators/screening_window.h"
#include "app/shared_widgets.h"
#include "app/skin.h"
#include "calendar/solar_time.h"
#include "core/gbk.h"
#include "core/settings.h"
#include "engine/char_query.h"
#include "fortune/folk_forecast.h"
#include "fortune/local_tables.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextDocument>
#include <QVBoxLayout>

namespace jm {

namespace {

template <typename W> W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

QLabel *textLabel(const QString &text, QWidget *buddy = nullptr)
{
    auto *label = new QLabel(text);
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

QLabel *hintLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setProperty("role", QStringLiteral("hint"));
    label->setWordWrap(true);
    return label;
}

QLabel *headingLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setProperty("role", QStringLiteral("heading"));
    return label;
}

QComboBox *comboWith(const QString &name, const QStringList &items)
{
    auto *combo = named(new QComboBox, name);
    combo->addItems(items);
    return combo;
}

QComboBox *numberCombo(const QString &name, int first, int last)
{
    QStringList items;
    for (int n = first; n <= last; ++n)
        items << QString::number(n);
    return comboWith(name, items);
}

QPushButton *button(const QString &name, const QString &text, bool accent = false)
{
    auto *b = named(new QPushButton(text), name);
    if (accent)
        b->setProperty("accent", true);
    return b;
}

QPlainTextEdit *resultBox(const QString &name)
{
    auto *box = named(new QPlainTextEdit, name);
    box->setReadOnly(true);
    return box;
}

QWidget *pageWidget(QLayout *layout)
{
    auto *page = new QWidget;
    page->setLayout(layout);
    return page;
}

QVBoxLayout *pageLayout()
{
    auto *v = new QVBoxLayout;
    v->setContentsMargins(14, 12, 14, 12);
    v->setSpacing(10);
    return v;
}

QHBoxLayout *row(std::initializer_list<QWidget *> widgets, bool stretchAtEnd = true)
{
    auto *h = new QHBoxLayout;
    h->setSpacing(6);
    for (QWidget *w : widgets)
        h->addWidget(w);
    if (stretchAtEnd)
        h->addStretch(1);
    return h;
}

} // namespace

void MainWindow::buildPages()
{
    const std::pair<QWidget *, const char16_t *> pages[] = {
        {buildCoverPage(), u"封"},         {buildNamingPage(), u"名"},
        {buildChartPage(), u"八"},         {buildScorePage(), u"评"},
        {buildGenderPage(), u"生"},        {buildBloodPage(), u"配"},
        {buildMobilePage(), u"机"},        {buildCharQueryPage(false), u"五"},
        {buildCharQueryPage(true), u"康"}, {buildWebPage(), u"页"},
        {buildNicknamePage(), u"号"},      {buildFolkPage(), u"民"},
        {buildBonePage(), u"称"},          {buildLuckyPage(), u"钮"},
    };
    for (const auto &[page, title] : pages)
        tabs_->addTab(page, QString::fromUtf16(title));

    // The numbered combos kept with RangeCombo, in the order they are restored and saved.
    for (const char16_t *name : {u"组合框18", u"组合框21", u"组合框22", u"组合框23", u"组合框13",
                                 u"组合框14", u"组合框15", u"组合框16", u"组合框7", u"组合框8"}) {
        auto *combo = tabs_->findChild<QComboBox *>(QString::fromUtf16(name));
        Q_ASSERT(combo);
        const int first = combo->itemText(0).toInt();
        const int last = combo->itemText(combo->count() - 1).toInt();
        rangeCombos_.append({combo, first, last});
    }
}

QWidget *MainWindow::buildCoverPage()
{
    auto *v = pageLayout();
    auto *picture = new QLabel;
    picture->setPixmap(skin::coverPicture(QSize(540, 250)));
    picture->setAlignment(Qt::AlignCenter);
    auto *caption = new QLabel(tr("可指定天格、地格、人格、外格、总格、三才等设置"));
    caption->setAlignment(Qt::AlignCenter);
    caption->setStyleSheet(QStringLiteral("font-size:15px; color:#5a5242;"));
    auto *start = button(QStringLiteral("立即使用"), tr("立即使用"), true);
    start->setMinimumWidth(150);
    connect(start, &QPushButton::clicked, this, [this] { openScreeningWindow(this); });
    v->addWidget(picture);
    v->addWidget(caption);
    auto *h = new QHBoxLayout;
    h->addStretch(1);
    h->addWidget(start);
    h->addStretch(1);
    v->addLayout(h);
    v->addStretch(1);
    return pageWidget(v);
}

QWidget *MainWindow::buildNamingPage()
{
    auto *v = pageLayout();

    babyBox_ = named(new QGroupBox(tr("宝宝信息")), QStringLiteral("外形框6"));
    surnameEdit_ = named(new QLineEdit, QStringLiteral("姓式编辑框"));
    surnameEdit_->setFixedWidth(84);
    surnameEdit_->setPlaceholderText(tr("如：张"));
    surnameEdit_->installEventFilter(this);
    connect(surnameEdit_, &QLineEdit::textEdited, this, [this] { balloon_->hide(); });
    sexCombo_ = comboWith(QStringLiteral("男女组合框"), {tr("男"), tr("女")});
    lengthCombo_ = comboWith(QStringLiteral("个数组合框"), {tr("二字"), tr("三字"), tr("四字")});
    yearCombo_ =
        numberCombo(QStringLiteral("组合框_年"), BabyInfo::kFirstYear, BabyInfo::kLastYear);
    monthCombo_ = numberCombo(QStringLiteral("组合框_月"), 1, 12);
    dayCombo_ = numberCombo(QStringLiteral("组合框_日"), 1, 31);
    hourCombo_ = numberCombo(QStringLiteral("组合框_时"), 0, 23);
    hourCombo_->addItem(tr("未知"));
    originButton_ = button(QStringLiteral("按钮20"), tr("姓氏起源"));
    connect(originButton_, &QPushButton::clicked, this, &MainWindow::openSurnameOrigin);

    auto *grid = new QGridLayout(babyBox_);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(8);
    grid->addWidget(textLabel(tr("姓氏(&X)"), surnameEdit_), 0, 0);
    grid->addLayout(row({surnameEdit_, textLabel(tr("性别(&B)"), sexCombo_), sexCombo_,
                         textLabel(tr("名字(&Z)"), lengthCombo_), lengthCombo_}),
                    0, 1);
    grid->addWidget(originButton_, 0, 2, Qt::AlignRight);
    grid->addWidget(textLabel(tr("生日(&R)"), yearCombo_), 1, 0);
    grid->addLayout(row({yearCombo_, textLabel(tr("年")), monthCombo_, textLabel(tr("月")),
                         dayCombo_, textLabel(tr("日")), hourCombo_, textLabel(tr("时"))}),
                    1, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    v->addWidget(babyBox_);

    auto *generate = button(QStringLiteral("生成按钮"), tr("生成名字(&Y)"), true);
    auto *filter = button(QStringLiteral("按钮5"), tr("从结果里筛选"));
    auto *attributes = button(QStringLiteral("按钮8"), tr("查看各名字属性"));
    auto *progress = named(new QProgressBar, QStringLiteral("进度条1"));
    progress->setRange(0, 100);
    progress->setFixedWidth(150);
    progress->hide();
    auto *actions = row({generate, filter, attributes});
    actions->addWidget(progress);
    v->addLayout(actions);

    auto *resultGroup = named(new QGroupBox(tr("候选名字")), QStringLiteral("外形框29"));
    auto *names = named(new QPlainTextEdit, QStringLiteral("编辑框2"));
    names->hide();
    auto *picture = named(new QLabel, QStringLiteral("图片框6"));
    picture->setPixmap(skin::introPicture(QSize(132, 132)));
    auto *intro =
        named(new QLabel(tr(
                  "填好上面的宝宝信息，点击“生成名字”，软件会从常用名字库和精选用字中"
                  "为宝宝组合出几千个候选名字。\n\n生成之后，可以按五行、笔画、拼音从结果里筛选，"
                  "也可以逐一查看每个名字的拼音、笔画、繁体和五行属性。")),
              QStringLiteral("透明标签36"));
    intro->setWordWrap(true);
    intro->setProperty("role", QStringLiteral("hint"));
    auto *h = new QHBoxLayout(resultGroup);
    h->setSpacing(18);
    h->addWidget(names, 1);
    h->addWidget(picture, 0, Qt::AlignVCenter);
    h->addWidget(intro, 1);
    v->addWidget(resultGroup, 1);

    for (QComboBox *c : {sexCombo_, lengthCombo_, yearCombo_, monthCombo_, dayCombo_, hourCombo_})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { babyInfoChanged(); });

    names->setReadOnly(true);
    QFont namesFont = names->font();
    namesFont.setPixelSize(13); // the line budget counts 13 px a character
    names->setFont(namesFont);
    classic_ =
        new ClassicNaming(this, {surnameEdit_, sexCombo_, lengthCombo_, yearCombo_, monthCombo_,
                                 dayCombo_, hourCombo_, generate, filter, attributes, originButton_,
                                 progress, names, intro, picture});
    return pageWidget(v);
}

QWidget *MainWindow::buildChartPage()
{
    auto *v = pageLayout();
    // Tighter than the other pages: the chart's text needs every line of height.
    v->setContentsMargins(14, 8, 14, 8);
    v->setSpacing(6);
    useBabyDate_ = named(new QRadioButton(tr("使用取名时生日(&U)")), QStringLiteral("单选框1"));
    manualDate_ = named(new QRadioButton(tr("手工输入生日(&M)")), QStringLiteral("单选框2"));
    useBabyDate_->setChecked(true);
    chartDateLabel_ = named(new QLabel, QStringLiteral("透明标签53"));
    chartDateLabel_->setStyleSheet(QStringLiteral("color:#2f5d62; font-weight:bold;"));
    chartYear_ = numberCombo(QStringLiteral("组合框18"), 1930, 2030);
    chartMonth_ = numberCombo(QStringLiteral("组合框21"), 1, 12);
    chartDay_ = numberCombo(QStringLiteral("组合框22"), 1, 31);
    chartHour_ = numberCombo(QStringLiteral("组合框23"), 0, 23);
    auto *calendar = named(new ClickLabel(tr("万年历"), nullptr, ClickLabel::Look::Link),
                           QStringLiteral("万年历"));
    calendar->setToolTip(tr("打开万年历"));

    // The user's own choice of the favourable element, kept in the settings.
    favourableCombo_ = named(new QComboBox, QStringLiteral("喜用神组合框"));
    favourableCombo_->addItem(tr("按八字推算"), QString());
    for (QChar e : QStringLiteral("金木水火土"))
        favourableCombo_->addItem(QString(e), QString(e));
    favourableCombo_->setToolTip(tr("喜用神：按八字推算，或自己指定"));
    favourableCombo_->setCurrentIndex(qMax(
        0, favourableCombo_->findData(ReadSetting(QString::fromUtf16(kFavourableSettingKey)))));
    connect(favourableCombo_, &QComboBox::currentIndexChanged, this, [this] {
        WriteSetting(QString::fromUtf16(kFavourableSettingKey),
                     favourableCombo_->currentData().toString());
        if (!restoring_)
            refreshChart();
    });

    // The true solar time: the switch and the birthplace, a combo that finds a place by any part
    // of its name. Both are kept in the settings.
    solarTimeBox_ = named(new QCheckBox(tr("真太阳时(&T)")), QStringLiteral("真太阳时"));
    solarTimeBox_->setToolTip(
        tr("按出生地的真太阳时排时柱和日柱（经度差、均时差，1986—1991年的夏令时）"));
    solarTimeBox_->setChecked(ReadSetting(QString::fromUtf16(kSolarTimeSettingKey)) ==
                              QLatin1String("1"));
    birthPlaceCombo_ = named(new QComboBox, QStringLiteral("出生地组合框"));
    birthPlaceCombo_->setEditable(true);
    birthPlaceCombo_->setInsertPolicy(QComboBox::NoInsert);
    birthPlaceCombo_->setMinimumContentsLength(12);
    birthPlaceCombo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    QStringList placeNames{QString()};
    for (const BirthPlace &p : BirthPlaces())
        placeNames.append(p.fullName());
    birthPlaceCombo_->addItems(placeNames);
    auto *finder = new QCompleter(birthPlaceCombo_->model(), birthPlaceCombo_);
    finder->setFilterMode(Qt::MatchContains);
    finder->setCompletionMode(QCompleter::PopupCompletion);
    finder->setMaxVisibleItems(12);
    birthPlaceCombo_->setCompleter(finder);
    birthPlaceCombo_->lineEdit()->setPlaceholderText(tr("出生地：输入市、县名查找"));
    birthPlaceCombo_->setToolTip(tr("出生地，用于真太阳时"));
    birthPlaceCombo_->setCurrentIndex(qMax(
        0, birthPlaceCombo_->findText(ReadSetting(QString::fromUtf16(kBirthPlaceSettingKey)))));
    auto placeChosen = [this] {
        // A typed name that names one place is taken as that place.
        QString name = birthPlaceCombo_->currentText().trimmed();
        const QList<BirthPlace> found = FindBirthPlaces(name);
        if (found.size() == 1 && found.front().fullName() != name) {
            name = found.front().fullName();
            const QSignalBlocker block(birthPlaceCombo_);
            birthPlaceCombo_->setCurrentIndex(birthPlaceCombo_->findText(name));
        }
        if (!name.isEmpty() && found.size() != 1)
            return;
        if (ReadSetting(QString::fromUtf16(kBirthPlaceSettingKey)) == name)
            return;
        WriteSetting(QString::fromUtf16(kBirthPlaceSettingKey), name);
        if (!restoring_)
            refreshChart();
    };
    connect(birthPlaceCombo_, &QComboBox::currentIndexChanged, this, placeChosen);
    connect(birthPlaceCombo_->lineEdit(), &QLineEdit::editingFinished, this, placeChosen);
    connect(solarTimeBox_, &QCheckBox::toggled, this, [this](bool on) {
        WriteSetting(QString::fromUtf16(kSolarTimeSettingKey),
                     on ? QStringLiteral("1") : QStringLiteral("0"));
        if (!restoring_)
            refreshChart();
    });

    auto *first = row({useBabyDate_, chartDateLabel_});
    first->addWidget(calendar);
    first->addWidget(textLabel(tr("喜用神")));
    first->addWidget(favourableCombo_);
    v->addLayout(first);
    v->addLayout(
        row({manualDate_, chartYear_, textLabel(tr("年")), chartMonth_, textLabel(tr("月")),
             chartDay_, textLabel(tr("日")), chartHour_, textLabel(tr("时"))}));
    auto *third = row({solarTimeBox_, textLabel(tr("出生地"), birthPlaceCombo_)}, false);
    third->addWidget(birthPlaceCombo_, 1);
    v->addLayout(third);
    // The picture of the chart beside its text.
    chartPicture_ = named(new ChartPicture, QStringLiteral("八字图"));
    chartEdit_ = resultBox(QStringLiteral("八字编辑框"));
    chartEdit_->setStyleSheet(QStringLiteral("font-size:13px; padding:0px 2px;"));
    chartEdit_->document()->setDocumentMargin(3);
    auto *body = new QHBoxLayout;
    body->setSpacing(10);
    body->addWidget(chartPicture_, 0, Qt::AlignTop);
    body->addWidget(chartEdit_, 1);
    v->addLayout(body, 1);

    connect(useBabyDate_, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !restoring_)
            refreshChart();
    });
    connect(manualDate_, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !restoring_)
            refreshChart();
    });
    for (QComboBox *c : {chartYear_, chartMonth_, chartDay_, chartHour_}) {
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            if (!restoring_)
                refreshChart();
        });
    }
    connect(calendar, &ClickLabel::clicked, this, [this] {
        openWebPageWindow(tr("万年历"), gbkUrl(siteBase(), QStringLiteral("/wnl2/index.html")),
                          false);
    });
    return pageWidget(v);
}

QWidget *MainWindow::buildScorePage()
{
    auto *v = pageLayout();
    scoreSurname_ = named(new QLineEdit, QStringLiteral("编辑框4"));
    scoreSurname_->setFixedWidth(70);
    scoreGiven_ = named(new QLineEdit, QStringLiteral("编辑框5"));
    scoreGiven_->setFixedWidth(90);
    auto *sex = comboWith(QStringLiteral("组合框1"), {tr("男"), tr("女")});
    scoreYear_ = numberCombo(QStringLiteral("组合框2"), 1913, 2036);
    scoreMonth_ = numberCombo(QStringLiteral("组合框3"), 1, 12);
    scoreDay_ = numberCombo(QStringLiteral("组合框4"), 1, 31);
    analysisButton_ = button(QStringLiteral("按钮1"), QString::fromUtf16(kScoreCaption), true);
    analysisButton_->setMinimumWidth(110);

    auto *first =
        row({textLabel(tr("姓(&S)"), scoreSurname_), scoreSurname_,
             textLabel(tr("名(&N)"), scoreGiven_), scoreGiven_, textLabel(tr("性别"), sex), sex});
    first->addWidget(analysisButton_);
    v->addLayout(first);
    v->addLayout(row({textLabel(tr("出生日期"), scoreYear_), scoreYear_, textLabel(tr("年")),
                      scoreMonth_, textLabel(tr("月")), scoreDay_, textLabel(tr("日")),
                      hintLabel(tr("（性格、运势类分析会用到）"))}));
    analysisBrowser_ = named(new BrowserWidget, QStringLiteral("超文本浏览框1"));
    v->addWidget(analysisBrowser_, 1);
    // While the browser is hidden (an analysis without a saved result) a note takes its place and
    // the rows above stay at the top.
    auto *waiting = named(hintLabel(QString()), QStringLiteral("分析说明"));
    waiting->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    waiting->setContentsMargins(0, 12, 0, 0);
    waiting->hide();
    v->addWidget(waiting);
    v->addStretch(0);

    connect(this, &MainWindow::analysisShown, waiting,
            [waiting](const QString &caption, bool visible) {
                waiting->setText(
                    tr("填好姓名、性别和出生日期，按“%1”，分析结果会显示在这里。").arg(caption));
                waiting->setVisible(!visible);
            });
    connect(analysisButton_, &QPushButton::clicked, this, &MainWindow::runAnalysisButton);
    return pageWidget(v);
}

QWidget *MainWindow::buildGenderPage()
{
    auto *v = pageLayout();
    v->addWidget(headingLabel(tr("生男生女预测")));
    v->addWidget(hintLabel(tr("按母亲受孕时的虚岁年龄和农历月份，查一查民间流传的"
                              "《中国古代生男生女示意表》。结果只是一份传统的趣味，请勿当真。")));
    motherSurname_ = named(new QLineEdit, QStringLiteral("编辑框9"));
    motherSurname_->setFixedWidth(60);
    motherSurname_->setPlaceholderText(tr("姓"));
    motherGiven_ = named(new QLineEdit, QStringLiteral("编辑框10"));
    motherGiven_->setFixedWidth(90);
    motherGiven_->setPlaceholderText(tr("名"));
    auto *age = motherAge_ = numberCombo(QStringLiteral("组合框7"), 18, 43);
    auto *month = conceptionMonth_ = numberCombo(QStringLiteral("组合框8"), 1, 12);
    auto *query = boyGirlButton_ = button(QStringLiteral("按钮4"), tr("查询"), true);
    connect(query, &QPushButton::clicked, this, &MainWindow::runBoyGirl);

    auto *form = new QGridLayout;
    form->setHorizontalSpacing(8);
    form->setVerticalSpacing(10);
    form->addWidget(textLabel(tr("母亲姓名"), motherSurname_), 0, 0);
    form->addLayout(row({motherSurname_, motherGiven_}), 0, 1);
    form->addWidget(textLabel(tr("母亲年龄（虚岁）"), age), 1, 0);
    form->addLayout(row({age, textLabel(tr("岁"))}), 1, 1);
    form->addWidget(textLabel(tr("怀孕月份（农历）"), month), 2, 0);
    form->addLayout(row({month, textLabel(tr("月"))}), 2, 1);
    form->addLayout(row({query}), 3, 1);
    form->setColumnStretch(1, 1);
    v->addLayout(form);
    v->addStretch(1);
    return pageWidget(v);
}

QWidget *MainWindow::buildBloodPage()
{
    auto *v = pageLayout();
    v->addWidget(headingLabel(tr("血型配对")));
    const QStringList types = {QStringLiteral("O"), QStringLiteral("A"), QStringLiteral("B"),
                               QStringLiteral("AB")};
    auto *man = comboWith(QStringLiteral("组合框5"), types);
    auto *woman = comboWith(QStringLiteral("组合框6"), types);
    bloodShow_ = button(QStringLiteral("按钮3"), tr("查看"), true);
    v->addLayout(row(
        {textLabel(tr("男血型"), man), man, textLabel(tr("女血型"), woman), woman, bloodShow_}));
    auto *result = resultBox(QStringLiteral("编辑框8"));
    v->addWidget(result, 1);
    connect(bloodShow_, &QPushButton::clicked, this, [man, woman, result] {
        result->setPlainText(bloodTypePairing(man->currentText(), woman->currentText()));
    });
    return pageWidget(v);
}

QWidget *MainWindow::buildMobilePage()
{
    auto *v = pageLayout();
    v->addWidget(headingLabel(tr("手机号码吉凶")));
    auto *number = mobileEdit_ = named(new QLineEdit, QStringLiteral("编辑框11"));
    number->setFixedWidth(170);
    number->setMaxLength(20);
    auto *query = mobileButton_ = button(QStringLiteral("按钮6"), tr("查询"), true);
    connect(query, &QPushButton::clicked, this, &MainWindow::runMobile);
    connect(number, &QLineEdit::returnPressed, query, &QPushButton::click);
    v->addLayout(row({textLabel(tr("手机号码"), number), number, query}));
    v->addWidget(hintLabel(tr("输入手机号码，按八十一数理看看号码的吉凶：取末四位除以80的余数来读。"
                              "民间的说法，仅供娱乐。")));
    v->addStretch(1);
    return pageWidget(v);
}

QWidget *MainWindow::buildCharQueryPage(bool strokes)
{
    auto *v = pageLayout();
    v->addWidget(headingLabel(strokes ? tr("康熙笔画查询") : tr("汉字五行查询")));
    v->addWidget(hintLabel(tr("请输入要查询的文字(比如可输入多个名字,查询其属性)")));
    auto *input =
        named(new QLineEdit, strokes ? QStringLiteral("编辑框15") : QStringLiteral("编辑框1"));
    auto *query =
        button(strokes ? QStringLiteral("按钮23") : QStringLiteral("按钮7"), tr("查询"), true);
    auto *h = new QHBoxLayout;
    h->addWidget(input, 1);
    h->addWidget(query);
    v->addLayout(h);
    auto *output = resultBox(strokes ? QStringLiteral("编辑框16") : QStringLiteral("编辑框14"));
    output->hide();
    v->addWidget(output, 1);
    v->addStretch(0);
    connect(query, &QPushButton::clicked, this, [this, input, query, output, strokes] {
        const QString problem = CharQueryProblem(input->text());
        if (!problem.isEmpty()) {
            showMessage(this, QMessageBox::Information, tr("提示"), problem);
            input->setFocus();
            return;
        }
        query->setEnabled(false);
        output->clear();
        const QString text = CharQueryText(input->text(), strokes);
        if (!text.isEmpty())
            output->show();
        output->setPlainText(text);
        query->setEnabled(true);
    });
    connect(input, &QLineEdit::returnPressed, query, &QPushButton::click);
    return pageWidget(v);
}

QWidget *MainWindow::buildWebPage()
{
    auto *v = pageLayout();
    v->setContentsMargins(8, 8, 8, 8);
    webTitle_ = named(new QLabel, QStringLiteral("网页标题透明标签"));
    webTitle_->setStyleSheet(QStringLiteral("color:#2f5d62; font-weight:bold; font-size:14px;"));
    webTitle_->setMinimumWidth(100);
    webTitle_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *refresh = button(QStringLiteral("刷新"), tr("刷新(&F)"));
    auto *print = button(QStringLiteral("打印"), tr("打印(&P)"));
    auto *h = new QHBoxLayout;
    h->addWidget(webTitle_, 1);
    h->addWidget(refresh);
    h->addWidget(print);
    v->addLayout(h);
    webBrowser_ = named(new BrowserWidget, QStringLiteral("超文本浏览框2"));
    v->addWidget(webBrowser_, 1);
    connect(refresh, &QPushButton::clicked, webBrowser_, &BrowserWidget::reload);
    connect(print, &QPushButton::clicked, this, [this] { webBrowser_->print(this); });
    return pageWidget(v);
}

QWidget *MainWindow::buildNicknamePage()
{
    auto *v = pageLayout();
    v->addWidget(headingLabel(tr("小名测算")));
    nicknameLabel_ =
        named(new QLabel(tr("小名的数理评价与姓氏有关：同一个小名，不同姓氏的宝宝用起来，"
                            "评价并不相同。下面按【设置_姓氏】姓来测算；若要为别的姓氏测算，"
                            "请先在“经典起名”页改好宝宝的姓氏。")),
              QStringLiteral("透明标签21"));
    nicknameLabel_->setWordWrap(true);
    nicknameLabel_->setTextFormat(Qt::PlainText); // it shows the surname as typed
    v->addWidget(nicknameLabel_);
    nicknameEdit_ = named(new QLineEdit, QStringLiteral("编辑框3"));
    nicknameEdit_->setFixedWidth(130);
    auto *test = button(QStringLiteral("按钮10"), tr("测算"), true);
    auto *generate = button(QStringLiteral("按钮22"), tr("起小名"));
    new NicknameTestPage(this, nicknameEdit_, test, generate);
    auto *label = named(new QLabel(tr("输入小名")), QStringLiteral("输入小名"));
    label->setBuddy(nicknameEdit_);
    v->addLayout(row({label, nicknameEdit_, test, generate}));
    v->addWidget(
        hintLabel(tr("小名又称乳名，重在好听、好记、叫起来顺口，也不妨看看它的数理评价。")));
    v->addStretch(1);
    return pageWidget(v);
}

QWidget *MainWindow::buildFolkPage()
{
    auto *v = pageLayout();
    v->addWidget(hintLabel(
        tr("民间流传的身体征兆预测：选好时辰，看看老话怎么说。只当一份趣味，不必当真。")));
    auto *grid = new QGridLayout;
    grid->setSpacing(10);

    struct Folk {
        const char16_t *kind;
        const char16_t *left;
        const char16_t *right;
        const char16_t *combo;
        const char16_t *button;
    };
    const Folk folks[] = {
        {u"耳鸣", u"单选框3", u"单选框4", u"组合框9", u"按钮11"},
        {u"眼跳", u"单选框6", u"单选框5", u"组合框10", u"按钮12"},
        {u"心惊", nullptr, nullptr, u"组合框11", u"按钮13"},
        {u"面热", nullptr, nullptr, u"组合框12", u"按钮14"},
    };
    int i = 0;
    for (const Folk &f : folks) {
        const ForecastForm *form = forecastForm(QString::fromUtf16(f.kind));
        Q_ASSERT(form);
        auto *box = new QGroupBox(form->title);
        auto *bv = new QVBoxLayout(box);
        bv->setSpacing(8);
        QRadioButton *left = nullptr;
        if (f.left) {
            left = named(new QRadioButton(tr("左")), QString::fromUtf16(f.left));
            auto *right = named(new QRadioButton(tr("右")), QString::fromUtf16(f.right));
            left->setChecked(true);
            bv->addLayout(row({left, right}));
        } else {
            bv->addWidget(hintLabel(tr("不分左右")));
        }
        auto *time = comboWith(QString::fromUtf16(f.combo), forecastPeriods());
        bv->addLayout(row({textLabel(tr("时间"), time), time}));
        auto *start = button(QString::fromUtf16(f.button), tr("开始分析"), true);
        bv->addLayout(row({start}));
        connect(start, &QPushButton::clicked, this, [this, form, left, time, start] {
            const QString side = !left || left->isChecked() ? tr("左") : tr("右");
            const QString url = forecastServiceBase() + form->path;
            postBehindButton(start, url, forecastBody(*form, side, time->currentIndex() + 1),
                             [this](const QByteArray &reply) {
                                 showMessage(this, QMessageBox::Information, tr("预测结果"),
                                             forecastResult(fromGbk(reply)));
                             });
        });
        grid->addWidget(box, i / 2, i % 2);
        ++i;
    }
    v->addLayout(grid);
    v->addStretch(1);
    return pageWidget(v);
}

QWidget *MainWindow::buildBonePage()
{
    auto *v = pageLayout();
    v->addWidget(headingLabel(tr("称骨算命")));
    v->addWidget(hintLabel(tr("把出生的年、月、日、时各折成骨重，合起来便是一生的“骨重”，"
                              "再读与之相配的称骨歌。流传已久的民俗，读来有趣，仅供参考。")));
    auto *year = boneYear_ = numberCombo(QStringLiteral("组合框13"), 1930, 2030);
    auto *month = boneMonth_ = numberCombo(QStringLiteral("组合框14"), 1, 12);
    auto *day = boneDay_ = numberCombo(QStringLiteral("组合框15"), 1, 31);
    auto *hour = boneHour_ = numberCombo(QStringLiteral("组合框16"), 0, 23);
    auto *weigh = boneButton_ = button(QStringLiteral("按钮15"), tr("称骨算命"), true);
    connect(weigh, &QPushButton::clicked, this, &MainWindow::runBoneWeight);
    v->addLayout(
        row({textLabel(tr("出生时间"), year), year, textLabel(tr("年")), month, textLabel(tr("月")),
             day, textLabel(tr("日")), hour, textLabel(tr("时")), weigh}));
    boneResult_ = resultBox(QStringLiteral("编辑框6"));
    v->addWidget(boneResult_, 1);
    return pageWidget(v);
}

QWidget *MainWindow::buildLuckyPage()
{
    auto *v = pageLayout();
    auto *picture = new QLabel;
    picture->setPixmap(skin::luckyPicture(QSize(545, 96)));
    v->addWidget(picture);
    luckyBirthday_ = button(QStringLiteral("按钮18"), tr("生日密码"));
    luckyStar_ = button(QStringLiteral("按钮19"), tr("星座密码"));
    luckyZodiac_ = button(QStringLiteral("按钮21"), tr("属相密码"));
    const QString descriptions[] = {tr("生日里藏着的性格与天赋"), tr("星座眼中的宝宝"),
                                    tr("属相里的脾气与缘分")};
    int i = 0;
    for (QPushButton *b : {luckyBirthday_, luckyStar_, luckyZodiac_}) {
        b->setMinimumSize(220, 40);
        v->addLayout(row({b, hintLabel(descriptions[i++])}));
    }
    // Each button shows its page of the site under the caption it carries; the addresses come from
    // the chart like the captions (written by the navigation button "幸运密码").
    connect(luckyBirthday_, &QPushButton::clicked, this, [this] {
        showWebPage(chart_.monthText + QStringLiteral("月") + chart_.dayText +
                        QStringLiteral("日的生日密码"),
                    gbkUrl(siteBase(), birthdayCodePath(chart_.monthText, chart_.dayText)));
    });
    connect(luckyStar_, &QPushButton::clicked, this, [this] {
        showWebPage(chart_.starSign + QStringLiteral("的星座密码"),
                    gbkUrl(siteBase(), starSignCodePath(chart_.starSign)));
    });
    connect(luckyZodiac_, &QPushButton::clicked, this, [this] {
        showWebPage(chart_.zodiac + QStringLiteral("的属相密码"),
                    gbkUrl(siteBase(), zodiacCodePath(chart_.zodiac)));
    });
    v->addStretch(1);
    return pageWidget(v);
}

} // namespace jm

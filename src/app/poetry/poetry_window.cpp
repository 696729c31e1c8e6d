#include "app/poetry/poetry_window.h"

#include "app/app_info.h"
#include "app/generate/result_list_view.h"
#include "app/main_window.h"
#include "app/shared_widgets.h"
#include "app/skin.h"
#include "core/gbk.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/text_encoding.h"
#include "fortune/http_client.h"
#include "generate/classic.h"
#include "generate/result_list.h"
#include "poetry/corpus.h"
#include "poetry/favourites.h"
#include "poetry/poetry_names.h"
#include "service/service_bases.h"

#include "core/file_io.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace jm {

namespace {

const QString kTitle = QStringLiteral("自选诗词取名");
const QString kSearchSample = QStringLiteral("李白");
const QString kAddCaption = QStringLiteral("⑦ 加入自选列表");
const QString kWebCaption = QStringLiteral("百度搜一下");
const QColor kHighlight(255, 214, 102);

std::function<void(const QUrl &)> &externalOpener()
{
    static std::function<void(const QUrl &)> opener;
    return opener;
}

template <typename W> W *named(W *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}

QLabel *busyBox(const QString &name, const QString &text)
{
    auto *box = named(new QLabel(text), name);
    box->setAlignment(Qt::AlignCenter);
    box->setStyleSheet(QStringLiteral("background:#fff8e1;border:1px solid #d9a441;padding:6px;"));
    box->hide();
    return box;
}

bool writeGbk(const QString &path, const QString &text)
{
    return writeFileAtomically(path, toGbk(text));
}

// The help page of the window: the seven steps in order.
QString helpPage()
{
    QString steps;
    for (const char16_t *s :
         {u"① 选择一位诗人", u"② 选择一首诗词", u"③ 查看诗词具体内容", u"④ 使用此诗词",
          u"⑤ 勾选允许用于取名的字", u"⑥ 生成名字", u"⑦ 加入收藏列表"})
        steps += QString::fromUtf16(s) + QStringLiteral("<br>");
    return QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                          "charset=gb2312\"><title>使用帮助</title></head>"
                          "<body style=\"background:#f6f3ee\"><font color=#808080>"
                          "<b>诗词取名流程:</b><br><br>") +
           steps + QStringLiteral("</font></body></html>");
}

QString removeSpaces(QString s)
{
    s.remove(QLatin1Char(' '));
    s.remove(QChar(0x3000));
    return s.trimmed();
}

} // namespace

void PoetryWindow::setExternalOpener(std::function<void(const QUrl &)> opener)
{
    externalOpener() = std::move(opener);
}

PoetryWindow::PoetryWindow(MainWindow *owner, const QString &babyDescription)
    : QWidget(owner, Qt::Window), owner_(owner), description_(babyDescription)
{
    setObjectName(QStringLiteral("自选诗词取名"));
    setAttribute(Qt::WA_DeleteOnClose);
    skin::styleWindow(this);
    resize(1024, 494);

    tabs_ = named(new QTabWidget, QStringLiteral("选择夹1"));
    auto *choose = new QWidget;
    auto *naming = new QWidget;
    auto *favourites = new QWidget;
    auto *help = new QWidget;
    tabs_->addTab(choose, QStringLiteral("选取诗词"));
    tabs_->addTab(naming, QStringLiteral("诗词取名"));
    tabs_->addTab(favourites, QStringLiteral("⊿收藏列表"));
    tabs_->addTab(help, QStringLiteral("⊿使用帮助"));
    buildChooseTab(choose);
    buildNamingTab(naming);
    buildFavouritesTab(favourites);
    buildHelpTab(help);

    status_ = named(new QStatusBar, QStringLiteral("状态条1"));
    status_->setSizeGripEnabled(false);
    statusLabel_ = named(new QLabel, QStringLiteral("状态条1_1"));
    status_->addWidget(statusLabel_, 1);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 0);
    v->addWidget(tabs_, 1);
    v->addWidget(status_);

    // The favourites file, made when missing; a damaged one is set aside and the user told.
    openFavouritesStore();
    if (owner_)
        surname_ = removeSpaces(owner_->babyInfo().surname);

    const QString helpPath = WorkDir() + QStringLiteral("wordhelp.htm");
    writeGbk(helpPath, helpPage());
    shownPath_ = helpPath;
    browser_->setHtml(helpPage());

    busyChoose_->show();
    setWindowTitle(QStringLiteral("载入中,请稍等..."));
    loadTimer_ = named(new QTimer(this), QStringLiteral("时钟Load"));
    loadTimer_->setInterval(10);
    connect(loadTimer_, &QTimer::timeout, this, &PoetryWindow::finishLoading);
    loadTimer_->start();
}

PoetryWindow::~PoetryWindow()
{
    worker_.reset();
    if (listCall_)
        listCall_->abort();
    if (poemCall_)
        poemCall_->abort();
}

void PoetryWindow::openFavouritesStore()
{
    store_ = std::make_unique<FavouritesStore>();
    const FavouritesStore::OpenResult r = store_->open(FavouritesFilePath());
    const QString message = FavouritesStoreMessage(r, store_->keptAside());
    if (!message.isEmpty())
        QTimer::singleShot(0, this, [this, message] {
            showMessage(this, QMessageBox::Warning, QStringLiteral("提示"), message);
        });
}

// ---------------------------------------------------------------------------------------------
// Building

void PoetryWindow::buildChooseTab(QWidget *tab)
{
    poetSearch_ = named(new QLineEdit(kSearchSample), QStringLiteral("编辑框1"));
    poetSearch_->setMaxLength(50);
    poetSearch_->setStyleSheet(QStringLiteral("color:#c0c0c0;"));
    poetSearch_->installEventFilter(this);
    searchButton_ = named(new QPushButton(QStringLiteral("查询")), QStringLiteral("按钮13"));
    poets_ =
        new ResultListModel({{QStringLiteral("编号"), 50}, {QStringLiteral("诗人"), 110}}, this);
    poetView_ = named(new ResultListView, QStringLiteral("超级列表框xp1"));
    poetView_->setResultModel(poets_);
    poems_ = new ResultListModel({{QStringLiteral("编号"), 50},
                                  {QStringLiteral("诗词标题"), 260},
                                  {QStringLiteral("id"), 0}},
                                 this);
    poemView_ = named(new ResultListView, QStringLiteral("超级列表框xp2"));
    poemView_->setResultModel(poems_);
    poemView_->setColumnHidden(2, true);
    browser_ = named(new QTextBrowser, QStringLiteral("超文本浏览框1"));
    browser_->setOpenLinks(false);
    useButton_ = named(new QPushButton(QStringLiteral("④ 使用此诗词 =>")), QStringLiteral("按钮5"));
    useButton_->setProperty("accent", true);
    useButton_->setEnabled(false);
    busyChoose_ = busyBox(QStringLiteral("外形框1"), QStringLiteral("正在查询,请稍等...."));

    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("① 选择一位诗人")));
    auto *search = new QHBoxLayout;
    search->addWidget(poetSearch_, 1);
    search->addWidget(searchButton_);
    left->addLayout(search);
    left->addWidget(poetView_, 1);
    auto *middle = new QVBoxLayout;
    middle->addWidget(new QLabel(QStringLiteral("② 选择一首诗词")));
    middle->addWidget(poemView_, 1);
    auto *right = new QVBoxLayout;
    auto *rightTop = new QHBoxLayout;
    rightTop->addWidget(new QLabel(QStringLiteral("③ 查看诗词具体内容")));
    rightTop->addStretch(1);
    rightTop->addWidget(busyChoose_);
    rightTop->addWidget(useButton_);
    right->addLayout(rightTop);
    right->addWidget(browser_, 1);
    auto *h = new QHBoxLayout(tab);
    h->addLayout(left, 2);
    h->addLayout(middle, 4);
    h->addLayout(right, 5);

    connect(searchButton_, &QPushButton::clicked, this, &PoetryWindow::searchPoets);
    connect(poetSearch_, &QLineEdit::returnPressed, this, &PoetryWindow::searchPoets);
    connect(poetView_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    choosePoet(current.row());
            });
    connect(poemView_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    choosePoem(current.row());
            });
    connect(useButton_, &QPushButton::clicked, this, &PoetryWindow::usePoem);
}

void PoetryWindow::buildNamingTab(QWidget *tab)
{
    gridArea_ = named(new QWidget, QStringLiteral("诗词文字区"));
    gridArea_->setMinimumSize(16 + 45 * kGridColumns + 10, 80 + 30 * kGridRows + 10);
    auto *step = new QLabel(QStringLiteral("⑤ 请勾选以下诗词中，允许用于取名的文字"), gridArea_);
    step->move(16, 10);
    auto *all = named(new ClickLabel(QStringLiteral("全选"), gridArea_, ClickLabel::Look::Link),
                      QStringLiteral("全选"));
    auto *none = named(new ClickLabel(QStringLiteral("全清"), gridArea_, ClickLabel::Look::Link),
                       QStringLiteral("全清"));
    all->move(16, 45);
    none->move(66, 45);
    templateFrame_ = named(new QFrame(gridArea_), QStringLiteral("外形框被复制"));
    templateFrame_->setGeometry(16, 80, 46, 25);
    templateFrame_->setStyleSheet(
        QStringLiteral("background:%1;border-radius:3px;").arg(kHighlight.name()));
    templateFrame_->hide();
    templateBox_ =
        named(new QCheckBox(QStringLiteral("例"), gridArea_), QStringLiteral("选择框被复制"));
    templateBox_->setGeometry(21, 85, 39, 16);
    templateBox_->hide();
    hint_ = named(new ClickLabel(QStringLiteral("提示:请先在上一步选择一首诗词 ！"), gridArea_,
                                 ClickLabel::Look::Link),
                  QStringLiteral("透明标签10"));
    hint_->move(16, 85);
    auto *scroll = new QScrollArea;
    scroll->setWidget(gridArea_);
    scroll->setWidgetResizable(false);
    scroll->setMinimumWidth(gridArea_->minimumWidth() + 20);

    generateButton_ =
        named(new QPushButton(QStringLiteral("⑥ 生成名字 = >")), QStringLiteral("按钮1"));
    generateButton_->setProperty("accent", true);
    generateButton_->setEnabled(false);
    results_ = new ResultListModel(PoetryResultColumns(), this);
    results_->setRowDecoration(skin::introPicture(QSize(14, 14)));
    resultView_ = named(new ResultListView, QStringLiteral("超级列表框1"));
    resultView_->setResultModel(results_);
    favouriteButton_ =
        named(new QPushButton(QStringLiteral("⑦ 加入收藏列表")), QStringLiteral("按钮3"));
    favouriteButton_->setEnabled(false);
    webButton_ = named(new QPushButton(kWebCaption), QStringLiteral("按钮4"));
    webButton_->setEnabled(false);
    exportButton_ =
        named(new QPushButton(QStringLiteral("导出以上所有名字")), QStringLiteral("按钮9"));
    exportButton_->setEnabled(false);
    busyNaming_ = busyBox(QStringLiteral("外形框2"), QStringLiteral("正在生成,请稍等...."));

    auto *right = new QVBoxLayout;
    auto *top = new QHBoxLayout;
    top->addWidget(generateButton_);
    top->addWidget(busyNaming_);
    resultView_->enableQualityColumn(1);
    top->addWidget(resultView_->warningFilterBox());
    top->addWidget(resultView_->favourableBox(1, 2));
    top->addStretch(1);
    right->addLayout(top);
    right->addWidget(resultView_, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(favouriteButton_);
    buttons->addWidget(webButton_);
    buttons->addStretch(1);
    buttons->addWidget(exportButton_);
    right->addLayout(buttons);
    auto *h = new QHBoxLayout(tab);
    h->addWidget(scroll, 0);
    h->addLayout(right, 1);

    connect(all, &ClickLabel::clicked, this, [this] {
        for (QCheckBox *b : boxes_)
            b->setChecked(true);
    });
    connect(none, &ClickLabel::clicked, this, [this] {
        for (QCheckBox *b : boxes_)
            b->setChecked(false);
    });
    connect(hint_, &ClickLabel::clicked, this, [this] { tabs_->setCurrentIndex(0); });
    connect(generateButton_, &QPushButton::clicked, this, &PoetryWindow::generate);
    connect(resultView_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PoetryWindow::resultSelected);
    connect(resultView_, &ResultListView::rowActivated, this, [this](int row) {
        if (owner_)
            openReportForName(owner_, this, results_->cell(row, 1), surname_, 0, 0, 0);
    });
    connect(favouriteButton_, &QPushButton::clicked, this, &PoetryWindow::addFavourite);
    connect(webButton_, &QPushButton::clicked, this, &PoetryWindow::searchWeb);
    connect(exportButton_, &QPushButton::clicked, this, [this] { exportResults(); });
}

void PoetryWindow::buildFavouritesTab(QWidget *tab)
{
    const QStringList headers = FavouriteListHeaders();
    const int widths[] = {90, 120, 80, 245, 330, 95, 0};
    QList<ListColumn> columns;
    for (int i = 0; i < headers.size(); ++i)
        columns << ListColumn{headers[i], widths[i]};
    favourites_ = new ResultListModel(columns, this);
    favouriteView_ = named(new ResultListView, QStringLiteral("超级列表框3"));
    favouriteView_->setResultModel(favourites_);
    favouriteView_->setColumnHidden(6, true);
    favouriteView_->enableQualityColumn(1);
    favExport_ = named(new QPushButton(QStringLiteral("导出名字")), QStringLiteral("按钮6"));
    favClear_ = named(new QPushButton(QStringLiteral("清空列表")), QStringLiteral("按钮8"));
    favDelete_ = named(new QPushButton(QStringLiteral("删除选中")), QStringLiteral("按钮7"));
    auto *filter = named(new QPushButton(QStringLiteral("筛选")), QStringLiteral("按钮10"));
    connect(filter, &QPushButton::clicked, this, &PoetryWindow::openFavouritesFilter);
    favReview_ =
        named(new QPushButton(QStringLiteral("查看选中名字的综合评述")), QStringLiteral("按钮2"));

    auto *v = new QVBoxLayout(tab);
    auto *note = new QLabel(QStringLiteral("注:诗词取名使用单独的收藏列表"));
    note->setProperty("role", QStringLiteral("hint"));
    v->addWidget(note);
    v->addWidget(favouriteView_, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {favExport_, favClear_, favDelete_, filter})
        buttons->addWidget(b);
    buttons->addWidget(favouriteView_->warningFilterBox());
    buttons->addStretch(1);
    buttons->addWidget(favReview_);
    v->addLayout(buttons);

    connect(favExport_, &QPushButton::clicked, this, [this] { exportFavourites(); });
    connect(favClear_, &QPushButton::clicked, this, &PoetryWindow::clearFavourites);
    connect(favDelete_, &QPushButton::clicked, this, &PoetryWindow::deleteFavourite);
    connect(favouriteView_, &ResultListView::rowActivated, this,
            &PoetryWindow::showFavouriteSource);
    connect(favouriteView_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PoetryWindow::favouriteSelected);
    // The review: the name's full report, as a double click on a result gives it.
    connect(favReview_, &QPushButton::clicked, this, [this] {
        const QModelIndexList rows = favouriteView_->selectionModel()->selectedRows();
        if (rows.isEmpty() || !owner_)
            return;
        openReportForName(owner_, this, favourites_->cell(rows.first().row(), 1), surname_, 0, 0,
                          0);
    });
}

void PoetryWindow::buildHelpTab(QWidget *tab)
{
    auto *text = named(new QTextBrowser, QStringLiteral("帮助文本"));
    text->setHtml(
        QStringLiteral("<p><b>诗词取名分七步：</b></p>"
                       "<p>① 在“选取诗词”页左边选一位诗人，也可以输入名字中的字来查询；<br>"
                       "② 在中间的列表里选一首诗词；<br>"
                       "③ 右边显示这首诗词的全文，读一读它的意境是否合意；<br>"
                       "④ 点“使用此诗词”，诗句会逐字排到“诗词取名”页；<br>"
                       "⑤ 勾选可以用来取名的字，常用于人名的字已经预先勾上；<br>"
                       "⑥ 点“生成名字”，勾选的字两两组合，逐一评分，按分数从高到低排列；<br>"
                       "⑦ "
                       "选中满意的名字，点“加入收藏列表”，以后可在“⊿收藏列表”里比较，双击查看它在原"
                       "诗中的位置。</p>"
                       "<p>诗词取名的收藏列表单独保存，与其他起名方式的结果互不影响。</p>"));
    auto *link = named(new ClickLabel(QStringLiteral("【诗词模式】详细取名教程>> "), nullptr,
                                      ClickLabel::Look::Link),
                       QStringLiteral("诗词模式教程链接"));
    auto *v = new QVBoxLayout(tab);
    v->addWidget(text, 1);
    v->addWidget(link);
    connect(link, &ClickLabel::clicked, this, [this] {
        // The forum's help folder; without a forum of our own, the tutorial the service serves.
        const QString forum = ReadSetting(QStringLiteral("ForumBase")).trimmed();
        const QString base = forum.isEmpty() ? SiteBase() : ForumBase();
        openExternal(gbkUrl(base + QStringLiteral("/help3/")));
    });
}

// ---------------------------------------------------------------------------------------------
// Loading and the poet list

void PoetryWindow::finishLoading()
{
    loadTimer_->stop();
    fillPoets(QString());
    loadFavourites();
    if (poems_->rowCount() == 0)
        fillPoems(DefaultPoemList());
    busyChoose_->hide();
    setWindowTitle(kTitle + QStringLiteral(" （") + description_ + QStringLiteral("）"));
    if (!listCall_)
        setStatus(QStringLiteral("当前诗人:李白"));
    poetView_->setFocus();
    loaded_ = true;
    emit loaded();
}

bool PoetryWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == poetSearch_) {
        if (event->type() == QEvent::MouseButtonPress) {
            if (poetSearch_->text() == kSearchSample)
                poetSearch_->clear();
            poetSearch_->setStyleSheet(QStringLiteral("color:#ff0000;"));
        } else if (event->type() == QEvent::FocusOut) {
            if (poetSearch_->text() == kSearchSample)
                poetSearch_->clear();
            poetSearch_->setStyleSheet(QStringLiteral("color:#c0c0c0;"));
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PoetryWindow::fillPoets(const QString &keyword)
{
    const QStringList found = FilterPoets(PoetList(), keyword);
    QList<QStringList> rows;
    rows.reserve(found.size());
    int n = 0;
    for (const QString &poet : found)
        rows << QStringList{QString::number(++n), poet};
    poets_->clear();
    poets_->appendRows(rows);
    if (!rows.isEmpty())
        poetView_->setCurrentIndex(poets_->index(0, 0));
}

void PoetryWindow::searchPoets()
{
    searchButton_->setEnabled(false);
    fillPoets(poetSearch_->text().trimmed());
    searchButton_->setEnabled(true);
    showMessage(this, QMessageBox::Information, QStringLiteral("提示"),
                QStringLiteral("查询完成，如果需要恢复所有诗人列表，将查询关键词留空"));
}

void PoetryWindow::fillPoems(const QStringList &lines)
{
    QList<QStringList> rows;
    int n = 0;
    static const QRegularExpression br(QStringLiteral("<br>"),
                                       QRegularExpression::CaseInsensitiveOption);
    for (QString piece : lines) {
        piece.remove(br);
        if (piece.trimmed().isEmpty())
            continue;
        rows << QStringList{QString::number(++n), TextBefore(piece, QStringLiteral("/")),
                            TextAfter(piece, QStringLiteral("/"))};
    }
    poems_->clear();
    poems_->appendRows(rows);
}

void PoetryWindow::choosePoet(int row)
{
    const QString poet = poets_->cell(row, 1);
    if (poet.isEmpty())
        return;
    if (listCall_)
        listCall_->abort();
    setBusy(busyChoose_, true);
    poems_->clear();
    poemView_->setEnabled(false);
    setStatus(QStringLiteral("正在查询[") + poet + QStringLiteral("]相关作品..."));
    HttpCall *call =
        startHttpGet(DataServiceBase() + QStringLiteral("/stitlelist2.asp?sname=") + poet, this);
    listCall_ = call;
    connect(call, &HttpCall::finished, this, [this, call, poet](const QByteArray &body) {
        if (listCall_ != call)
            return; // a later choice took over
        listCall_.clear();
        fillPoems(fromGbk(body).split(QStringLiteral("\r\n")));
        poemView_->setEnabled(true);
        setStatus(QStringLiteral("当前诗人:") + poet);
        setWindowTitle(kTitle);
        setBusy(busyChoose_, false);
        if (body.isEmpty())
            setWindowTitle(
                QStringLiteral("查询失败,请检查您的网络! (由于诗词数量达到10万多首,大小要2G以上,"
                               "无法直接做进软件,所以需要网络支持)"));
        emit poemListLoaded();
    });
}

void PoetryWindow::choosePoem(int row)
{
    const QString idText = poems_->cell(row, 2).trimmed();
    if (idText.toDouble() <= 0.0000001)
        return;
    if (poemCall_)
        poemCall_->abort();
    setBusy(busyChoose_, true);
    setStatus(QStringLiteral("正在查询[") + poems_->cell(row, 1) + QStringLiteral("]..."));
    HttpCall *call = startHttpGet(DataServiceBase() + QStringLiteral("/sword.asp?id=") + idText +
                                      QStringLiteral("&v=") + QString::fromUtf16(kVersion) +
                                      QStringLiteral("&k=1"),
                                  this);
    poemCall_ = call;
    connect(call, &HttpCall::finished, this, [this, call](const QByteArray &body) {
        if (poemCall_ != call)
            return;
        poemCall_.clear();
        poemPage_ = fromGbk(body);
        const QString title = PoemPageTitle(poemPage_);
        static const QRegularExpression bodyTag(QStringLiteral("<body>"),
                                                QRegularExpression::CaseInsensitiveOption);
        QString copy = poemPage_;
        copy.replace(bodyTag, QStringLiteral("<body  background='backpic.gif'><br><b>") +
                                  htmlEscape(title) + QStringLiteral("</b><br><br>"));
        const QString path = WorkDir() + QStringLiteral("word_temp.htm");
        writeGbk(path, copy);
        shownPath_ = path;
        browser_->setHtml(copy);
        setStatus(QStringLiteral("查询完成!"));
        setBusy(busyChoose_, false);
        useButton_->setEnabled(true);
        emit poemShown();
    });
}

// ---------------------------------------------------------------------------------------------
// The character grid and the run

void PoetryWindow::usePoem()
{
    if (poemPage_.isEmpty()) {
        showMessage(this, QMessageBox::Information, QStringLiteral("提示"),
                    QStringLiteral("请先选择一首诗词"));
        return;
    }
    hint_->hide();
    poemTitle_ = PoemTitleText(PoemPageTitle(poemPage_));
    setStatus(QStringLiteral("【诗词名称】") + poemTitle_);
    buildCharGrid(PoemPageBody(poemPage_));
    tabs_->setCurrentIndex(1);
    generateButton_->setEnabled(true);
}

void PoetryWindow::clearCharGrid()
{
    qDeleteAll(boxes_);
    qDeleteAll(frames_);
    boxes_.clear();
    frames_.clear();
}

void PoetryWindow::buildCharGrid(const QString &body)
{
    clearCharGrid();
    poemText_ = CleanPoemText(body);
    const QList<QStringList> rows = CharGridRows(poemText_);
    const QRect box = templateBox_->geometry();
    const QRect frame = templateFrame_->geometry();
    for (int m = 0; m < rows.size(); ++m) {
        for (int w = 0; w < rows[m].size(); ++w) {
            const QString ch = rows[m][w];
            auto *f = new QFrame(gridArea_);
            f->setObjectName(QStringLiteral("外形框_%1_%2").arg(m + 1).arg(w + 1));
            f->setGeometry(frame.left() + 45 * w - 4, frame.top() + 30 * m - 5, frame.width(),
                           frame.height());
            f->setStyleSheet(templateFrame_->styleSheet());
            f->hide();
            auto *b = new QCheckBox(ch, gridArea_);
            b->setObjectName(QStringLiteral("选择框_%1_%2").arg(m + 1).arg(w + 1));
            b->setGeometry(box.left() + 45 * w, box.top() + 30 * m, box.width(), box.height());
            b->setChecked(IsNameChar(ch));
            b->show();
            f->lower();
            frames_ << f;
            boxes_ << b;
        }
    }
}

bool PoetryWindow::isGenerating() const
{
    return worker_ && worker_->isRunning();
}

void PoetryWindow::generate()
{
    // The surname comes from the main window's baby information, where it is put right.
    if (!IsValidSurname(surname_)) {
        showMessage(this, QMessageBox::Information, QStringLiteral("提示"), surnameRule());
        return;
    }
    generateButton_->setEnabled(false);
    QStringList ticked;
    for (QCheckBox *b : boxes_) {
        if (b->isChecked())
            ticked << b->text();
    }
    const QStringList chars = CollectCharacters(ticked);
    if (chars.isEmpty()) {
        showMessage(this, QMessageBox::Information, QStringLiteral("提示"),
                    QStringLiteral("请在左边诗词中勾选允许用于取名的字"));
        generateButton_->setEnabled(true);
        return;
    }
    setBusy(busyNaming_, true);
    results_->clear();
    worker_.reset();
    worker_ = std::make_unique<PoetryNameWorker>(surname_, chars);
    PoetryNameWorker *w = worker_.get();
    connect(w, &BatchWorker::rowsReady, this,
            [this](const QList<QStringList> &rows) { results_->appendRows(rows); });
    connect(w, &PoetryNameWorker::counted, this, [this](int counter, int total) {
        setWindowTitle(QStringLiteral("%1/%2").arg(counter).arg(total));
    });
    connect(w, &QThread::finished, this, [this, w] {
        if (worker_.get() != w || w->isCancelled())
            return;
        setWindowTitle(QStringLiteral("处理中.请稍等..."));
        SortPoetryResults(results_);
        setWindowTitle(QStringLiteral("生成完成！%1个名字").arg(results_->rowCount()));
        generateButton_->setEnabled(true);
        exportButton_->setEnabled(true);
        runTitle_ = poemTitle_;
        runText_ = poemText_;
        setBusy(busyNaming_, false);
        resultSelected();
        emit generationFinished();
    });
    w->start();
}

QString PoetryWindow::selectedResultName() const
{
    const QModelIndexList rows = resultView_->selectionModel()->selectedRows();
    return rows.isEmpty() ? QString() : results_->cell(rows.first().row(), 1);
}

void PoetryWindow::resultSelected()
{
    if (busyNaming_->isVisible() || busy_)
        return;
    const QString name = selectedResultName();
    // The highlight is the box's own background (a style sheet would change how the box is drawn).
    const auto light = [](QCheckBox *b, bool on) {
        QPalette pal = b->palette();
        pal.setColor(QPalette::Window,
                     on ? kHighlight : b->parentWidget()->palette().color(QPalette::Window));
        b->setPalette(pal);
        b->setAutoFillBackground(on);
    };
    if (name.isEmpty()) {
        favouriteButton_->setEnabled(false);
        webButton_->setEnabled(false);
        favouriteButton_->setText(kAddCaption);
        webButton_->setText(kWebCaption);
        for (int i = 0; i < boxes_.size(); ++i) {
            frames_[i]->hide();
            light(boxes_[i], false);
        }
        return;
    }
    favouriteButton_->setEnabled(true);
    webButton_->setEnabled(true);
    favouriteButton_->setText(kAddCaption + QStringLiteral("[") + name + QStringLiteral("]"));
    webButton_->setText(kWebCaption + QStringLiteral("[") + name + QStringLiteral("]"));
    for (int i = 0; i < boxes_.size(); ++i) {
        const bool in = name.contains(boxes_[i]->text());
        frames_[i]->setVisible(in);
        light(boxes_[i], in);
    }
}

void PoetryWindow::searchWeb()
{
    const QString name = selectedResultName();
    if (!name.isEmpty())
        openExternal(gbkUrl(PoetrySearchUrl(SearchEngineBase(), name)));
}

QString PoetryWindow::exportResults()
{
    exportButton_->setEnabled(false);
    const QString path = DataDir() + QStringLiteral("temp.txt");
    if (WriteExportFile(path, PoetryExportText(results_->rows())))
        showTextFile(this, path);
    else
        showMessage(this, QMessageBox::Warning, QStringLiteral("提示"),
                    QStringLiteral("无法写入导出文件 %1").arg(path));
    exportButton_->setEnabled(true);
    return path;
}

// ---------------------------------------------------------------------------------------------
// Favourites

void PoetryWindow::loadFavourites()
{
    favouriteView_->setEnabled(false);
    favourites_->clear();
    if (store_->isOpen())
        favourites_->appendRows(FavouriteListRows(store_->examples(), store_->ofSurname(surname_)));
    favouriteView_->setEnabled(true);
    favouriteSelected();
}

void PoetryWindow::openFavouritesFilter()
{
    if (!favouritesFilter_)
        favouritesFilter_ = new ListFilterDialog(this, this);
    favouritesFilter_->show();
    favouritesFilter_->raise();
}

QString PoetryWindow::surnameText() const
{
    return surname_;
}

void PoetryWindow::startFilter(const ListFilterCriteria &criteria)
{
    const int surnameLength = surname_.size() == 2 ? 2 : 1;
    QList<QStringList> kept;
    for (const QStringList &row : favourites_->rows()) {
        const QString name = row.value(1);
        const QStringList scored =
            MakeNameCandidate(name.left(surnameLength), name.mid(surnameLength)).cells();
        if (PassesListFilter(scored, surnameLength, criteria, {}))
            kept.append(row);
    }
    favourites_->clear();
    favourites_->appendRows(kept);
    favouriteSelected();
}

void PoetryWindow::startRestore()
{
    loadFavourites();
}

void PoetryWindow::favouriteSelected()
{
    const bool any = !favouriteView_->selectionModel()->selectedRows().isEmpty();
    favDelete_->setEnabled(any);
    favReview_->setEnabled(any);
}

void PoetryWindow::addFavourite()
{
    favouriteButton_->setEnabled(false);
    const QModelIndexList selected = resultView_->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const int row = selected.first().row();
    const QString name = results_->cell(row, 1);
    if (name.isEmpty())
        return;
    if (owner_) {
        const BabyInfo baby = owner_->babyInfo();
        AppendToNameLog(NameLogFilePath(removeSpaces(baby.surname), baby.sex), name);
    }
    const auto [c1, c2] = GivenCharacters(name);
    FavouriteRecord r;
    r.surname = surname_;
    r.name = name;
    r.score = results_->cell(row, 5);
    r.source = runTitle_;
    r.excerpt = FavouriteExcerpt(runText_, c1, c2);
    r.fullText = runText_;
    switch (store_->add(r)) {
    case FavouritesStore::AddResult::Added: {
        // Kept in the temporary folder only: said so, never as a plain success.
        const QString note = FallbackSaveNote();
        const QString text = note.isEmpty()
                                 ? QStringLiteral("成功加入自选列表 [") + name + QStringLiteral("]")
                                 : QStringLiteral("已加入自选列表 [%1]，但%2。").arg(name, note);
        setWindowTitle(note.isEmpty() ? text
                                      : QStringLiteral("已暂存 [") + name + QStringLiteral("]"));
        showMessage(this, note.isEmpty() ? QMessageBox::Information : QMessageBox::Warning,
                    QStringLiteral("提示"), text);
        loadFavourites();
        break;
    }
    case FavouritesStore::AddResult::Exists:
        setWindowTitle(QStringLiteral("已存在  [") + name + QStringLiteral("]"));
        showMessage(this, QMessageBox::Information, QStringLiteral("提示"),
                    QStringLiteral("自选列表中已经存在此名 [") + name + QStringLiteral("]"));
        break;
    case FavouritesStore::AddResult::Failed:
        showMessage(this, QMessageBox::Warning, QStringLiteral("提示"),
                    QStringLiteral("收藏列表文件无法写入（%1），[%2] 没有加入。")
                        .arg(store_->lastError().isEmpty() ? QStringLiteral("文件正被占用")
                                                           : store_->lastError(),
                             name));
        break;
    }
    favouriteButton_->setEnabled(true);
}

void PoetryWindow::deleteFavourite()
{
    const QModelIndexList selected = favouriteView_->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const int row = selected.first().row();
    const QString name = favourites_->cell(row, 1);
    if (name.isEmpty())
        return;
    if (!askYesNo(this, QStringLiteral("询问"),
                  QStringLiteral("是否删除 ") + name + QStringLiteral("?")))
        return;
    if (owner_) {
        const BabyInfo baby = owner_->babyInfo();
        RemoveFromNameLog(NameLogFilePath(removeSpaces(baby.surname), baby.sex), name);
    }
    if (!store_->remove(favourites_->cell(row, 6).toLongLong()))
        showMessage(this, QMessageBox::Warning, QStringLiteral("提示"),
                    QStringLiteral("收藏列表文件无法写入，[") + name +
                        QStringLiteral("] 没有删除。"));
    loadFavourites();
}

void PoetryWindow::clearFavourites()
{
    if (!askYesNo(this, QStringLiteral("询问"), QStringLiteral("是否删除以上所有名字?")))
        return;
    if (!store_->clear())
        showMessage(this, QMessageBox::Warning, QStringLiteral("提示"),
                    QStringLiteral("收藏列表文件无法写入，列表没有清空。"));
    loadFavourites();
}

QString PoetryWindow::exportFavourites()
{
    const bool details =
        askYesNo(this, QStringLiteral("询问"), QStringLiteral("是否同时导出名字和相关信息?"));
    favExport_->setEnabled(false);
    const QString path = DataDir() + QStringLiteral("temp.txt");
    if (WriteExportFile(path, FavouritesExportText(favourites_->rows(), details)))
        showTextFile(this, path);
    favExport_->setEnabled(true);
    return path;
}

void PoetryWindow::showFavouriteSource(int row)
{
    const QString idText = favourites_->cell(row, 6).trimmed();
    if (idText.toDouble() <= 0.0000001)
        return;
    const std::optional<FavouriteRecord> r = store_->byId(idText.toLongLong());
    if (!r)
        return;
    const QString path = WorkDir() + QStringLiteral("shici.htm");
    if (writeGbk(path, FavouriteSourcePage(r->name, r->source, r->fullText)))
        openExternal(QUrl::fromLocalFile(path));
}

// ---------------------------------------------------------------------------------------------

QString PoetryWindow::statusText() const
{
    return statusLabel_->text();
}
QString PoetryWindow::shownPage() const
{
    return shownPath_;
}

void PoetryWindow::setStatus(const QString &text)
{
    statusLabel_->setText(text);
}

void PoetryWindow::setBusy(QLabel *box, bool on)
{
    box->setVisible(on);
    if (box == busyChoose_)
        busy_ = on;
}

void PoetryWindow::openExternal(const QUrl &url)
{
    if (externalOpener())
        externalOpener()(url);
    else
        QDesktopServices::openUrl(url);
}

void PoetryWindow::closeEvent(QCloseEvent *event)
{
    worker_.reset();
    if (owner_)
        owner_->showNormal();
    event->accept();
}

} // namespace jm

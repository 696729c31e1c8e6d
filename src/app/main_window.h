#pragma once

#include "app/chart_view.h"
#include "core/baby_info.h"

#include <QPixmap>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>
#include <QWidget>

#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;

namespace jm {

class BalloonTip;
class ClassicNaming;
class EnglishNameWindow;
class HighScoreWindow;
class PoetryWindow;
class BrowserWidget;
class ClickLabel;
class NavButton;
class ReportWindow;
class WebPageWindow;

// The page shown on page "页" and by the web-page window, shared between the two.
struct WebPageRef {
    QString title;
    QUrl url;
};

// The program's start window and hub: the skinned frame, the navigation column, the fourteen
// pages, the baby information and the birth chart.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // Month and day (as texts) that "历史今天" shows.
    std::pair<QString, QString> historyDate() const;
    enum Page {
        CoverPage,
        NamingPage,
        ChartPage,
        ScorePage,
        GenderPage,
        BloodPage,
        MobilePage,
        ElementPage,
        StrokePage,
        WebPage,
        NicknamePage,
        FolkPage,
        BonePage,
        LuckyPage,
        PageCount
    };

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Navigation steps shared by the buttons.
    void markButton(QWidget *button);
    void showPage(int index);
    void showWebPage(const QString &title, const QUrl &url);
    void showAnalysis(const QString &caption);
    void refreshChart();

    // The baby information of this window's six controls, to and from the settings.
    void loadBabyInfo();
    void saveBabyInfo();
    // A generator window that shares the baby information has closed: its values are taken up,
    // the chart follows them, and this window comes back from its minimised state.
    void generatorWindowClosed();
    BabyInfo babyInfo() const;

    WebPageRef currentWebPage() const { return currentWebPage_; }
    void setCurrentWebPage(const WebPageRef &page) { currentWebPage_ = page; }
    const BaziChart &chart() const { return chart_; }
    // The favourable element of the chart shown (the user's choice applied).
    const FavourableElement &favourable() const { return favourable_; }
    int generatorWindow() const { return generatorWindow_; }
    QString nicknameTemplate() const { return nicknameTemplate_; }
    QString tempDir() const { return tempDir_; }
    QString workDir() const { return workDir_; }
    QString settingsFile() const { return settingsFile_; }

    // Secondary windows owned by this window.
    // The report window; listOwner, when given, is the window whose list was double-clicked
    // (the report stays usable above it even when that window is modal).
    ReportWindow *openReport(const QString &surname, const QString &given, int year = 0,
                             int month = 0, int day = 0, QWidget *listOwner = nullptr);
    // The web-page window on (title, url); it belongs to the window of opener (this window when
    // none is given), so that it is usable wherever it was asked for, above a modal dialog too.
    WebPageWindow *openWebPageWindow(const QString &title, const QUrl &url, bool fromHistoryButton,
                                     QWidget *opener = nullptr);
    ReportWindow *reportWindow() const;
    WebPageWindow *webPageWindow() const;

    // Writes every setting of this window (done once, when the window closes).
    void saveSettingsAtExit();

    // The classic run of page "名".
    ClassicNaming *classicNaming() const { return classic_; }
    // "高分起名": minimises this window and shows the high-score window.
    HighScoreWindow *openHighScore();
    HighScoreWindow *highScoreWindow() const;
    // "诗词起名": minimises this window and shows the poetry window.
    PoetryWindow *openPoetry();
    // "取英文名", opened by "起英文名" (one at a time).
    EnglishNameWindow *openEnglishName();
    EnglishNameWindow *englishNameWindow() const;
    PoetryWindow *poetryWindow() const;
    // "姓氏起源": the origin of the surname in the surname box.
    void openSurnameOrigin();

    // The generation hint "透明标签67", shown for ten seconds after a classic run of three or
    // more characters.
    void showGenerationHint();

    // Whether a press on the title band is being followed as a window move (from the press until
    // the button comes up, or until the window manager has taken the move over).
    bool windowMoveActive() const { return moveFrom_.has_value(); }

signals:
    // The analysis page has shown (or hidden) its browser for caption.
    void analysisShown(const QString &caption, bool visible);

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct NavEntry;

    // Building.
    void buildChrome();
    void buildNavigation();
    void buildPages();
    QWidget *buildCoverPage();
    QWidget *buildNamingPage();
    QWidget *buildChartPage();
    QWidget *buildScorePage();
    QWidget *buildGenderPage();
    QWidget *buildBloodPage();
    QWidget *buildMobilePage();
    QWidget *buildCharQueryPage(bool strokes);
    QWidget *buildWebPage();
    QWidget *buildNicknamePage();
    QWidget *buildFolkPage();
    QWidget *buildBonePage();
    QWidget *buildLuckyPage();

    // Start and exit.
    void restoreSettings();
    void tellDataFolder();
    void applySound();
    void toggleSound();
    void babyInfoChanged();
    // Pages "评" and "称" show the baby's birth date until the parent picks another date there:
    // a page still on the previous baby date moves with it. initial: at start, a page whose date
    // was never stored takes the baby's.
    void followBabyDate(bool initial);
    void showStartHint();
    void updateOriginCaption();

    // Navigation actions.
    void navClassic(NavButton *b);
    void navPoetry(NavButton *b);
    void navScreening(NavButton *b);
    void navEnglishName(NavButton *b);
    void navPage(NavButton *b, int page);
    void navLuckyCodes(NavButton *b);
    void navAnalysis(NavButton *b, const QString &caption);
    void navWeb(NavButton *b, const QString &title, const QUrl &url);
    void navGender(NavButton *b);
    void navGenerator(NavButton *b, int which);
    void navNickname(NavButton *b);
    void fillNicknameLabel();
    void navKnowledge(NavButton *b);
    void navHistoryToday(NavButton *b);
    void navFestivals(NavButton *b);
    void navBloodType(NavButton *b);

    void runAnalysisButton();
    void runOnlineAnalysis(const QString &caption);
    void runBoyGirl();
    void runMobile();
    void runBoneWeight();

    // Start-up state.
    QString settingsFile_;
    QString workDir_;
    QString tempDir_;
    QString nicknameTemplate_;
    int generatorWindow_ = 0;
    BaziChart chart_;
    FavourableElement favourable_;
    WebPageRef currentWebPage_;
    bool restoring_ = false;
    bool saved_ = false;
    QPixmap background_;
    QThreadPool analysisPool_;
    quint64 analysisRequest_ = 0;
    QString analysisCaption_; // the analysis selected last
    // A window move by the title band: where the press was (global) and where the window was then;
    // movingByHand_ once the pointer has travelled and the window follows it here.
    std::optional<QPoint> moveFrom_;
    QPoint moveWindowStart_;
    bool movingByHand_ = false;

    // Chrome.
    QTabWidget *tabs_ = nullptr;
    QLabel *marker_ = nullptr;
    QList<NavButton *> navButtons_;
    ClickLabel *soundLabel_ = nullptr;
    QLabel *generationHint_ = nullptr;
    QTimer *generationHintTimer_ = nullptr;
    QTimer *startHintTimer_ = nullptr;
    BalloonTip *balloon_ = nullptr;

    // Page "名".
    QGroupBox *babyBox_ = nullptr;
    QLineEdit *surnameEdit_ = nullptr;
    QComboBox *sexCombo_ = nullptr;
    QComboBox *lengthCombo_ = nullptr;
    QComboBox *yearCombo_ = nullptr;
    QComboBox *monthCombo_ = nullptr;
    QComboBox *dayCombo_ = nullptr;
    QComboBox *hourCombo_ = nullptr;
    QPushButton *originButton_ = nullptr;
    ClassicNaming *classic_ = nullptr;

    // Page "八".
    QRadioButton *useBabyDate_ = nullptr;
    QRadioButton *manualDate_ = nullptr;
    QComboBox *chartYear_ = nullptr;
    QComboBox *chartMonth_ = nullptr;
    QComboBox *chartDay_ = nullptr;
    QComboBox *chartHour_ = nullptr;
    QComboBox *favourableCombo_ = nullptr;
    QCheckBox *solarTimeBox_ = nullptr;    // 真太阳时
    QComboBox *birthPlaceCombo_ = nullptr; // 出生地, searchable
    QLabel *chartDateLabel_ = nullptr;
    QPlainTextEdit *chartEdit_ = nullptr;
    ChartPicture *chartPicture_ = nullptr;

    // Page "评".
    QLineEdit *scoreSurname_ = nullptr;
    QLineEdit *scoreGiven_ = nullptr;
    QComboBox *scoreYear_ = nullptr;
    QComboBox *scoreMonth_ = nullptr;
    QComboBox *scoreDay_ = nullptr;
    QPushButton *analysisButton_ = nullptr;
    BrowserWidget *analysisBrowser_ = nullptr;

    // Page "生".
    QLineEdit *motherSurname_ = nullptr;
    QLineEdit *motherGiven_ = nullptr;
    QComboBox *motherAge_ = nullptr;
    QComboBox *conceptionMonth_ = nullptr;
    QPushButton *boyGirlButton_ = nullptr;

    // Page "机".
    QLineEdit *mobileEdit_ = nullptr;
    QPushButton *mobileButton_ = nullptr;

    // Page "称".
    QComboBox *boneYear_ = nullptr;
    QComboBox *boneMonth_ = nullptr;
    QComboBox *boneDay_ = nullptr;
    QComboBox *boneHour_ = nullptr;
    QStringList followedBabyDate_; // year, month, day, hour as the baby's combos showed them
    QPushButton *boneButton_ = nullptr;
    QPlainTextEdit *boneResult_ = nullptr;

    // Page "页".
    QLabel *webTitle_ = nullptr;
    BrowserWidget *webBrowser_ = nullptr;

    // Page "号".
    QLabel *nicknameLabel_ = nullptr;
    QLineEdit *nicknameEdit_ = nullptr;

    // Page "钮".
    QPushButton *luckyBirthday_ = nullptr;
    QPushButton *luckyStar_ = nullptr;
    QPushButton *luckyZodiac_ = nullptr;
    QPushButton *bloodShow_ = nullptr;

    // Combos stored with RangeCombo, in the order they are saved at exit.
    struct RangeComboEntry {
        QComboBox *combo;
        int first;
        int last;
    };
    QList<RangeComboEntry> rangeCombos_;

    QPointer<ReportWindow> report_;
    QPointer<WebPageWindow> webWindow_;
    QPointer<HighScoreWindow> highScore_;
    QPointer<PoetryWindow> poetry_;
    QPointer<EnglishNameWindow> englishName_;
};

} // namespace jm

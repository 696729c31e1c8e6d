#include "app/generate/classic_naming.h"

#include "app/generate/attribute_viewer_window.h"
#include "app/generate/text_filter_dialog.h"
#include "app/main_window.h"
#include "app/shared_widgets.h"
#include "core/gbk.h"
#include "core/paths.h"
#include "core/random.h"
#include "fortune/http_client.h"
#include "generate/classic.h"
#include "generate/pool_documents.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace jm {

ClassicNaming::ClassicNaming(MainWindow *owner, const Controls &controls)
    : QObject(owner), owner_(owner), c_(controls)
{
    connect(c_.generate, &QPushButton::clicked, this, &ClassicNaming::run);
    connect(c_.filter, &QPushButton::clicked, this, &ClassicNaming::openFilter);
    connect(c_.attributes, &QPushButton::clicked, this, &ClassicNaming::openAttributes);
}

TextFilterDialog *ClassicNaming::filterDialog() const { return filter_; }
AttributeViewerWindow *ClassicNaming::attributeViewer() const { return viewer_; }

void ClassicNaming::run()
{
    if (running_)
        return;
    // 1. The surname without spaces, written back.
    const std::optional<QString> checked =
        checkedSurname(owner_, c_.surname, QStringLiteral("请输入姓氏"));
    if (!checked)
        return;
    const QString surname = *checked;
    owner_->saveBabyInfo();

    // 2. The result area takes the place of the introduction.
    running_ = true;
    c_.intro->hide();
    c_.picture->hide();
    c_.origin->setText(surname + QStringLiteral("的姓氏起源"));
    c_.generate->setEnabled(false);

    // 3. Who the names are for, and where the run is kept.
    BabyInfo info = owner_->babyInfo();
    info.surname = surname;
    surname_ = surname;
    sexCode_ = info.sex + 1;
    givenLength_ = info.givenNameLength();
    cachePath_ = WorkDir() + ClassicCacheFileName(info);

    c_.progress->setValue(0);
    c_.progress->show();

    // 4. A kept run is shown again.
    const QString cached = ReadClassicCacheText(cachePath_, surname_, givenLength_);
    if (!cached.isEmpty()) {
        for (int k = 1; k <= 100; ++k)
            c_.progress->setValue(k * 80 / 100);
        formatResult(cached);
        finishRun();
        return;
    }
    fetchThenGenerate();
}

void ClassicNaming::fetchThenGenerate()
{
    // The pool documents are fetched once per run of the program; the window stays responsive
    // while they come.
    pendingFetches_ = 0;
    auto fetch = [this](const QString &url, QString (*store)(const QByteArray &)) {
        ++pendingFetches_;
        HttpCall *call = startHttpGet(url, this);
        connect(call, &HttpCall::finished, this, [this, store](const QByteArray &body) {
            store(body);
            if (--pendingFetches_ == 0)
                generateFresh();
        });
    };
    const bool needNames = pools::cachedNameDocument().isEmpty();
    const bool needChars = pools::cachedCharDocument().isEmpty();
    if (needNames)
        fetch(pools::nameDocumentUrl(), &pools::storeNameDocument);
    if (needChars)
        fetch(pools::charDocumentUrl(), &pools::storeCharDocument);
    if (!needNames && !needChars)
        generateFresh();
}

void ClassicNaming::generateFresh()
{
    // 5–7. The curated pools, then 3000 random names.
    const QString raw = AssembleClassic(
        surname_, sexCode_, givenLength_, pools::cachedNameDocument(), pools::cachedCharDocument(),
        RandomSource::threadLocal(), kClassicRandomNames,
        [this](int value) { c_.progress->setValue(value); });
    // 8. Shown, formatted and kept for the next run of the same baby.
    formatResult(raw);
    WriteClassicCache(cachePath_, CollapseDoubleSpaces(raw));
    finishRun();
}

void ClassicNaming::finishRun()
{
    c_.progress->setValue(100);
    c_.generate->setEnabled(true);
    c_.progress->hide();
    running_ = false;
    emit finished();
}

void ClassicNaming::formatResult(const QString &raw)
{
    if (formatting_)
        return;
    formatting_ = true;
    // The box is laid out before its width is measured, so the lines fit the box as shown.
    c_.result->show();
    if (QWidget *parent = c_.result->parentWidget(); parent && parent->layout())
        parent->layout()->activate();
    const FormattedResult formatted = FormatResult(
        raw, c_.result->width(), [this](int value) { c_.progress->setValue(value); });
    QString display = formatted.display;
    display.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    c_.result->setPlainText(display);
    formatting_ = false;

    if (c_.length->currentIndex() != 0) {
        QApplication::processEvents();
        owner_->showGenerationHint();
    }
}

QStringList ClassicNaming::resultNames() const
{
    return ReadResultNames(c_.result->toPlainText());
}

bool ClassicNaming::hasResult() const
{
    return !c_.result->isHidden() && !resultNames().isEmpty();
}

bool ClassicNaming::refuseWithoutResult()
{
    if (hasResult())
        return false;
    showMessage(owner_, QMessageBox::Information, QStringLiteral("提示"),
                QStringLiteral("请先点击'生成名字'"));
    c_.generate->setFocus();
    return true;
}

void ClassicNaming::openFilter()
{
    if (running_ || refuseWithoutResult())
        return;
    auto *dialog = new TextFilterDialog(owner_, this, CleanSurname(c_.surname->text()),
                                        c_.length->currentIndex() + 1);
    filter_ = dialog;
    dialog->open();
}

void ClassicNaming::openAttributes()
{
    if (running_ || refuseWithoutResult())
        return;
    auto *viewer =
        new AttributeViewerWindow(owner_, CleanSurname(c_.surname->text()), resultNames());
    viewer_ = viewer;
    viewer->start();
}

} // namespace jm

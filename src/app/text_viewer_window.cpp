#include "app/text_viewer_window.h"

#include "app/shared_widgets.h"
#include "app/skin.h"
#include "core/resources.h"
#include "core/text_encoding.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jm {

QString TextViewerWindow::decode(const QByteArray &bytes)
{
    return decodeText(bytes);
}

TextViewerWindow::TextViewerWindow(QWidget *owner, const QString &path, Kind kind)
    : QWidget(owner, Qt::Window), path_(path)
{
    setObjectName(QStringLiteral("文本查看"));
    setAttribute(Qt::WA_DeleteOnClose);
    skin::styleWindow(this);
    setWindowTitle(QFileInfo(path).fileName() + QStringLiteral(" - 文本查看"));
    resize(720, 560);

    QFile file(path);
    QString text;
    if (file.open(QIODevice::ReadOnly)) {
        opened_ = true;
        fileText_ = decodeText(file.readAll(), &encoding_);
        text = fileText_;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    } else {
        text = tr("无法打开文件：%1").arg(path);
    }

    view_ = new QPlainTextEdit(this);
    view_->setObjectName(QStringLiteral("文本框"));
    view_->setReadOnly(true);
    view_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    view_->setPlainText(text);
    view_->setStyleSheet(QStringLiteral("font-size:14px; padding:6px;"));

    auto *copyButton = new QPushButton(tr("复制(&C)"), this);
    copyButton->setObjectName(QStringLiteral("复制"));
    auto *saveButton = new QPushButton(tr("另存为(&S)..."), this);
    saveButton->setObjectName(QStringLiteral("另存为"));
    saveButton->setEnabled(opened_);
    auto *closeButton = new QPushButton(tr("关闭(&E)"), this);
    closeButton->setObjectName(QStringLiteral("关闭"));
    connect(copyButton, &QPushButton::clicked, this, &TextViewerWindow::copy);
    connect(saveButton, &QPushButton::clicked, this, &TextViewerWindow::saveAs);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    where_ = new QLabel(this);
    where_->setObjectName(QStringLiteral("文件位置"));
    where_->setProperty("role", QStringLiteral("hint"));
    where_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    showWhere();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(where_, 1);
    if (kind == Kind::Export && opened_) {
        encodingCombo_ = new QComboBox(this);
        encodingCombo_->setObjectName(QStringLiteral("导出编码"));
        encodingCombo_->addItem(tr("UTF-8 编码"), int(TextEncoding::Utf8));
        encodingCombo_->addItem(tr("GBK 编码（旧版 Windows 程序）"), int(TextEncoding::Gbk));
        encodingCombo_->setToolTip(
            tr("导出文件的编码。选 GBK 会把此文件改写为 GBK，以后的导出也用 GBK。"));
        encodingCombo_->setCurrentIndex(encoding_ == TextEncoding::Gbk ? 1 : 0);
        connect(encodingCombo_, &QComboBox::activated, this, [this](int index) {
            rewriteAs(TextEncoding(encodingCombo_->itemData(index).toInt()));
        });
        buttons->addWidget(encodingCombo_);
    }
    buttons->addWidget(copyButton);
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);
    auto *v = new QVBoxLayout(this);
    v->addWidget(view_, 1);
    v->addLayout(buttons);
}

QString TextViewerWindow::text() const
{
    return view_->toPlainText();
}

void TextViewerWindow::copy()
{
    const QString selected = view_->textCursor().selectedText();
    // A selection comes back with U+2029 between paragraphs.
    QApplication::clipboard()->setText(
        selected.isEmpty() ? view_->toPlainText()
                           : QString(selected).replace(QChar(0x2029), QLatin1Char('\n')));
}

void TextViewerWindow::saveAs()
{
    const QString target = QFileDialog::getSaveFileName(
        this, tr("另存为"), QFileInfo(path_).fileName(), tr("文本文件 (*.txt);;所有文件 (*)"));
    if (target.isEmpty())
        return;
    // An export's copy keeps the encoding chosen for it; anything else is saved as UTF-8, which
    // every Linux tool reads.
    const TextEncoding encoding = encodingCombo_ ? encoding_ : TextEncoding::Utf8;
    if (!writeTextFile(target, fileText_, encoding))
        showMessage(this, QMessageBox::Warning, tr("提示"), tr("保存失败：%1").arg(target));
}

void TextViewerWindow::rewriteAs(TextEncoding encoding)
{
    SetExportEncoding(encoding);
    if (encoding == encoding_)
        return;
    if (!writeTextFile(path_, fileText_, encoding)) {
        showMessage(this, QMessageBox::Warning, tr("提示"), tr("无法改写文件：%1").arg(path_));
        encodingCombo_->setCurrentIndex(encoding_ == TextEncoding::Gbk ? 1 : 0);
        return;
    }
    encoding_ = encoding;
    showWhere();
}

void TextViewerWindow::showWhere()
{
    where_->setText(opened_ ? QStringLiteral("%1（%2）").arg(path_, encodingName(encoding_))
                            : path_);
}

} // namespace jm

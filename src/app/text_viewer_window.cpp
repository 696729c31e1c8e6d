#include "app/text_viewer_window.h"

#include "app/shared_widgets.h"
#include "app/skin.h"
#include "core/gbk.h"
#include "core/resources.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace jm {

QString TextViewerWindow::decode(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString asUtf8 = utf8.decode(bytes);
    if (!utf8.hasError())
        return asUtf8;
    return fromGbk(bytes);
}

TextViewerWindow::TextViewerWindow(QWidget *owner, const QString &path)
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
        bytes_ = file.readAll();
        text = decode(bytes_);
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
    saveButton->setEnabled(file.isOpen());
    auto *closeButton = new QPushButton(tr("关闭(&E)"), this);
    closeButton->setObjectName(QStringLiteral("关闭"));
    connect(copyButton, &QPushButton::clicked, this, &TextViewerWindow::copy);
    connect(saveButton, &QPushButton::clicked, this, &TextViewerWindow::saveAs);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    auto *where = new QLabel(path, this);
    where->setProperty("role", QStringLiteral("hint"));
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(where, 1);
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
    // Saved as UTF-8, which every Linux tool reads.
    if (!writeFileAtomically(target, view_->toPlainText().toUtf8()))
        showMessage(this, QMessageBox::Warning, tr("提示"), tr("保存失败：%1").arg(target));
}

} // namespace jm

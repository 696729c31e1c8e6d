#pragma once

#include "core/text_encoding.h"

#include <QByteArray>
#include <QWidget>

class QComboBox;
class QLabel;
class QPlainTextEdit;

namespace jm {

// A read-only view of a text file that the program wrote (UTF-8 or GBK), with copy and "save as".
// It stands in for the system's text editor, which would not read GBK. An export's viewer also
// offers its encoding ("导出编码"): choosing GBK writes the file again as GBK for the older Windows
// program and makes GBK the encoding of later exports; choosing UTF-8 goes back.
class TextViewerWindow : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Plain, Export };
    explicit TextViewerWindow(QWidget *owner, const QString &path, Kind kind = Kind::Plain);

    QString path() const { return path_; }
    QString text() const;
    // The encoding the file was read in, or written in last.
    TextEncoding encoding() const { return encoding_; }

    // The bytes as text: UTF-8 when they are valid UTF-8, otherwise GBK.
    static QString decode(const QByteArray &bytes);

private:
    void copy();
    void saveAs();
    void rewriteAs(TextEncoding encoding);
    void showWhere();

    QString path_;
    QString fileText_; // the file's text as read, line ends and all
    bool opened_ = false;
    TextEncoding encoding_ = TextEncoding::Utf8;
    QPlainTextEdit *view_;
    QLabel *where_;
    QComboBox *encodingCombo_ = nullptr;
};

} // namespace jm

#pragma once

#include <QByteArray>
#include <QWidget>

class QPlainTextEdit;

namespace jm {

// A read-only view of a text file that the program wrote (GBK or UTF-8), with copy and "save as"
// (as UTF-8).
// It stands in for the system's text editor, which would not read GBK.
class TextViewerWindow : public QWidget {
    Q_OBJECT
public:
    explicit TextViewerWindow(QWidget *owner, const QString &path);

    QString path() const { return path_; }
    QString text() const;

    // The bytes as text: UTF-8 when they are valid UTF-8, otherwise GBK.
    static QString decode(const QByteArray &bytes);

private:
    void copy();
    void saveAs();

    QString path_;
    QByteArray bytes_;
    QPlainTextEdit *view_;
};

} // namespace jm

#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QLocalServer;
class QWidget;

namespace jm {

// One running desktop program per user and data folder, so that two programs never write the same
// settings, stores and exports. The first start listens on a local socket; a later start connects
// to it, asks it to bring its window to the front, and ends. A socket left behind by a program that
// was killed answers no connection, and is replaced.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The socket of the program that works in workDir: in $XDG_RUNTIME_DIR when that is set (a
    // folder of the user's own), else in the temporary folder; the name carries the user id and a
    // hash of the folder.
    static QString socketPath(const QString &workDir);

    explicit SingleInstance(const QString &socketPath, QObject *parent = nullptr);
    ~SingleInstance() override;

    enum class Start {
        First,      // no program was running: this one now answers later starts
        HandedOver, // a running program was asked to come to the front; this one should end
        Alone,      // the socket could not be had: run, unguarded
    };
    Start start();

    QString path() const { return path_; }

signals:
    // A later start asked for the window.
    void activationRequested();

private:
    bool handOver();
    void answer();

    QString path_;
    QLocalServer *server_ = nullptr;
};

// What a second start brings to the front: the window the user worked in last (a secondary window,
// while the main window waits minimised behind it), else the main window; restored when minimised.
class FrontWindow : public QObject {
    Q_OBJECT
public:
    explicit FrontWindow(QWidget *main);
    void raise();

private:
    QWidget *main_;
    QPointer<QWidget> last_;
};

} // namespace jm

#include "app/single_instance.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QWidget>
#include <QWindow>

#include <unistd.h>

namespace jm {

namespace {

constexpr int kConnectTimeoutMs = 2000;
constexpr int kReplyTimeoutMs = 2000;
constexpr QByteArrayView kActivate = "activate\n";
constexpr QByteArrayView kDone = "ok\n";
// The longest path a Unix socket address holds, less its terminating zero.
constexpr qsizetype kMaxSocketPath = 107;

} // namespace

QString SingleInstance::socketPath(const QString &workDir)
{
    const QByteArray hash = QCryptographicHash::hash(QFileInfo(workDir).absoluteFilePath().toUtf8(),
                                                     QCryptographicHash::Sha256)
                                .toHex()
                                .left(16);
    const QString name =
        QStringLiteral("jiaming-%1-%2.socket").arg(::getuid()).arg(QLatin1String(hash));
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) {
        const QString path = QDir(runtime).filePath(name);
        if (QFile::encodeName(path).size() <= kMaxSocketPath)
            return path;
    }
    return QDir(QDir::tempPath()).filePath(name);
}

SingleInstance::SingleInstance(const QString &socketPath, QObject *parent)
    : QObject(parent), path_(socketPath)
{
}

SingleInstance::~SingleInstance()
{
    if (server_)
        server_->close(); // removes the socket file
}

SingleInstance::Start SingleInstance::start()
{
    // Two starts at the same moment take turns: the second one finds the first listening.
    QLockFile lock(path_ + QStringLiteral(".lock"));
    lock.setStaleLockTime(0); // a lock is stale only when its program has ended
    const bool locked = lock.tryLock(kConnectTimeoutMs + kReplyTimeoutMs);

    const QFileInfo existing(path_);
    // A socket of another user under our name is not ours to talk to or to remove.
    if (existing.exists() && existing.ownerId() != ::getuid())
        return Start::Alone;
    if (existing.exists() && handOver())
        return Start::HandedOver;
    if (!locked)
        return Start::Alone;

    // Nobody answers: what is left is a killed program's socket, or nothing.
    QLocalServer::removeServer(path_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path_)) {
        delete server_;
        server_ = nullptr;
        return Start::Alone;
    }
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::answer);
    return Start::First;
}

bool SingleInstance::handOver()
{
    QLocalSocket socket;
    socket.connectToServer(path_);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.write(kActivate.data(), kActivate.size());
    socket.waitForBytesWritten(kReplyTimeoutMs);
    // A program that is busy answers late; it is running all the same, and the request waits for
    // it in the socket.
    socket.waitForReadyRead(kReplyTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

void SingleInstance::answer()
{
    while (QLocalSocket *socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // One short request; anything longer or else is dropped.
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > 64)
                    socket->abort();
                return;
            }
            const QByteArray line = socket->readLine(64);
            if (line == kActivate) {
                socket->write(kDone.data(), kDone.size());
                socket->flush();
                emit activationRequested();
            }
            socket->disconnectFromServer();
        });
    }
}

FrontWindow::FrontWindow(QWidget *main) : QObject(main), main_(main)
{
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *focus) {
        if (!focus)
            return;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->windowHandle() == focus &&
                (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
                last_ = w;
        }
    });
}

void FrontWindow::raise()
{
    QWidget *target = last_ && last_->isVisible() ? last_.data() : main_;
    if (target->isMinimized())
        target->setWindowState((target->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    target->show();
    target->raise();
    target->activateWindow();
}

} // namespace jm

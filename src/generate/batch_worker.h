#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QStringList>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

namespace jm {

// The thread every search runs on: the work is done in work(), which calls checkpoint() between
// candidates (pause waits there, cancel makes it return false) and hands its rows to addRow().
// Rows reach the window in batches (a few per second) through rowsReady(); the worker never touches
// a widget. Destroying the worker cancels it and waits for the thread.
class BatchWorker : public QThread {
    Q_OBJECT
public:
    explicit BatchWorker(QObject *parent = nullptr);
    ~BatchWorker() override;

    void pause();
    void resume();
    void cancel();
    bool isCancelled() const { return cancelled_.load(); }

    // Cancels and waits for the thread to end.
    void stop();

signals:
    void rowsReady(const QList<QStringList> &rows);
    void progressChanged(int percent);

protected:
    virtual void work() = 0;

    // False once cancelled; blocks while paused.
    bool checkpoint();
    void addRow(const QStringList &row);
    void setProgress(int percent);
    // Sends the rows kept so far now.
    void flush();

private:
    void run() override;

    std::atomic<bool> paused_{false};
    std::atomic<bool> cancelled_{false};
    QMutex mutex_;
    QWaitCondition wake_;
    QList<QStringList> pending_;
    QElapsedTimer sinceFlush_;
    int progress_ = -1;
};

} // namespace jm

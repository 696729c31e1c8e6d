#include "generate/batch_worker.h"

namespace jm {

namespace {
constexpr qint64 kBatchIntervalMs = 150;
}

BatchWorker::BatchWorker(QObject *parent) : QThread(parent) {}

BatchWorker::~BatchWorker() { stop(); }

void BatchWorker::pause() { paused_ = true; }

void BatchWorker::resume()
{
    QMutexLocker lock(&mutex_);
    paused_ = false;
    wake_.wakeAll();
}

void BatchWorker::cancel()
{
    QMutexLocker lock(&mutex_);
    cancelled_ = true;
    paused_ = false;
    wake_.wakeAll();
}

void BatchWorker::stop()
{
    cancel();
    wait();
}

bool BatchWorker::checkpoint()
{
    if (paused_.load()) {
        flush();
        QMutexLocker lock(&mutex_);
        while (paused_.load() && !cancelled_.load())
            wake_.wait(&mutex_);
    }
    return !cancelled_.load();
}

void BatchWorker::addRow(const QStringList &row)
{
    pending_.append(row);
    if (sinceFlush_.elapsed() >= kBatchIntervalMs)
        flush();
}

void BatchWorker::setProgress(int percent)
{
    if (percent == progress_)
        return;
    progress_ = percent;
    emit progressChanged(percent);
}

void BatchWorker::flush()
{
    sinceFlush_.restart();
    if (pending_.isEmpty())
        return;
    emit rowsReady(pending_);
    pending_.clear();
}

void BatchWorker::run()
{
    sinceFlush_.start();
    work();
    if (!cancelled_.load())
        flush();
}

} // namespace jm

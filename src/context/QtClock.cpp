/*
 * Implements the clock on Qt. Timers wrap QTimer, and the time counts milliseconds from the
 * clock's creation. Waits block the calling thread, and posted tasks are queued on the application
 * object to run later from its event loop.
 */
#include "context/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

namespace corvala::context {

namespace {

class QtTimer : public Timer {
  public:
    QtTimer(int intervalMs, bool singleShot, std::function<void()> onTimeout) {
        timer_.setInterval(intervalMs);
        timer_.setSingleShot(singleShot);
        // PreciseTimer keeps millisecond accuracy, where Qt's default coarse timer may drift by a
        // few percent of the interval.
        timer_.setTimerType(Qt::PreciseTimer);
        // The connection has no context object, so the callback runs on the thread the timer lives
        // on and goes away with the timer when the QtTimer is destroyed.
        QObject::connect(&timer_, &QTimer::timeout, std::move(onTimeout));
    }
    void start() override { timer_.start(); }
    // Restarts with a new interval, which later plain start() calls keep.
    void start(int intervalMs) override { timer_.start(intervalMs); }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }
    int interval() const override { return timer_.interval(); }

  private:
    QTimer timer_;
};

class QtClock : public Clock {
  public:
    // Started here so nowMs counts from the clock's creation.
    QtClock() { elapsed_.start(); }
    std::unique_ptr<Timer> makeTimer(int intervalMs, bool singleShot,
                                     std::function<void()> onTimeout) override {
        return std::make_unique<QtTimer>(intervalMs, singleShot, std::move(onTimeout));
    }
    std::int64_t nowMs() const override { return elapsed_.elapsed(); }
    // The waits are short and deliberate: nothing else may run meanwhile.
    void wait(int ms) override { QThread::msleep(static_cast<unsigned long>(ms)); }
    void processEvents() override { QCoreApplication::processEvents(); }
    void post(std::function<void()> task) override {
        // QueuedConnection never runs the task inside post, even when called on the main thread; a
        // QCoreApplication must exist for instance() to name.
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task),
                                  Qt::QueuedConnection);
    }

  private:
    QElapsedTimer elapsed_;
};

} // namespace

std::unique_ptr<Clock> makeQtClock() {
    return std::make_unique<QtClock>();
}

} // namespace corvala::context

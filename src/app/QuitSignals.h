#pragma once
// SIGTERM, SIGINT and SIGHUP end the program in order, as the close button does, instead of
// killing it with its settings unsaved. A signal handler may safely do next to nothing, so it
// only writes the signal's number into a pipe; the user-interface thread reads the pipe from its
// event loop and asks for the quit there. One instance at a time.

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace corvala::app {

class QuitSignals : public QObject {
  public:
    // Installs the handlers; `quit` then runs on the user-interface thread for every signal.
    explicit QuitSignals(std::function<void()> quit, QObject* parent = nullptr);
    // Gives the signals back their default actions.
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

  private:
    void readPending();

    std::function<void()> quit_;
    int readEnd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace corvala::app

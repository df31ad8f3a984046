#pragma once
// The start-up splash: a small borderless picture in the middle of the screen while the main
// window gets ready. A "lib/splash" image beside the program, when present, gives its outline.
// It stays on top, so it closes as soon as any other window of the program appears (a warning
// box of the start-up, the folder dialog of the first run): under it, the box would wait
// unseen and the program would look hung.

#include <QWidget>

namespace corvala::app {

class SplashWindow : public QWidget {
  public:
    explicit SplashWindow(const QString& exeFolder);

    ~SplashWindow() override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPixmap picture_;
};

} // namespace corvala::app

#pragma once
// The start-up splash: a small borderless picture in the middle of the screen while the main
// window gets ready. A "lib/splash" image beside the program, when present, gives its outline.

#include <QWidget>

namespace corvala::app {

class SplashWindow : public QWidget {
  public:
    explicit SplashWindow(const QString& exeFolder);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap picture_;
};

} // namespace corvala::app

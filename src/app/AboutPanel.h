#pragma once
// The about panel: the version and a few credit lines on a band of colour gradients, centred
// over the window until its "close" label is clicked.

#include <QWidget>

namespace corvala::app {

class AboutPanel : public QWidget {
    Q_OBJECT
  public:
    // "Corvala version 6.120701", with " 64 bits" in a 64-bit build.
    static QString versionText(bool is64Bit);

    AboutPanel(bool is64Bit, QWidget* parent);
    // Centres the panel in its parent and shows it on top.
    void showCentred();

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace corvala::app

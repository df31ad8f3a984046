#pragma once
// A deck's "find" button: it starts the deck's BPM detection and glows red while the deck's tool
// works (a detection or a tempo change), in the deck's own colour otherwise. It looks at the
// tool every 50 ms, so the colour follows work that ends in the background.

#include <QColor>
#include <QWidget>

#include <functional>

class QTimer;

namespace corvala::tempo::view {

class FindButton : public QWidget {
    Q_OBJECT
  public:
    FindButton(QColor idle, std::function<bool()> busy, std::function<void()> clicked,
               QWidget* parent = nullptr);
    QSize sizeHint() const override { return {58, 20}; }
    // The colour it shows now.
    QColor shownColour() const;

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QColor idle_;
    std::function<bool()> busy_;
    std::function<void()> clicked_;
    bool shownBusy_ = false;
    QTimer* poll_ = nullptr;
};

} // namespace corvala::tempo::view

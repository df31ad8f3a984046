#pragma once
// One deck's turntable on screen: paints the deck's platter state at any size and turns the
// hand's presses into the turntable's operations: on the scratch handle a scratch (the hand's
// vertical movement read every scratch tick, the pointer parked back on the handle after each),
// elsewhere on the record a needle drop (the right button sets the mix-out point). A pointer
// resting over the record shows the time of the groove under it.

#include "vinyl/view/PlatterPainter.h"

#include <QWidget>

#include <memory>

class QLabel;

namespace corvala::context {
class Timer;
}

namespace corvala::program {
struct Program;
}

namespace corvala::vinyl::view {

class PlatterView : public QWidget {
  public:
    PlatterView(program::Program& program, int deckNumber, QWidget* parent = nullptr);
    ~PlatterView() override;
    QSize sizeHint() const override { return {kBoxWidth, kBoxHeight}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width * kBoxHeight / kBoxWidth; }

    // What the deck's state shows now.
    PlatterPicture picture() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    // From the widget's pixels to the box's layout and back, and the scale between them.
    QPointF toBox(QPointF point) const;
    QPointF fromBox(QPointF box) const;
    double scale() const;
    double radiusAt(QPointF point) const;
    void showHover();

    program::Program& program_;
    int deckNumber_;
    PlatterPainter painter_;
    bool scratching_ = false;
    QLabel* tip_ = nullptr;
    QPoint hoverAt_;
    std::unique_ptr<context::Timer> hoverWait_, hoverHide_;
};

} // namespace corvala::vinyl::view

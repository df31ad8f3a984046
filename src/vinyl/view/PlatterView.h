#pragma once
// One deck's turntable on screen: paints the deck's platter state at any size and turns the
// hand's presses into the turntable's operations: on the scratch handle a scratch (the hand's
// vertical movement read every scratch tick), elsewhere on the record a needle drop (the right
// button sets the mix-out point).

#include "vinyl/view/PlatterPainter.h"

#include <QWidget>

namespace corvala::program {
struct Program;
}

namespace corvala::vinyl::view {

class PlatterView : public QWidget {
  public:
    PlatterView(program::Program& program, int deckNumber, QWidget* parent = nullptr);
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

  private:
    // From the widget's pixels to the box's layout, and the scale between them.
    QPointF toBox(QPointF point) const;
    double scale() const;

    program::Program& program_;
    int deckNumber_;
    PlatterPainter painter_;
    bool scratching_ = false;
};

} // namespace corvala::vinyl::view

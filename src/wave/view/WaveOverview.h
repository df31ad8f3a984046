#pragma once
// The overview under a zoomed (or moving) strip: the whole track, the part the strip shows in
// black, and the play line. A press scrolls the strip so that the pressed point is its left edge.

#include "wave/view/WavePicture.h"

#include <QColor>
#include <QWidget>

namespace corvala::program {
struct Program;
class WaveControls;
} // namespace corvala::program

namespace corvala::wave {

class WaveStrip;

class WaveOverview : public QWidget {
    Q_OBJECT
  public:
    WaveOverview(program::Program& program, program::WaveControls& controls, const WaveStrip& strip,
                 int deck, QWidget* parent = nullptr);

    void refresh();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    OverviewPicture wantedPicture() const;
    OverviewWindow shownWindow() const;
    int playLineX() const;

    program::Program& program_;
    program::WaveControls& controls_;
    const WaveStrip& strip_;
    const int deck_;
    OverviewPicture picture_;
    QPixmap pixmap_;
    bool pictureValid_ = false;
    int windowX_ = -1, windowWidth_ = -1;
    int lineX_ = -1;
    QColor lineColour_;
};

} // namespace corvala::wave

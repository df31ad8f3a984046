#pragma once
// A deck's main waveform strip. The bars, markers and labels come from a cached picture that is
// drawn again only when what it shows changed; the moving play line is painted over it. On each
// heartbeat only the old and the new column of the play line are repainted, except in movie
// mode, where the picture slides under a cursor fixed at the centre: it then covers three strip
// widths and each heartbeat copies the visible part of it.
//
// Presses set points through the waveform controls; resting the pointer shows the time under it.

#include "wave/view/WavePicture.h"

#include <QColor>
#include <QWidget>

#include <memory>

class QLabel;

namespace corvala::context {
class Timer;
}
namespace corvala::program {
struct Program;
class WaveControls;
} // namespace corvala::program

namespace corvala::wave {

class WaveStrip : public QWidget {
    Q_OBJECT
  public:
    WaveStrip(program::Program& program, program::WaveControls& controls, int deck,
              QWidget* parent = nullptr);
    ~WaveStrip() override;

    // Repaints what changed since the last call.
    void refresh();
    // The strip as shown now: its width, the zoom and the scroll it shows.
    StripGeometry shownGeometry() const;
    // Where the play line stands, or -1 when none is drawn.
    int playLineX() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    StripPicture wantedPicture() const;
    void syncPicture();
    int pictureOffset(const StripPicture& picture) const;
    QColor playLineColour() const;
    void showHover();

    program::Program& program_;
    program::WaveControls& controls_;
    const int deck_;
    StripPicture picture_;
    QPixmap pixmap_;
    bool pictureValid_ = false;
    int shownOffset_ = 0; // where the visible part starts in the picture
    int lineX_ = -1;      // the play line last painted (or asked to be)
    QColor lineColour_;
    QLabel* tip_ = nullptr;
    QPoint hoverAt_;
    std::unique_ptr<context::Timer> hoverWait_, hoverHide_;
};

} // namespace corvala::wave

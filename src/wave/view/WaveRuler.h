#pragma once
// The time ruler under a deck's strip: green, with a white "|m:ss" at every tick. Text is dear
// to draw, so the ruler is drawn once into a picture and copied until its ticks move.

#include "wave/WaveGeometry.h"

#include <QPixmap>
#include <QWidget>

namespace corvala::program {
struct Program;
}

namespace corvala::wave {

class WaveStrip;

class WaveRuler : public QWidget {
    Q_OBJECT
  public:
    WaveRuler(const program::Program& program, const WaveStrip& strip, int deck,
              QWidget* parent = nullptr);

    // Repaints when the ticks moved.
    void refresh();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    struct Shown {
        StripGeometry strip;
        int lengthMs = 0;
        int height = 0;
        qreal pixelRatio = 1;
        bool operator==(const Shown&) const = default;
    };
    Shown current() const;
    QPixmap draw(const Shown& shown) const;

    const program::Program& program_;
    const WaveStrip& strip_;
    const int deck_;
    Shown shown_;   // what the last refresh found
    Shown painted_; // what the picture shows
    QPixmap picture_;
};

} // namespace corvala::wave

#pragma once
// What a deck's level meter and spectrum share: a fixed-size picture over the deck's
// background, shown while the meters are switched on and the deck sounds, blanked and brought
// back by a click, and repainted only when what it shows changed since it was last painted (the
// window refreshes it on every tick).

#include <QImage>
#include <QWidget>

#include <optional>

namespace corvala::program {
struct Program;
}
namespace corvala::wave {
struct DeckWave;
}

namespace corvala::wave::view {

// Black fading down to the deck's colour, or plain black with the gradient switched off.
QImage meterBackground(QSize size, int deckNumber, bool gradient);

class MeterDisplay : public QWidget {
    Q_OBJECT
  public:
    void refresh();

  protected:
    MeterDisplay(program::Program& program, int deckNumber, QSize size, const QString& name,
                 const QString& hint, QWidget* parent);

    // The click on the display.
    virtual void toggle() = 0;
    // What the display shows differs from what it painted last.
    virtual bool changedSincePaint() const = 0;
    // Paints over the background.
    virtual void paintOver(QPainter& painter) = 0;

    void paintEvent(QPaintEvent* event) final;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) final;
    // Made once per look: a gradient costs more than the bars drawn over it.
    const QImage& background();
    bool gradient() const;
    DeckWave& wave() const;

    const int deckNumber_;

  private:
    program::Program& program_;
    QImage background_;
    bool backgroundGradient_ = false;
};

// A display that paints one comparable Look, and remembers the one it painted.
template <typename Look> class LookDisplay : public MeterDisplay {
  protected:
    using MeterDisplay::MeterDisplay;

    virtual Look look() const = 0;
    virtual void paintLook(QPainter& painter, const Look& shown) const = 0;

  private:
    bool changedSincePaint() const final { return painted_ != look(); }
    void paintOver(QPainter& painter) final {
        painted_ = look();
        paintLook(painter, *painted_);
    }

    std::optional<Look> painted_;
};

} // namespace corvala::wave::view

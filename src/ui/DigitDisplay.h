#pragma once
// A deck's time readout "mm:ss.mmm" drawn as seven-segment digits, "mmm:ss.mmm" for a time of 100
// minutes or more. It only shows what it is given: the deck works out the digits, so the widget
// never needs to know about time itself.

#include <QColor>
#include <QPixmap>
#include <QWidget>

#include <array>
#include <map>
#include <utility>

class QPainter;

namespace corvala::ui {

class DigitDisplay : public QWidget {
    Q_OBJECT

  public:
    // Per position: 0 = blank, 1..9 = that digit, 10 = zero. Positions are minutes hundreds,
    // tens and units, seconds tens and units, then milliseconds hundreds, tens and units. The
    // minutes' hundreds take room only while they show, so a usual time keeps its size.
    using Digits = std::array<int, 8>;

    explicit DigitDisplay(QWidget* parent = nullptr);

    const Digits& digits() const { return digits_; }
    QColor colour() const { return colour_; }
    bool isRemaining() const { return remaining_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  public slots:
    void setDigits(const corvala::ui::DigitDisplay::Digits& digits);
    void setColour(const QColor& colour);
    // Remaining time reads in red so it is never mistaken for elapsed time at a glance.
    void setRemaining(bool remaining);

  signals:
    void clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QColor litColour() const;
    void paintPanel(QPainter& painter) const;
    void paintReadout(QPainter& painter) const;

    Digits digits_{};
    QColor colour_{0x3e, 0x9b, 0xd6};
    bool remaining_ = false;

    // Drawn pieces of the readout by (piece, state), for the colour and size they were drawn at.
    struct CachedPiece {
        QPixmap pixmap;
        QPoint origin;
    };
    mutable std::map<std::pair<int, int>, CachedPiece> pieceCache_;
    mutable QPixmap panelCache_;
    mutable QColor cachedColour_;
    mutable QSize cachedSize_;
    mutable bool cachedHundreds_ = false;
    mutable qreal cachedRatio_ = 0;
};

} // namespace corvala::ui

#pragma once
// A deck's position in its track as a thin horizontal bar, with the mix-out point as a small
// orange flag and an optional loop span. Both markers can be dragged; the deck decides what a
// drag means, so the bar only reports fractions of the track (0 = start, 1 = end).

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

class QPainter;

namespace corvala::ui {

class PositionBar : public QWidget {
    Q_OBJECT

  public:
    using LoopSpan = std::pair<float, float>; // start and end fractions

    explicit PositionBar(QWidget* parent = nullptr);

    // What the bar shows: while a marker is dragged, the dragged fraction instead of the last
    // value set from outside.
    float position() const;
    float mixOut() const;
    std::optional<LoopSpan> loop() const { return loop_; }
    QString mixLabel() const { return mixLabel_; }
    QColor accent() const { return accent_; }
    bool isMixOutVisible() const { return mixOutVisible_; }

    // Hidden by default; std::nullopt hides it again.
    void setLoop(std::optional<LoopSpan> span);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  public slots:
    void setPosition(float fraction);
    void setMixOut(float fraction);
    void setMixLabel(const QString& label);
    void setAccent(const QColor& accent);
    void setMixOutVisible(bool visible);

  signals:
    void positionPressed();
    void positionDragged(float fraction);
    void positionReleased(float fraction);
    void mixPressed();
    void mixDragged(float fraction);
    void mixReleased(float fraction);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    enum class Drag { None, Position, Mix };

    struct Geometry {
        qreal left = 0;  // x of fraction 0
        qreal right = 0; // x of fraction 1
        qreal flagHeight = 0;
        qreal trackY = 0; // centre line of the track
        qreal trackThickness = 0;
        qreal handleWidth = 0;
        qreal handleHeight = 0;
        qreal fontSize = 0;

        qreal xAt(float fraction) const { return left + fraction * (right - left); }
    };

    Geometry geometry() const;
    float fractionAt(qreal x) const;
    QRectF flagRect(const Geometry& g) const;
    Drag markerAt(const QPointF& point) const;
    void moveDrag(float fraction);

    void paintTrack(QPainter& painter, const Geometry& g) const;
    void paintLoop(QPainter& painter, const Geometry& g) const;
    void paintMixOut(QPainter& painter, const Geometry& g) const;
    void paintHandle(QPainter& painter, const Geometry& g) const;

    float position_ = 0;
    float mixOut_ = 1;
    std::optional<LoopSpan> loop_;
    QString mixLabel_;
    QColor accent_{0x3e, 0x9b, 0xd6};
    bool mixOutVisible_ = true;

    Drag drag_ = Drag::None;
    float dragged_ = 0;
};

} // namespace corvala::ui

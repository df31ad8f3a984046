#pragma once
// A deck's transport button: a rounded key with a drawn glyph, and an indicator that glows in
// the deck's colour (a playing deck, an armed function).

#include <QAbstractButton>
#include <QColor>

class QPainter;

namespace corvala::ui {

class TransportButton : public QAbstractButton {
    Q_OBJECT

  public:
    enum class Glyph { Play, Pause, Stop, FastForward, Rewind, PlayPause };
    Q_ENUM(Glyph)

    explicit TransportButton(Glyph glyph = Glyph::Play, QWidget* parent = nullptr);

    Glyph glyph() const { return glyph_; }
    bool isLit() const { return lit_; }
    QColor accent() const { return accent_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  public slots:
    void setGlyph(corvala::ui::TransportButton::Glyph glyph);
    void setLit(bool lit);
    void setAccent(const QColor& accent);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    QRectF bodyRect() const;
    void paintBody(QPainter& painter, const QRectF& body) const;
    void paintGlow(QPainter& painter, const QRectF& body) const;
    void paintGlyph(QPainter& painter, const QRectF& body) const;
    QColor glyphColour() const;

    Glyph glyph_;
    bool lit_ = false;
    bool hovered_ = false;
    QColor accent_{0x3e, 0x9b, 0xd6};
};

} // namespace corvala::ui

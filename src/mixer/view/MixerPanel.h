#pragma once
// The mixer on screen: both decks' faders, trims, pan and gain knobs and mutes, the master
// fader with its mute and pause-all, the crossfader, and the automix controls (mix button,
// mix pause, "auto", "rando", the slide-time choices, custom field and slider). Everything is
// painted from the mixer and automix state; every press calls their operations.

#include <QWidget>

#include <string>

class QLineEdit;

namespace corvala::program {
struct Program;
}

namespace corvala::mixer {

struct Control;
struct Slider;

class MixerPanel : public QWidget {
    Q_OBJECT
  public:
    MixerPanel(program::Program& context, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // Where a control sits, by name ("fader1", "crossfader", "mix", ...); empty if unknown.
    QRect controlRect(const QString& name) const;

  public slots:
    // Brings the panel up to date with the mixer and automix state.
    void refresh();

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // Everything the panel draws, as one comparable text: refresh runs on every heartbeat and
    // repaints only when this changes.
    std::string paintedState() const;
    const Control* controlAt(const QPoint& point) const;
    Slider& sliderOf(const Control& control);
    int along(const Control& control, const QPoint& point) const;
    void pressSlider(const Control& control, const QPoint& point, Qt::MouseButton button);
    void takeHold(const Control& control, int offset, bool onKnob);
    void moved(const Control& control);
    void release(const Control& control);
    void pressSwitch(const Control& control);
    void commitCustomField();
    void paintControl(QPainter& painter, const Control& control);
    void paintSliderControl(QPainter& painter, const Control& control);
    void paintSwitchControl(QPainter& painter, const Control& control);
    void paintOverlays(QPainter& painter);

    program::Program& context_;
    QLineEdit* customField_ = nullptr;
    const Control* held_ = nullptr;
    QPoint lastScreen_;
    std::string shownState_;
};

} // namespace corvala::mixer

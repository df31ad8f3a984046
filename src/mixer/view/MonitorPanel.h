#pragma once
// The monitor and microphone strip beside the mixer: each deck's monitor fader with its mute
// ("1", "2"), the master monitor knob, "mon" and "mix", and the microphone knob with "in". It
// paints the mixer state in the mixer's look; every press calls the monitor or microphone
// operations.

#include <QWidget>

class QPainter;

#include <string>

namespace corvala::program {
struct Program;
}

namespace corvala::mixer {

struct Slider;
struct MonitorControl;

class MonitorPanel : public QWidget {
    Q_OBJECT
  public:
    explicit MonitorPanel(program::Program& context, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // Where a control sits, by name ("lmon", "lmixmon", "mon1", "lmutmon1", "mastermon", "mic",
    // "lin"); empty if unknown.
    QRect controlRect(const QString& name) const;

  public slots:
    void refresh();

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    const MonitorControl* controlAt(const QPoint& point) const;
    Slider* sliderOf(const MonitorControl& control) const;
    void moved(const MonitorControl& control);
    void pressSwitch(const MonitorControl& control);
    void paintSwitchOf(QPainter& painter, const MonitorControl& control);
    std::string paintedState() const;

    program::Program& context_;
    const MonitorControl* held_ = nullptr;
    std::string shownState_;
};

} // namespace corvala::mixer

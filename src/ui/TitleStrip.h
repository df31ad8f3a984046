#pragma once
// The frame's title strip of a borderless window: the status text, the processor load, a few
// icon buttons, and dragging the window by it.

#include <QWidget>

class QLabel;
class QToolButton;

namespace corvala::ui {

class TitleStrip : public QWidget {
    Q_OBJECT
  public:
    explicit TitleStrip(QWidget* parent = nullptr);

    void setStatus(const QString& status);
    void setLoad(const QString& load);
    // The frame icons appear once start-up has completed.
    void setIconsVisible(bool visible);
    // " Fader FX " lit red while the window pulses.
    void setFaderFxOn(bool on);
    // The setup icon, for the panel that drops down from it.
    QWidget* setupIcon() const;

  signals:
    void closeRequested();
    void minimiseRequested();
    void maximiseRequested();
    void compactRequested();
    void logRequested();
    void aboutRequested();
    void setupRequested();
    void hintsRequested();
    void loadRequested(); // a click on the processor load
    void faderFxRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    QToolButton* iconButton(const QString& name, const QString& glyph);

    QLabel* status_;
    QLabel* load_;
    QList<QToolButton*> icons_;
    QToolButton* setup_ = nullptr;
    QToolButton* faderFx_ = nullptr;
    QPoint grab_;
};

} // namespace corvala::ui

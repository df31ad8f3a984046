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
    // The view button of the open view stands out (0 list, 1 wave, 2 vinyl, 3 console).
    void setOpenView(int index);
    // The setup icon, for the panel that drops down from it.
    QWidget* setupIcon() const;
    // The "?" icon, for the key overview under it.
    QWidget* helpIcon() const;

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
    void moveStarted(); // the window is being moved by the strip
    void moveEnded();
    void viewRequested(int index); // as setOpenView counts
    void cueZoomRequested();
    void libraryZoomRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QToolButton* iconButton(const QString& name, const QString& glyph);
    void addViewButtons(QLayout& layout);
    void addZoomButtons(QLayout& layout);
    void fitIcons();
    void setLongViewCaptions(bool longCaptions);

    QLabel* brand_ = nullptr;
    QLabel* status_;
    QLabel* load_;
    QList<QToolButton*> icons_;
    QToolButton* setup_ = nullptr;
    QToolButton* help_ = nullptr;
    QToolButton* faderFx_ = nullptr;
    QList<QToolButton*> views_;
    QPoint grab_;
};

} // namespace corvala::ui

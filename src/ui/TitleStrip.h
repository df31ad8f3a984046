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

  signals:
    void closeRequested();
    void minimiseRequested();
    void maximiseRequested();
    void logRequested();
    void aboutRequested();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    QToolButton* iconButton(const QString& name, const QString& glyph);

    QLabel* status_;
    QLabel* load_;
    QList<QToolButton*> icons_;
    QPoint grab_;
};

} // namespace corvala::ui

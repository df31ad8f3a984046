#pragma once
// A vertical slider track of fixed height with a 12-pixel cursor and the fill bar under it, as
// the pitch and tempo sliders draw them. The cursor's position belongs to the tempo state: the
// track reads it when it paints and reports presses, drags and releases in track pixels.

#include <QColor>
#include <QWidget>

#include <functional>

namespace corvala::tempo::view {

inline constexpr int kCursorHeight = 12;

class CursorTrack : public QWidget {
    Q_OBJECT
  public:
    struct Actions {
        std::function<int()> position; // top of the cursor, in pixels from the track's top
        // A left press at `y`; `onCursor` when it landed on the cursor. False: the press is
        // refused, and the drag and release that follow do nothing.
        std::function<bool(int y, bool onCursor)> press;
        std::function<void(int cursorTop)> drag; // where the dragged cursor's top is now
        std::function<void()> release;
        std::function<void()> rightPress; // on the cursor
    };

    CursorTrack(int trackHeight, QColor accent, Actions actions, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {26, trackHeight_}; }
    bool held() const { return grab_ >= 0; }

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    int trackHeight_;
    QColor accent_;
    Actions actions_;
    int grab_ = -1; // the press point within the cursor while held
};

} // namespace corvala::tempo::view

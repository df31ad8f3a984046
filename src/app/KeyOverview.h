#pragma once
// The "?" of the title strip: what each key does, in one floating panel, with the way to the
// hints question. Nothing else in the window tells that F1 to F11 exist.

#include <QFrame>

#include <functional>

namespace corvala::app {

class KeyOverview : public QFrame {
  public:
    explicit KeyOverview(QWidget* parent);

    std::function<void()> askHints; // the panel's "hints..." button

    // Below the title strip, its right edge at `rightEdge` (the "?" icon's right).
    void openAt(int rightEdge);

    // The keys and what they do, one row each (shown in the panel; also for the tests).
    static QStringList rows();
};

} // namespace corvala::app

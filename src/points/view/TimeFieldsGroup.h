#pragma once
// One point's group of time edits (minutes, seconds, milliseconds) with its up and down arrows.
// Leaving an edit or double-clicking it applies the typed time; an arrow steps it by a
// millisecond. Tab keeps to the group the mouse was last pressed in, so the three edits of one
// point can be typed in a row without wandering into the next point's.

#include "points/Point.h"

#include <QWidget>

#include <array>

class QLineEdit;
class QToolButton;

namespace corvala::deck {
struct DeckContext;
}

namespace corvala::points::view {

class TimeFieldsGroup : public QWidget {
    Q_OBJECT
  public:
    // `objectNames` name the three edits (as the deck's original controls were named).
    TimeFieldsGroup(deck::DeckContext& context, deck::DeckState& deck, Point point,
                    const std::array<QString, 3>& objectNames, QWidget* parent = nullptr);

    // Shows the deck's edits, unless the user is typing in the group: from the first key typed
    // until the typed time is applied or taken, or while one of its edits has the focus.
    void refresh();
    QLineEdit* edit(int index) const { return edits_[static_cast<std::size_t>(index)]; }
    // Puts the edits' text into the deck's fields as typed, for an action that reads them (the
    // group shows the deck's fields again from then on).
    void takeEdits();

  signals:
    // The point changed through this group: whoever shows it should refresh.
    void pointChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QToolButton* arrow(Direction direction);
    void applyTyped();
    void copyEdits();
    void nudge(Direction direction);
    void moveFocus(QLineEdit* from, int step);

    deck::DeckContext& context_;
    deck::DeckState& deck_;
    Point point_;
    QString pointName_; // in the tips
    std::array<QLineEdit*, 3> edits_{};
    bool typing_ = false; // typed text not yet applied or taken
};

} // namespace corvala::points::view

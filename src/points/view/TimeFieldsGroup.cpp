#include "points/view/TimeFieldsGroup.h"

#include "deck/DeckContext.h"
#include "points/TypedPoints.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace corvala::points::view {

namespace {
// Three minute digits: a time in a mix or radio show of two hours is 120 minutes.
constexpr int kMaxLength[] = {3, 2, 3};
constexpr const char* kEmptyText[] = {"00", "00", "000"};
constexpr int kEditWidth[] = {27, 20, 27};

const char* kEditStyle = "QLineEdit { background: #0d0f12; color: #d8dce3;"
                         " border: 1px solid #2a2e36; border-radius: 3px; padding: 0px;"
                         " font-size: 11px; }"
                         "QLineEdit:focus { border-color: #3e9bd6; }";
const char* kArrowStyle = "QToolButton { background: #23272f; border: 1px solid #2a2e36;"
                          " border-radius: 2px; padding: 0px; }"
                          "QToolButton:pressed { background: #3e9bd6; }";
} // namespace

TimeFieldsGroup::TimeFieldsGroup(deck::DeckContext& context, deck::DeckState& deck, Point point,
                                 const std::array<QString, 3>& objectNames, QWidget* parent)
    : QWidget(parent), context_(context), deck_(deck), point_(point) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    const char* const pointNames[] = {"cue point", "mix point", "loop start", "loop end"};
    const char* const parts[] = {"Minutes", "Seconds", "Milliseconds"};
    pointName_ = pointNames[static_cast<int>(point)];
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(objectNames[i]);
        edit->setToolTip(QString("%1 of the %2; Enter or leaving the field sets it")
                             .arg(parts[i], pointName_));
        edit->setMaxLength(kMaxLength[i]);
        edit->setPlaceholderText(kEmptyText[i]);
        edit->setAlignment(Qt::AlignCenter);
        edit->setFixedSize(kEditWidth[i], 20);
        edit->setStyleSheet(kEditStyle);
        // Tab reaches an edit only from inside its group (the filter below moves the focus).
        edit->setFocusPolicy(Qt::ClickFocus);
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this, [this] { typing_ = true; });
        layout->addWidget(edit);
        edits_[i] = edit;
    }
    auto* arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addWidget(arrow(Direction::Up));
    arrows->addWidget(arrow(Direction::Down));
    layout->addLayout(arrows);
    refresh();
}

QToolButton* TimeFieldsGroup::arrow(Direction direction) {
    auto* button = new QToolButton(this);
    const bool up = direction == Direction::Up;
    button->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
    button->setObjectName(up ? "up" : "down");
    button->setToolTip(QString("The %1 %2").arg(pointName_, up ? "later" : "earlier"));
    button->setFixedSize(13, 10);
    button->setStyleSheet(kArrowStyle);
    // The edit being typed in keeps the focus; its text is taken before the step.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::pressed, this, [this, direction] { nudge(direction); });
    return button;
}

void TimeFieldsGroup::refresh() {
    // The whole group waits while the user types in it: the running time written into the
    // edits not in focus would take the minutes typed before a Tab, or the seconds before a
    // click on "go".
    if (typing_ || std::any_of(edits_.begin(), edits_.end(),
                               [](const QLineEdit* edit) { return edit->hasFocus(); }))
        return;
    const TimeFields& fields = fieldsOf(deck_, point_);
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        const QString text = QString::fromStdString(fields[i]);
        // Setting even the same text repaints the edit, and the tick refreshes often.
        if (!edits_[i]->hasFocus() && edits_[i]->text() != text) edits_[i]->setText(text);
    }
}

void TimeFieldsGroup::takeEdits() {
    copyEdits();
    typing_ = false;
}

void TimeFieldsGroup::copyEdits() {
    TimeFields& fields = fieldsOf(deck_, point_);
    for (std::size_t i = 0; i < edits_.size(); ++i)
        fields[i] = edits_[i]->text().toStdString();
}

void TimeFieldsGroup::applyTyped() {
    copyEdits();
    // A playing deck's typed position waits for its seek ("go" or Enter), which takes it.
    if (applyTypedPoint(context_, deck_, point_) || point_ != Point::Play) typing_ = false;
    refresh();
    emit pointChanged();
}

void TimeFieldsGroup::nudge(Direction direction) {
    takeEdits();
    nudgePoint(context_, deck_, point_, direction);
    refresh();
    emit pointChanged();
}

void TimeFieldsGroup::moveFocus(QLineEdit* from, int step) {
    const auto at = std::find(edits_.begin(), edits_.end(), from) - edits_.begin();
    const auto next = (at + step + 3) % 3;
    edits_[static_cast<std::size_t>(next)]->setFocus(step > 0 ? Qt::TabFocusReason
                                                              : Qt::BacktabFocusReason);
    edits_[static_cast<std::size_t>(next)]->selectAll();
}

bool TimeFieldsGroup::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit) return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Tab && key != Qt::Key_Backtab) return false;
        moveFocus(edit, key == Qt::Key_Tab ? 1 : -1);
        return true;
    }
    case QEvent::FocusOut: {
        // A menu popping up over the edit, or another window taking the keyboard, is not the
        // user leaving the edit: the focus comes back to it.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) applyTyped();
        return false;
    }
    case QEvent::MouseButtonPress:
        // The press is what opens the group to Tab: the edits are not reachable by Tab from
        // outside.
        edit->setFocus(Qt::MouseFocusReason);
        return false;
    case QEvent::MouseButtonDblClick:
        applyTyped();
        return false;
    default:
        return false;
    }
}

} // namespace corvala::points::view

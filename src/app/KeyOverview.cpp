/*
 * Builds a framed panel that floats over its parent and lists the program's keys, taken from one
 * constant table. The same table feeds the panel's rich-text label through table() and the plain
 * strings of rows(), so the two cannot disagree. The panel is created hidden. openAt sizes it to
 * its content, places it under the title strip and raises it. Its "hints..." button calls the
 * optional askHints callback, and "close" hides the panel.
 */
#include "app/KeyOverview.h"

#include "ui/GridStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace corvala::app {

namespace {

// One row of the overview: both strings are static literals, so the table needs no ownership.
struct KeyRow {
    const char* keys;
    const char* action;
};

// The keys of the window (the function keys, seen first wherever the focus is) and of the
// lists, which act where the list has the focus.
constexpr KeyRow kRows[] = {
    {"F1", "Deck 1: play, pause, resume"},
    {"F2", "Deck 2: play, pause, resume"},
    {"F3", "Automix: mix now"},
    {"F4", "Automix: pause or continue"},
    {"F5 ... F11", "Jingle pads 1 ... 7"},
    {"Left / Right", "Cue list: the deck it loads into (or right click, Ctrl + click)"},
    {"Enter", "Cue list: load the selected song into that deck"},
    {"Double click", "Cue list: play that deck and mix"},
    {"Shift + drag", "Cue list: move a song"},
    {"Delete", "Cue list: remove the song (not saved)"},
    {"Enter, double click", "Library: copy the song(s) into the cue list"},
    {"Shift + drag", "Library: drag the selection onto the cue list"},
    {"Delete", "Library: remove the song from the list (not saved)"},
};

// Each cell is HTML-escaped before it goes into the rich-text label, so a key name or action
// holding markup characters shows as written instead of being read as tags.
QString table() {
    QString html = "<table cellspacing='0' cellpadding='2'>";
    for (const KeyRow& row : kRows)
        html += QString("<tr><td style='color:#f0b35a; padding-right:14px;'><b>%1</b></td>"
                        "<td>%2</td></tr>")
                    .arg(QString(row.keys).toHtmlEscaped(), QString(row.action).toHtmlEscaped());
    return html + "</table>";
}

} // namespace

KeyOverview::KeyOverview(QWidget* parent) : QFrame(parent) {
    setObjectName("Panelkeys");
    setStyleSheet("#Panelkeys { background: #171a20; border: 1px solid #3a404b;"
                  " border-radius: 6px; } QLabel { color: #cfd4dc; }");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    auto* title = new QLabel("Keys", this);
    title->setStyleSheet("font-weight: bold; color: #3e9bd6;");
    layout->addWidget(title);
    auto* keys = new QLabel(table(), this);
    keys->setObjectName("lkeys");
    keys->setTextFormat(Qt::RichText);
    layout->addWidget(keys);
    auto* hint = new QLabel("Rest the mouse on a control to read what it does and its key.", this);
    hint->setWordWrap(true);
    hint->setStyleSheet("color: #8a929e;");
    layout->addWidget(hint);
    auto* buttons = new QHBoxLayout;
    auto* hints = ui::commandButton("hints...", "Show the hints", this);
    hints->setObjectName("bhints");
    auto* close = ui::commandButton("close", "Close the key overview", this);
    close->setObjectName("bclosekeys");
    // askHints is an empty std::function until the owner sets it, and calling an empty one throws,
    // hence the check.
    connect(hints, &QPushButton::clicked, this, [this] {
        if (askHints) askHints();
    });
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    buttons->addWidget(hints);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    // The panel starts hidden; only openAt shows it.
    hide();
}

void KeyOverview::openAt(int rightEdge) {
    // adjustSize comes first so that width() is the content's width when the left edge is worked
    // out from it.
    adjustSize();
    constexpr int kBelowTitle = 40;
    // The right edge is clamped to the parent's width and the left edge to 0. With rightEdge 900,
    // a parent 800 wide and a panel 300 wide, right is 800 and the panel sits at x = 500.
    const int right = parentWidget() ? std::min(rightEdge, parentWidget()->width()) : rightEdge;
    move(std::max(0, right - width()), kBelowTitle);
    show();
    raise();
}

// Plain text, so no escaping here; the first row reads "F1: Deck 1: play, pause, resume".
QStringList KeyOverview::rows() {
    QStringList texts;
    for (const KeyRow& row : kRows)
        texts << QString("%1: %2").arg(row.keys, row.action);
    return texts;
}

} // namespace corvala::app

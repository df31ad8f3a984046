/*
 * Builds the two decks' turntable panels and keeps them in step with the program's vinyl and pitch
 * state. Every control forwards to a turntable operation on a VinylDeck rebuilt from the program
 * at the moment of use, then calls refresh(), which rereads both decks into labels, visibility and
 * the pitch bar and repaints. State flows one way: controls change the program, refresh() shows
 * it.
 */
#include "vinyl/view/PlatterPanel.h"

#include "program/Program.h"
#include "tempo/Pitch.h"
#include "vinyl/PitchBar.h"
#include "vinyl/Platter.h"
#include "vinyl/Scratch.h"
#include "vinyl/view/PitchLamp.h"
#include "vinyl/view/PlatterView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QToolTip>
#include <QVBoxLayout>

namespace corvala::vinyl::view {

namespace {

QPushButton* button(const QString& name, int deckNumber, const QString& hint, QWidget* parent) {
    auto* b = new QPushButton(parent);
    // The object name carries the deck number, such as bscratch1, so each deck's buttons can be
    // told apart by name.
    b->setObjectName(name + QString::number(deckNumber));
    b->setToolTip(hint);
    // NoFocus keeps a click from taking keyboard focus away from whatever held it.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

PlatterPanel::PlatterPanel(program::Program& program, QWidget* parent)
    : QWidget(parent), program_(program) {
    setObjectName("platterPanel");
    setStyleSheet("QPushButton { background: #1d2127; color: #d5dae0; border: 1px solid #39404a;"
                  " border-radius: 4px; padding: 3px 2px; }"
                  "QPushButton:hover { border-color: #5a6472; }"
                  "QPushButton:disabled { color: #6d7580; }"
                  "QLabel { color: #8d96a1; }");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (int deck : {1, 2})
        row->addWidget(makeDeck(deck), 1);
    // Run once after both decks exist, since refreshDeck reads every control of both.
    refresh();
}

QWidget* PlatterPanel::makeDeck(int deckNumber) {
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    DeckControls& controls = decks_[deckIndex(deckNumber)];
    controls.view = new PlatterView(program_, deckNumber, box);
    row->addWidget(controls.view, 1);
    row->addWidget(makeControls(deckNumber, controls));
    return box;
}

QWidget* PlatterPanel::makeControls(int deckNumber, DeckControls& c) {
    auto* column = new QWidget(this);
    column->setFixedWidth(108);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // Each call builds a fresh VinylDeck, so the references inside it are never kept between
    // presses.
    const auto turntable = [this, deckNumber] {
        return program_.turntableOf(program_.deck(deckNumber));
    };
    c.scratch = button("bscratch", deckNumber, "Enable reverse play and scratch", column);
    connect(c.scratch, &QPushButton::clicked, this, [this, turntable] {
        enableScratch(turntable());
        refresh();
    });
    c.reverse = button("brever", deckNumber, "Switch reverse/forward play", column);
    connect(c.reverse, &QPushButton::clicked, this, [this, turntable] {
        toggleReverse(turntable());
        refresh();
    });
    c.start = button("bstartlp", deckNumber, "Start/stop like a vinyl player", column);
    connect(c.start, &QPushButton::clicked, this, [this, turntable] {
        platterStartStop(turntable());
        refresh();
    });
    auto* speedCaption = new QLabel("Speed of start", column);
    c.startSpeed = new QSlider(Qt::Horizontal, column);
    c.startSpeed->setObjectName(QString("speedstart%1").arg(deckNumber));
    // 1 to 20 with 10 as the start, matching the range and default of rampStepMs.
    c.startSpeed->setRange(1, 20);
    c.startSpeed->setValue(10);
    c.startSpeed->setToolTip("How long the record takes to come up to speed (left: quickest)");
    connect(c.startSpeed, &QSlider::valueChanged, this, [this, deckNumber](int ms) {
        // Writes the step straight into the deck's vinyl state; no refresh follows since nothing
        // the panel shows depends on it.
        program_.vinyl.decks[deckIndex(deckNumber)].rampStepMs = ms;
    });
    for (QWidget* w : {static_cast<QWidget*>(c.scratch), static_cast<QWidget*>(c.reverse),
                       static_cast<QWidget*>(c.start), static_cast<QWidget*>(speedCaption),
                       static_cast<QWidget*>(c.startSpeed)})
        layout->addWidget(w);
    layout->addLayout(makePitchRow(deckNumber, c, column), 1);
    return column;
}

QLayout* PlatterPanel::makePitchRow(int deckNumber, DeckControls& c, QWidget* column) {
    const auto turntable = [this, deckNumber] {
        return program_.turntableOf(program_.deck(deckNumber));
    };
    c.pitchBar = new QSlider(Qt::Vertical, column);
    c.pitchBar->setObjectName(QString("platterpitch%1").arg(deckNumber));
    c.pitchBar->setRange(0, tempo::kPlatterTravel);
    c.pitchBar->setInvertedAppearance(true); // the top is the fastest, as on the pitch slider
    c.pitchBar->setMinimumHeight(90);
    c.pitchBar->setToolTip("Pitch of the record: up is faster (the lamp sets it back)");
    // The filter sees the bar's presses before the slider does, which lets a right press be taken
    // away from it.
    c.pitchBar->installEventFilter(this);
    // In practice this fires for the user's moves only, since refreshDeck sets the value with
    // signals blocked.
    connect(c.pitchBar, &QSlider::valueChanged, this, [this, turntable, deckNumber](int value) {
        movePitchBar(turntable(), value);
        showPitchTip(deckNumber);
        refresh();
    });
    // The lamp asks pitchLampLit each time it paints, so the lamp update in refreshDeck is what
    // changes it.
    c.lamp = new PitchLamp(
        kLampReach[deckIndex(deckNumber)], [turntable] { return pitchLampLit(turntable()); },
        [this, turntable] {
            resetPitchBar(turntable());
            refresh();
        },
        column);
    c.lamp->setObjectName(QString("pitchlamp%1").arg(deckNumber));
    auto* row = new QHBoxLayout;
    row->addWidget(c.pitchBar);
    row->addWidget(c.lamp);
    return row;
}

bool PlatterPanel::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::MouseButtonPress;
    // Only presses and releases concern the filter; all other events go on to the watched object.
    if (!press && event->type() != QEvent::MouseButtonRelease) return false;
    for (int deckNumber : {1, 2}) {
        if (watched != decks_[deckIndex(deckNumber)].pitchBar) continue;
        const VinylDeck turntable = program_.turntableOf(program_.deck(deckNumber));
        const bool right = static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
        if (press && right) {
            resetPitchBar(turntable);
            refresh();
            // Returning true swallows the right press, so the slider neither jumps nor starts a
            // drag.
            return true;
        }
        // Any other press and every release are seen by the turntable and still passed on to the
        // slider.
        if (press)
            pressPitchBar(turntable);
        else
            releasePitchBar(turntable);
    }
    return false;
}

// The pitch tip shows beside the bar while it is off the native rate.
void PlatterPanel::showPitchTip(int deckNumber) {
    const tempo::DeckPitch& pitch = program_.tempoState.pitchOf(program_.deck(deckNumber));
    QSlider* bar = decks_[deckIndex(deckNumber)].pitchBar;
    // The bar at kPlatterCentre hides the tip; off it, the tip shows at the bar's top right corner
    // with the pitch's own text.
    if (pitch.platterPitch == tempo::kPlatterCentre)
        QToolTip::hideText();
    else
        QToolTip::showText(bar->mapToGlobal(QPoint(bar->width(), 0)),
                           QString::fromStdString(pitch.pitchTip), bar);
}

void PlatterPanel::refreshDeck(int deckNumber) {
    const DeckVinyl& v = program_.vinyl.decks[deckIndex(deckNumber)];
    const tempo::DeckPitch& pitch = program_.tempoState.pitchOf(program_.deck(deckNumber));
    DeckControls& c = decks_[deckIndex(deckNumber)];
    c.scratch->setText(QString::fromStdString(v.scratchLabel));
    // Disabled while the reversed copy is being written, so the button cannot be pressed again
    // until the copy is done.
    c.scratch->setEnabled(!v.scratchBuilding);
    c.reverse->setText(QString::fromStdString(v.reverseLabel));
    c.reverse->setVisible(v.controlsShown);
    c.start->setText(QString::fromStdString(v.startCaption));
    // A bar under the hand keeps its place; otherwise it follows the pitch, with signals blocked
    // so setting it does not call movePitchBar back.
    if (!c.pitchBar->isSliderDown()) {
        const QSignalBlocker quiet(c.pitchBar);
        c.pitchBar->setValue(pitch.platterPitch);
    }
    c.lamp->update();
    c.view->update();
}

void PlatterPanel::refresh() {
    for (int deck : {1, 2})
        refreshDeck(deck);
}

} // namespace corvala::vinyl::view

#include "vinyl/view/PlatterPanel.h"

#include "program/Program.h"
#include "tempo/Pitch.h"
#include "vinyl/Platter.h"
#include "vinyl/Scratch.h"
#include "vinyl/view/PlatterView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace corvala::vinyl::view {

namespace {

QPushButton* button(const QString& name, int deckNumber, const QString& hint, QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setObjectName(name + QString::number(deckNumber));
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QString lampStyle(bool lit) {
    return lit ? "background: #3ddc84; border-radius: 4px;"
               : "background: #2a2f2a; border-radius: 4px;";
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
    c.startSpeed->setRange(1, 20);
    c.startSpeed->setValue(10);
    connect(c.startSpeed, &QSlider::valueChanged, this, [this, deckNumber](int ms) {
        program_.vinyl.decks[deckIndex(deckNumber)].rampStepMs = ms;
    });
    auto* pitchRow = new QHBoxLayout;
    c.pitchBar = new QSlider(Qt::Vertical, column);
    c.pitchBar->setObjectName(QString("platterpitch%1").arg(deckNumber));
    c.pitchBar->setRange(0, tempo::kPlatterTravel);
    c.pitchBar->setInvertedAppearance(true); // the top is the fastest, as on the pitch slider
    c.pitchBar->setMinimumHeight(90);
    connect(c.pitchBar, &QSlider::sliderMoved, this,
            [this, deckNumber](int value) { movePitchBar(deckNumber, value); });
    c.lamp = new QLabel(column);
    c.lamp->setObjectName(QString("pitchlamp%1").arg(deckNumber));
    c.lamp->setFixedSize(8, 8);
    pitchRow->addWidget(c.pitchBar);
    pitchRow->addWidget(c.lamp, 0, Qt::AlignVCenter);
    for (QWidget* w : {static_cast<QWidget*>(c.scratch), static_cast<QWidget*>(c.reverse),
                       static_cast<QWidget*>(c.start), static_cast<QWidget*>(speedCaption),
                       static_cast<QWidget*>(c.startSpeed)})
        layout->addWidget(w);
    layout->addLayout(pitchRow, 1);
    return column;
}

// The bar is the pitch slider at another scale: moving it moves the slider, which sets the
// frequency and brings the bar to the value it stands for.
void PlatterPanel::movePitchBar(int deckNumber, int value) {
    deck::DeckState& deck = program_.deck(deckNumber);
    if (!deck::fileExists(deck.filePath)) return;
    tempo::DeckPitch& pitch = program_.tempoState.pitchOf(deck);
    const int pitchPos =
        static_cast<int>(std::lround(double(value) * tempo::kPitchTravel / tempo::kPlatterTravel));
    tempo::movePitch(program_, pitch, deck, pitchPos);
    pitch.platterPitch = value;
    refreshDeck(deckNumber);
}

void PlatterPanel::refreshDeck(int deckNumber) {
    const DeckVinyl& v = program_.vinyl.decks[deckIndex(deckNumber)];
    const tempo::DeckPitch& pitch = program_.tempoState.pitchOf(program_.deck(deckNumber));
    DeckControls& c = decks_[deckIndex(deckNumber)];
    c.scratch->setText(QString::fromStdString(v.scratchLabel));
    c.scratch->setEnabled(!v.scratchBuilding);
    c.reverse->setText(QString::fromStdString(v.reverseLabel));
    c.reverse->setVisible(v.controlsShown);
    c.start->setText(QString::fromStdString(v.startCaption));
    if (!c.pitchBar->isSliderDown()) {
        const QSignalBlocker quiet(c.pitchBar);
        c.pitchBar->setValue(pitch.platterPitch);
    }
    c.lamp->setStyleSheet(lampStyle(pitch.platterPitch == tempo::kPlatterCentre));
    c.view->update();
}

void PlatterPanel::refresh() {
    for (int deck : {1, 2})
        refreshDeck(deck);
}

} // namespace corvala::vinyl::view

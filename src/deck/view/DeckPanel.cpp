/*
 * Builds one deck's panel from its DeckState and keeps it in step. The constructor stacks the
 * header, the time displays, the position bar, the transport row and the cue row. Each comes from
 * its own make function, which also stores the widget pointers that refresh() and setCompact() use
 * later. User actions call the deck's operations with context_ and deck_ directly, and most of
 * them then refresh the panel at once. Costly changes, namely the title colour, the cover picture
 * and the FX style, are redone only when their value actually changes.
 */
#include "deck/view/DeckPanel.h"

#include "deck/DeckButtons.h"
#include "deck/DeckOperations.h"
#include "deck/DeckStreams.h"
#include "deck/DeckTicker.h"
#include "fx/FxState.h"
#include "points/view/TimeFieldsGroup.h"
#include "program/Program.h"
#include "ui/ClickLabel.h"
#include "ui/DigitDisplay.h"
#include "ui/ElidedLabel.h"
#include "ui/PositionBar.h"
#include "ui/TransportButton.h"
#include "wave/view/LevelMeterView.h"
#include "wave/view/SpectrumView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace corvala::deck {

namespace {
using Glyph = ui::TransportButton::Glyph;

// Square transport keys, small enough that seven of them and the big play key fit the narrowest
// deck, still an easy target for the mouse.
constexpr QSize kButtonSize(30, 30), kCompactButtonSize(24, 24);
constexpr QSize kBigPlaySize(58, 46), kCompactBigPlaySize(46, 38);
constexpr QSize kTotalSize(120, 30), kCompactTotalSize(96, 26);
constexpr QSize kCurrentMinimum(150, 46), kCompactCurrentMinimum(120, 38);
constexpr int kFactsMinWidth = 100; // "Artist: " and a short name
// The cover beside the title, as high as the title's line.
constexpr int kCoverShown = 28;
// Wider, the play time's digits would only spread apart.
constexpr int kTimeMaxWidth = 300;

// Deck 2 takes the second accent; any other deck number takes the first.
const QColor kDeckAccents[2] = {QColor(0x3c, 0xd6, 0xa8), QColor(0x4a, 0xa8, 0xf0)};

QString text(const std::string& value) {
    return QString::fromStdString(value);
}
} // namespace

// deck_ is a reference into the program's deck, so the program must outlive this panel.
DeckPanel::DeckPanel(program::Program& context, int deckNumber, QWidget* parent)
    : QFrame(parent), context_(context), deck_(context.deck(deckNumber)),
      accent_(kDeckAccents[deckNumber == 2 ? 1 : 0]) {
    // The name is unique per deck, and the style sheet's #name selector then styles this frame
    // only, not its child widgets.
    setObjectName(QString("Panelplay%1").arg(deckNumber));
    setStyleSheet(QString("#%1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                          " stop:0 #1d2027, stop:1 #15171c); border: 1px solid #2a2e36;"
                          " border-radius: 8px; }")
                      .arg(objectName()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(6);
    // The make functions fill the member pointers that refresh() reads, so all five must run
    // before the refresh below.
    layout->addWidget(makeHeader());
    layout->addWidget(makeDisplays());
    layout->addWidget(makePositionBar());
    layout->addWidget(makeTransport());
    layout->addWidget(makeCueEdits());
    // Fills every control from the deck's state right away instead of leaving them blank until the
    // first refresh from outside.
    refresh();
}

// The cue edits still lose their focus while the window's children are torn down, after this
// panel's members are gone: their group must not call back into it then.
DeckPanel::~DeckPanel() {
    // Drops every connection from the group to this panel, so a late pointChanged can no longer
    // reach refresh().
    cueEdits_->disconnect(this);
}

QLabel* DeckPanel::makeLabel(const QString& name, const QString& style) {
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setStyleSheet(style);
    return label;
}

// The title row runs the panel's width. Below it the facts and the meters share the width: the
// facts, cut short with "…", take what the meters leave.
QWidget* DeckPanel::makeHeader() {
    const int n = deck_.id.number;
    auto* header = new QWidget(this);
    auto* grid = new QGridLayout(header);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(1);
    // The badge carries the deck's accent as background, matching the time display and the
    // transport keys.
    auto* badge = makeLabel(QString("ldeck%1").arg(n),
                            QString("color: #0d0f12; background: %1; border-radius: 4px;"
                                    " font-weight: bold; padding: 1px 7px;")
                                .arg(accent_.name()));
    badge->setText(QString::number(n));
    grid->addWidget(badge, 0, 0);
    // The title row spans columns 1 and 2 of row 0, right of the badge.
    grid->addLayout(makeTitleRow(), 0, 1, 1, 2);
    const char* names[] = {"lartist", "lalbum", "lgenre", "lyear", "lcomment"};
    // Artist and album stand beside the meters, one per row; genre and year share the row below
    // them and the comment runs the panel's width. The facts keep room for a short artist, so in
    // a narrow deck the spectrum grows thinner instead.
    const std::array<QRect, 5> cells{QRect(0, 1, 2, 1), QRect(0, 2, 2, 1), QRect(0, 3, 2, 1),
                                     QRect(2, 3, 1, 1), QRect(0, 4, 3, 1)};
    // QRect holds the column in x and the row in y: QRect(0, 3, 2, 1) puts genre in row 3 across
    // columns 0-1, and QRect(2, 3, 1, 1) puts year in column 2 of that row.
    for (int i = 0; i < 5; ++i) {
        facts_[i] = new ui::ElidedLabel(this);
        facts_[i]->setObjectName(QString("%1%2").arg(names[i]).arg(n));
        facts_[i]->setStyleSheet("color: #9aa1ad;");
        const QRect& cell = cells[static_cast<std::size_t>(i)];
        // Only the facts starting at column 0 get the least width; the year sits in column 2 under
        // the meters and may shrink to nothing.
        if (cell.x() == 0) facts_[i]->setMinimumWidth(kFactsMinWidth);
        grid->addWidget(facts_[i], cell.y(), cell.x(), cell.height(), cell.width());
    }
    // The meters fill column 2 over rows 1 and 2, beside artist and album; the stretch on column 1
    // gives spare width to the facts, not the meters.
    grid->addWidget(makeMeters(), 1, 2, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
    grid->setColumnStretch(1, 1);
    return header;
}

QLayout* DeckPanel::makeTitleRow() {
    const int n = deck_.id.number;
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* title = new ui::ElidedLabel(this); // opens the track's facts
    title->setObjectName(QString("lname%1").arg(n));
    title->setToolTip("The song's facts");
    title->setCursor(Qt::PointingHandCursor);
    // The facts are shown only while the deck's file still exists; otherwise the click does
    // nothing.
    title->onClick = [this] {
        if (fileExists(deck_.filePath)) context_.inform(trackInfoText(deck_));
    };
    title_ = title;
    bpm_ = makeLabel(QString("lbpm%1").arg(n), "color: #f0b35a; font-weight: bold;");
    key_ = makeLabel(QString("lkey%1").arg(n), "color: #f0b35a;");
    key_->setToolTip("The song's key, as its tag gives it");
    // The cover label starts hidden; showCover() shows it only once there is a picture.
    cover_ = makeLabel(QString("lcover%1").arg(n), "border-radius: 3px;");
    cover_->setFixedSize(kCoverShown, kCoverShown);
    // The label stretches its pixmap to 28x28, so the 80-pixel picture needs no scaling here.
    cover_->setScaledContents(true);
    cover_->hide();
    row->addWidget(cover_);
    row->addWidget(title_, 1);
    row->addWidget(makeFxLabel());
    row->addWidget(bpm_);
    row->addWidget(key_);
    return row;
}

// The picture was made small when it was read: showing it costs nothing, and it is set again
// only when the track's cover changes, not on every tick.
void DeckPanel::showCover() {
    // A null QImage has cache key 0, the start value of shownCover_, so a deck without a cover
    // returns here while the label is still hidden from makeTitleRow().
    if (deck_.cover.cacheKey() == shownCover_) return;
    shownCover_ = deck_.cover.cacheKey();
    if (deck_.cover.isNull()) {
        cover_->clear();
        cover_->hide();
        return;
    }
    // Scaled to the label by the label itself, from the picture's own aspect kept in a square.
    const QImage& image = deck_.cover;
    // An 80x53 picture becomes an 80x80 square with the picture drawn at y = 13, so stretching the
    // square into the square label keeps its aspect.
    const int side = std::max(image.width(), image.height());
    QPixmap square(side, side);
    // Transparent fill keeps the bands above and below a wide picture see-through.
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.drawImage((side - image.width()) / 2, (side - image.height()) / 2, image);
    // The painter is ended before the pixmap is handed to the label, so nothing still paints on
    // it.
    painter.end();
    cover_->setPixmap(square);
    cover_->show();
}

QLabel* DeckPanel::makeFxLabel() {
    auto* fx = new ui::ClickLabel("FX", this);
    fx->setObjectName(QString("lfx%1").arg(deck_.id.number));
    fx->setToolTip("Effects and equalizer");
    fx->setCursor(Qt::PointingHandCursor);
    // The panel only signals; whoever connects to fxRequested opens or closes the effect panel.
    fx->onClick = [this] { emit fxRequested(); };
    fx_ = fx;
    // Styles the label before the first refresh; fxLit_ starts false, so refresh() restyles only
    // if an effect is already on.
    showFxIndicator(false);
    return fx;
}

// Lit while any effect or the equaliser is on, plain green otherwise.
void DeckPanel::showFxIndicator(bool lit) {
    // The remembered state lets refresh() restyle only when it flips.
    fxLit_ = lit;
    fx_->setStyleSheet(QString("color: #0d0f12; background: %1; border-radius: 3px;"
                               " font-weight: bold; padding: 0px 5px;")
                           .arg(lit ? "#f0d04a" : "#3fae6a"));
}

QWidget* DeckPanel::makeMeters() {
    auto* box = new QWidget(this);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // Meter and spectrum read the deck by its number through the program, not through deck_.
    meter_ = new wave::view::LevelMeterView(context_, deck_.id.number, box);
    spectrum_ = new wave::view::SpectrumView(context_, deck_.id.number, box);
    layout->addWidget(meter_);
    layout->addWidget(spectrum_);
    return box;
}

QWidget* DeckPanel::makeDisplays() {
    const int n = deck_.id.number;
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    current_ = new ui::DigitDisplay(row);
    current_->setObjectName(QString("litmin%1").arg(n));
    current_->setColour(accent_);
    current_->setMinimumSize(kCurrentMinimum);
    current_->setCursor(Qt::PointingHandCursor);
    // toggleRemaining() changes the deck only; the display follows deck_.showRemaining at the next
    // refresh(), which this connection does not call.
    connect(current_, &ui::DigitDisplay::clicked, this,
            [this] { toggleRemaining(context_, deck_); });
    total_ = new ui::DigitDisplay(row);
    total_->setObjectName(QString("littotal%1").arg(n));
    total_->setColour(QColor(0x8a, 0x92, 0x9e));
    total_->setFixedSize(kTotalSize);
    // Under the total time and no wider: a narrow deck cuts it rather than grows.
    auto* frequency = new ui::ElidedLabel(this);
    frequency->setObjectName(QString("lfreq%1").arg(n));
    frequency->setStyleSheet("color: #7d8590;");
    frequency_ = frequency;
    auto* side = new QVBoxLayout;
    side->setSpacing(2);
    side->addWidget(total_);
    side->addWidget(frequency_);
    // In a wide deck the total time keeps to the right edge.
    current_->setMaximumWidth(kTimeMaxWidth);
    // The current time takes two parts of the spare width and the stretch one part; capped at
    // kTimeMaxWidth, the rest goes to the stretch and pushes the total to the right edge.
    layout->addWidget(current_, 2);
    layout->addStretch(1);
    layout->addLayout(side);
    return row;
}

QWidget* DeckPanel::makePositionBar() {
    bar_ = new ui::PositionBar(this);
    bar_->setObjectName(QString("Panelpos%1").arg(deck_.id.number));
    bar_->setAccent(accent_);
    bar_->setMinimumHeight(30);
    // Press, drag and release of the play marker go straight to the deck operations; the drags
    // carry the bar's fraction f.
    connect(bar_, &ui::PositionBar::positionPressed, this,
            [this] { pressPositionMarker(context_, deck_); });
    connect(bar_, &ui::PositionBar::positionDragged, this,
            [this](float f) { dragPositionMarker(context_, deck_, f); });
    connect(bar_, &ui::PositionBar::positionReleased, this,
            [this](float f) { releasePositionMarker(context_, deck_, f); });
    connect(bar_, &ui::PositionBar::mixPressed, this, [this] { pressMixMarker(context_, deck_); });
    connect(bar_, &ui::PositionBar::mixDragged, this,
            [this](float f) { dragMixOut(context_, deck_, f); });
    // The release applies its fraction once more before releaseMixOut(), so the last position
    // counts even if no drag signal came before it.
    connect(bar_, &ui::PositionBar::mixReleased, this, [this](float f) {
        dragMixOut(context_, deck_, f);
        releaseMixOut(context_, deck_);
    });
    return bar_;
}

// Makes a transport key with the accent and the normal size and records it in smallButtons_ for
// setCompact(); after the action, which takes the program and the deck, the panel refreshes so the
// indicators follow at once.
template <typename Action>
ui::TransportButton* DeckPanel::button(int glyph, const QString& name, Action action) {
    auto* made = new ui::TransportButton(static_cast<Glyph>(glyph), this);
    made->setObjectName(QString("%1%2").arg(name).arg(deck_.id.number));
    made->setAccent(accent_);
    made->setFixedSize(kButtonSize);
    smallButtons_.push_back(made);
    // pressed, not clicked, so the action runs as the mouse goes down; rewind and fast forward
    // need this to act while held.
    connect(made, &ui::TransportButton::pressed, this, [this, action] {
        action(context_, deck_);
        refresh();
    });
    return made;
}

QWidget* DeckPanel::makeTransport() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* rewind = button(int(Glyph::Rewind), "irew", rewindPress);
    // Rewind and fast forward also act on release to end the hold; the release does not refresh
    // the panel.
    connect(rewind, &QAbstractButton::released, this, [this] { rewindRelease(context_, deck_); });
    auto* fast = button(int(Glyph::FastForward), "iffplay", fastPlayPress);
    connect(fast, &QAbstractButton::released, this, [this] { fastPlayRelease(context_, deck_); });
    layout->addWidget(rewind);
    layout->addWidget(button(int(Glyph::Play), "iplayt", pressSmallPlay));
    layout->addWidget(button(int(Glyph::Pause), "ipauset", pressSmallPause));
    layout->addWidget(button(int(Glyph::Stop), "istopt", pressStop));
    layout->addWidget(fast);
    layout->addWidget(button(int(Glyph::PlayPause), "iplayc1", pressPlayPauseToggle));
    layout->addStretch(1);
    auto* big = button(int(Glyph::Play), "iplayc", pressBigPlay);
    // The big key is made like the others but taken out of smallButtons_, since setCompact() gives
    // it its own size; the pause indicator stays in the list and shrinks with the row.
    std::erase(smallButtons_, big);
    big->setFixedSize(kBigPlaySize);
    playIndicator_ = big;
    pauseIndicator_ = button(int(Glyph::Pause), "ipausec", pressPauseIndicator);
    layout->addWidget(big);
    layout->addWidget(pauseIndicator_);
    transportRow_ = layout;
    // Each names its key where it has one: nothing else on screen tells of F1 and F2.
    const QString key = QString("F%1").arg(deck_.id.number);
    // The itemAt() indices follow the order of addWidget() above (0 rewind, 1 play, 2 pause, 3
    // stop, 4 fast, 5 play or pause); adding a widget earlier in the row shifts them.
    const std::pair<QWidget*, QString> tips[] = {
        {rewind, "Rewind while held"},
        {layout->itemAt(1)->widget(), "Play"},
        {layout->itemAt(2)->widget(), "Pause"},
        {layout->itemAt(3)->widget(), "Stop"},
        {fast, "Fast forward while held"},
        {layout->itemAt(5)->widget(), "Play or pause (" + key + ")"},
        {big, "Play, pause or resume (" + key + ")"},
        {pauseIndicator_, "Pause or resume (" + key + ")"},
    };
    for (const auto& [control, tip] : tips)
        control->setToolTip(tip);
    return row;
}

QWidget* DeckPanel::makeCueEdits() {
    const int n = deck_.id.number;
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* cue = makeLabel(QString("lcue%1").arg(n), "color: #7d8590;");
    cue->setText("cue");
    layout->addWidget(cue);
    // The group edits the deck's play point in three fields for minutes, seconds and milliseconds,
    // named after the deck.
    cueEdits_ = new points::view::TimeFieldsGroup(
        context_, deck_, points::Point::Play,
        {QString("ecuemin%1").arg(n), QString("ecuesec%1").arg(n), QString("ecuems%1").arg(n)},
        row);
    // A point changed in the fields is shown across the panel at once.
    connect(cueEdits_, &points::view::TimeFieldsGroup::pointChanged, this, &DeckPanel::refresh);
    layout->addWidget(cueEdits_);
    auto* go = new QPushButton("go", row);
    goButton_ = go;
    cueRow_ = layout;
    go->setObjectName(QString("bicurpos%1up").arg(n));
    go->setFixedWidth(40);
    go->setToolTip("Go to the time typed in the cue fields");
    // takeEdits() runs before seekToTypedTime(), so what the group takes from its fields is in
    // place when the seek starts.
    const auto seek = [this] {
        cueEdits_->takeEdits();
        seekToTypedTime(context_, deck_);
        refresh();
    };
    connect(go, &QPushButton::clicked, this, seek);
    // Return in any of the three fields does the same as the go button.
    for (int i = 0; i < 3; ++i)
        connect(cueEdits_->edit(i), &QLineEdit::returnPressed, this, seek);
    layout->addWidget(go);
    layout->addStretch(1);
    // A label, filled from deck_.mixLabel by refresh(); the row's stretch pushes it to the right
    // end.
    mixEdits_ = makeLabel(QString("lmix%1").arg(n), "color: #f0a04a;");
    layout->addWidget(mixEdits_);
    return row;
}

void DeckPanel::setCompact(bool compact) {
    // Returns at once when the size is unchanged, so repeated calls from the window cost nothing.
    if (compact == compact_) return;
    compact_ = compact;
    for (ui::TransportButton* made : smallButtons_)
        made->setFixedSize(compact ? kCompactButtonSize : kButtonSize);
    playIndicator_->setFixedSize(compact ? kCompactBigPlaySize : kBigPlaySize);
    transportRow_->setSpacing(compact ? 2 : 4);
    goButton_->setFixedWidth(compact ? 28 : 40);
    cueRow_->setSpacing(compact ? 2 : 6);
    current_->setMinimumSize(compact ? kCompactCurrentMinimum : kCurrentMinimum);
    total_->setFixedSize(compact ? kCompactTotalSize : kTotalSize);
    // The window measures the row at once: the panel's new least width must be known now.
    layout()->activate();
    // Tells the parent layout that the panel's size hints changed, so the window lays it out
    // again.
    updateGeometry();
}

void DeckPanel::refresh() {
    // Paused wins over playing: a deck flagged both gets the paused red and counts as not playing.
    const bool playing = deck_.titlePlayingColour && !deck_.titlePausedColour;
    const QString titleColour = deck_.titlePausedColour ? "#e05252"
                                : playing               ? "#ffffff"
                                                        : "#c9ced6";
    if (titleColour != shownTitleColour_) { // restyling is costly; the tick refreshes often
        shownTitleColour_ = titleColour;
        title_->setStyleSheet(
            QString("color: %1; font-size: 17px; font-weight: bold;").arg(titleColour));
    }
    // An empty title shows "Deck 1" or "Deck 2", so the row never goes blank.
    title_->setText(deck_.title.empty() ? QString("Deck %1").arg(deck_.id.number)
                                        : text(deck_.title));
    bpm_->setText(text(deck_.bpmText) + " BPM");
    key_->setText(text(deck_.key));
    // An empty key hides its label so the BPM keeps to the right end.
    key_->setVisible(!deck_.key.empty());
    showCover();
    // Asks the deck's effect state on every refresh; showFxIndicator() restyles only when the
    // answer changes.
    const bool fxLit = fx::anyEffectOn(context_.effects.deck(deck_.id.number));
    if (fxLit != fxLit_) showFxIndicator(fxLit);
    const std::string prefixes[] = {"Artist: ", "Album: ", "Genre: ", "Year: ", "Comment: "};
    const std::string values[] = {deck_.artist, deck_.album, deck_.genre, deck_.year,
                                  deck_.comment};
    for (int i = 0; i < 5; ++i)
        facts_[i]->setText(text(prefixes[i] + values[i]));
    // Without a frequency the line stays empty; with freqText "44.1 kHz" and channelsText "2" it
    // reads "44.1 kHz  ·  2 ch".
    frequency_->setText(deck_.freqText.empty()
                            ? QString()
                            : text(deck_.freqText) + "  ·  " + text(deck_.channelsText) + " ch");
    // digitShown holds the current time's digits at index 0 and the total's at index 1.
    current_->setDigits(deck_.digitShown[0]);
    current_->setRemaining(deck_.showRemaining);
    total_->setDigits(deck_.digitShown[1]);
    // While the marker is being dragged the bar keeps the drag's own position; setting the deck's
    // fraction would pull it back.
    if (!deck_.seekDragging) {
        bar_->setPosition(deck_.positionFraction);
        bar_->setMixOut(deck_.mixOutFraction);
    }
    bar_->setMixLabel(text(deck_.mixLabel));
    // The mix-out marker shows only for a track whose length is known.
    bar_->setMixOutVisible(deck_.lengthMs > 0);
    playIndicator_->setLit(deck_.playIndicator());
    pauseIndicator_->setLit(deck_.pauseIndicator());
    // The child views refresh here too, so one call brings the whole panel up to date.
    cueEdits_->refresh();
    meter_->refresh();
    spectrum_->refresh();
    mixEdits_->setText(deck_.mixLabel.empty() ? QString() : text(deck_.mixLabel));
}

} // namespace corvala::deck

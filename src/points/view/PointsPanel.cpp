/*
 * Builds one deck's points panel from Qt widgets: the three time-edit groups, the loop buttons
 * with their readout, and a row with the P, M and L click-target labels and the preset save and
 * load buttons. Each control that changes the deck ends in changed(), which refreshes the panel
 * from the deck state and emits pointsChanged. refresh reads the deck each time, keeping only the
 * shown file and click target to compare, so it knows when to hide the preset boxes and when to
 * recolour the labels. The constructor builds the rows and boxes before its first refresh, which
 * uses all of them.
 */
#include "points/view/PointsPanel.h"

#include "points/LoopControls.h"
#include "points/WaveformClick.h"
#include "points/view/PresetLoadBox.h"
#include "points/view/PresetSaveBox.h"
#include "points/view/TimeFieldsGroup.h"
#include "program/LoopSwitch.h"
#include "program/Program.h"
#include "ui/ClickLabel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvala::points::view {

namespace {

using deck::ClickTarget;

// One click-target label's text, the object-name stem that gets the deck number, and its lit
// colour. kTargets is indexed by ClickTarget value, so its order must match that enum.
struct TargetLook {
    const char* text;
    const char* name;
    QColor lit;
};
// "P" plays from the click, "M" moves the mix-out, "L" sets the loop: each lit in its own colour.
const TargetLook kTargets[] = {{"P", "lclickplay", QColor(0x3c, 0xd6, 0x5a)},
                               {"M", "lclickmix", QColor(0xe0, 0x52, 0x52)},
                               {"L", "lclickloop", QColor(0xf0, 0xd0, 0x4a)}};
const QColor kUnlit(0x6b, 0x6b, 0x6b);

const char* kButtonStyle = "QPushButton { background: #23272f; color: #d8dce3;"
                           " border: 1px solid #2a2e36; border-radius: 3px; padding: 0px 4px;"
                           " font-size: 11px; }"
                           "QPushButton:hover { border-color: #3e9bd6; }"
                           "QPushButton:checked { background: #f0d04a; color: #0d0f12; }";

struct GroupLook {
    Point point;
    const char* caption;
    std::array<const char*, 3> names;
};
// groups_ is filled from this array index by index, and each entry fixes a group's point, caption
// and edit name stems.
const GroupLook kGroups[] = {
    {Point::Mix, "mix out", {"emixmin", "emixsec", "emixms"}},
    {Point::LoopBegin, "loop begin", {"eloopinmin", "eloopinsec", "eloopinms"}},
    {Point::LoopEnd, "loop end", {"eloopoutmin", "eloopoutsec", "eloopoutms"}},
};

} // namespace

PointsPanel::PointsPanel(program::Program& program, int deckNumber, QWidget* parent)
    : QFrame(parent), program_(program), deck_(program.deck(deckNumber)),
      shownFile_(deck_.filePath) {
    // The object name carries the deck number, so the #name selector below styles only this frame
    // and not its children.
    setObjectName(QString("Panelpoints%1").arg(deckNumber));
    setStyleSheet(QString("#%1 { background: #15171c; border: 1px solid #2a2e36;"
                          " border-radius: 6px; }")
                      .arg(objectName()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(4);
    layout->addWidget(makeGroups());
    layout->addWidget(makeLoopRow());
    layout->addWidget(makePresetRow());
    saveBox_ = new PresetSaveBox(program_, deck_, this);
    loadBox_ = new PresetLoadBox(program_, deck_, this);
    // A loaded preset goes through changed(), so the panel refreshes and others hear
    // pointsChanged.
    connect(loadBox_, &PresetLoadBox::presetApplied, this, &PointsPanel::changed);
    // This sets shownTarget_ and the colours first; refresh then recolours only when the deck's
    // target differs.
    showTarget(deck_.clickTarget);
    refresh();
}

// The edits still lose their focus while the window's children are torn down, after this
// panel's members are gone: their groups must not call back into it then.
PointsPanel::~PointsPanel() {
    // disconnect(this) cuts every connection from the group to this panel, so a late pointChanged
    // reaches nothing.
    for (TimeFieldsGroup* group : groups_)
        group->disconnect(this);
}

QWidget* PointsPanel::makeGroups() {
    const int n = deck_.id.number;
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(1);
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        const GroupLook& look = kGroups[i];
        auto* caption = new QLabel(look.caption, box);
        caption->setStyleSheet("color: #9aa1ad; font-size: 10px;");
        std::array<QString, 3> names;
        for (std::size_t k = 0; k < 3; ++k)
            names[k] = QString("%1%2").arg(look.names[k]).arg(n);
        groups_[i] = new TimeFieldsGroup(program_, deck_, look.point, names, box);
        connect(groups_[i], &TimeFieldsGroup::pointChanged, this, &PointsPanel::changed);
        grid->addWidget(caption, 0, static_cast<int>(i));
        grid->addWidget(groups_[i], 1, static_cast<int>(i));
    }
    // Column 3 holds no group and takes the spare width, so the groups stay packed to the left.
    grid->setColumnStretch(3, 1);
    return box;
}

QPushButton* PointsPanel::makeButton(const QString& text, const QString& name, const char* hint) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString("%1%2").arg(name).arg(deck_.id.number));
    button->setToolTip(hint);
    button->setStyleSheet(kButtonStyle);
    button->setFixedHeight(20);
    return button;
}

// The action runs before changed(), so the refresh shows the deck as the action left it.
template <typename Action> void PointsPanel::onClick(QPushButton* button, Action action) {
    connect(button, &QPushButton::clicked, this, [this, action] {
        action();
        changed();
    });
}

QWidget* PointsPanel::makeLoopRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* begin = makeButton("[ in", "bloopin", "Catch begining of loop");
    auto* end = makeButton("out ]", "bloopout", "Catch end position loop");
    auto* go = makeButton("go", "bgoloop", "Go to catched position");
    loop_ = makeButton("loop", "bloop", "Enable loop");
    // The check mark comes from deck_.loopOn in refresh after each click, not from the button's
    // own toggle.
    loop_->setCheckable(true);
    onClick(begin, [this] { catchLoopBegin(program_, deck_); });
    onClick(end, [this] { catchLoopEnd(program_, deck_); });
    onClick(go, [this] { goToLoopBegin(program_, deck_); });
    onClick(loop_, [this] { program::toggleDeckLoop(program_, deck_); });
    readout_ = new QLabel(row);
    readout_->setObjectName(QString("lloop%1").arg(deck_.id.number));
    readout_->setStyleSheet("color: #f0d04a; font-size: 11px;");
    for (QWidget* widget : {static_cast<QWidget*>(begin), static_cast<QWidget*>(end),
                            static_cast<QWidget*>(go), static_cast<QWidget*>(loop_)})
        layout->addWidget(widget);
    layout->addSpacing(4);
    layout->addWidget(readout_, 1);
    return row;
}

// `target` indexes kTargets and tips and is cast to ClickTarget, so it must be 0, 1 or 2 in that
// enum's order.
QLabel* PointsPanel::makeTarget(int target) {
    auto* label = new ui::ClickLabel(kTargets[target].text, this);
    label->setObjectName(QString("%1%2").arg(kTargets[target].name).arg(deck_.id.number));
    const char* const tips[] = {"A click on the waveform sets the cue point",
                                "A click on the waveform sets the mix point",
                                "A click on the waveform sets the loop"};
    label->setToolTip(tips[target]);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(18, 20);
    label->setCursor(Qt::PointingHandCursor);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->onClick = [this, target] {
        chooseClickTarget(deck_, static_cast<ClickTarget>(target));
        changed();
    };
    return label;
}

QWidget* PointsPanel::makePresetRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (int i = 0; i < 3; ++i) {
        targets_[static_cast<std::size_t>(i)] = makeTarget(i);
        layout->addWidget(targets_[static_cast<std::size_t>(i)]);
    }
    layout->addStretch(1);
    auto* caption = new QLabel("positions", row);
    caption->setStyleSheet("color: #9aa1ad; font-size: 10px;");
    save_ = makeButton("save", "bsavepos", "Save the points under a name");
    load_ = makeButton("load", "bloadpos", "Load the points saved for this track");
    connect(save_, &QPushButton::clicked, this, [this] {
        // Only one box shows at a time: the other is hidden before this one is placed and opened.
        loadBox_->hide();
        placeOverDeck(*saveBox_);
        saveBox_->open();
    });
    connect(load_, &QPushButton::clicked, this, [this] {
        saveBox_->hide();
        placeOverDeck(*loadBox_);
        loadBox_->open();
    });
    layout->addWidget(caption);
    layout->addWidget(save_);
    layout->addWidget(load_);
    return row;
}

// Sizes the box to its contents, then puts its top-right corner at this panel's top-right corner
// in global coordinates; a 250-wide box over a 400-wide panel starts 150 in.
void PointsPanel::placeOverDeck(QWidget& box) {
    box.adjustSize();
    box.move(mapToGlobal(QPoint(width() - box.width(), 0)));
}

void PointsPanel::changed() {
    refresh();
    emit pointsChanged();
}

void PointsPanel::showTarget(ClickTarget chosen) {
    shownTarget_ = chosen;
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        QPalette palette = targets_[i]->palette();
        // Only the chosen label gets its colour; the other two take kUnlit.
        palette.setColor(QPalette::WindowText,
                         static_cast<ClickTarget>(i) == chosen ? kTargets[i].lit : kUnlit);
        targets_[i]->setPalette(palette);
    }
}

void PointsPanel::refresh() {
    if (deck_.filePath != shownFile_) { // a new track: the boxes showed the old one's presets
        shownFile_ = deck_.filePath;
        saveBox_->hide();
        loadBox_->hide();
    }
    for (TimeFieldsGroup* group : groups_)
        group->refresh();
    if (deck_.clickTarget != shownTarget_) showTarget(deck_.clickTarget);
    loop_->setChecked(deck_.loopOn);
    readout_->setText(QString::fromStdString(deck_.loopReadout));
    // Save and load need a track: with an empty file path both buttons are disabled.
    const bool loaded = !deck_.filePath.empty();
    save_->setEnabled(loaded);
    load_->setEnabled(loaded);
}

} // namespace corvala::points::view

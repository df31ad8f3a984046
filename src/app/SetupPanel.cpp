/*
 * Builds a grid of rows, one per addRow call, each a clickable caption in column 1 and, when the
 * row has a state, a lamp in column 0. Every row keeps its isOn reader. A click runs the row's
 * action and then refresh, which repaints every lamp from those readers. Window-side work goes
 * through chooseListFont, openRecManager and gridsChanged, each checked for being set at click
 * time, so the owner may assign them after construction. openAt sizes, places and shows the panel.
 */
#include "app/SetupPanel.h"

#include "program/Program.h"
#include "program/SetupSwitches.h"
#include "program/WaveControls.h"
#include "record/RecManager.h"
#include "ui/ClickLabel.h"
#include "wave/LevelMeters.h"

#include <QGridLayout>
#include <QLabel>

namespace corvala::app {

namespace {

constexpr int kTopOffset = 60; // below the title strip, as the setup icon's drop-down
// A 5 px radius on the 10×10 lamp makes it round.
const char* const kLampOn = "background: #3fc45a; border-radius: 5px;";
const char* const kLampOff = "background: #4a505a; border-radius: 5px;";

} // namespace

SetupPanel::SetupPanel(program::Program& program, program::WaveControls& waves, QWidget* parent)
    : QFrame(parent), program_(program) {
    setObjectName("Panelconfig");
    setStyleSheet("#Panelconfig { background: #15181d; border: 1px solid #2c313a;"
                  " border-radius: 6px; }"
                  "QLabel[caption=\"true\"] { color: #d8dce3; padding: 2px 4px; }"
                  "QLabel[caption=\"true\"]:hover { color: white; background: #232831; }");
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(10, 10, 12, 10);
    layout->setHorizontalSpacing(8);
    layout->setVerticalSpacing(3);
    // The row lambdas hold `p` and `waves` by reference, so both must outlive the panel.
    program::Program& p = program;
    addRow(
        "show wave ", "Show the waves shape", "lshowwave", [&p] { return p.waveSwitches.showWave; },
        [&waves] { waves.toggleShowWave(); });
    addRow(
        "show vu-spect", "Show VU and Spectrum in mix", "lshowvu",
        [&p] { return p.meterSwitches.metersShown; },
        [&p] { wave::toggleMeters(p.meterSwitches, p.automix.mixInProgress); });
    // An empty isOn gives this row no lamp.
    addRow(record::kRecManagerCaption, record::kRecManagerHint, "lrecmanager", {}, [this] {
        if (openRecManager) openRecManager();
    });
    addRow(
        "show gradient", "Show the gradient look", "lgradient",
        [&p] { return p.waveSwitches.gradient; }, [&waves] { waves.toggleGradient(); });
    addRow(
        "colored grids", "Grids with colors...", "lgridcolor",
        [&p] { return context::gridColoursOn(p.settings); },
        [this, &p] {
            // gridsChanged is called only when toggleGridColours returns true.
            if (program::toggleGridColours(p) && gridsChanged) gridsChanged();
        });
    addRow("font grid", "Choose font for grids...", "lfontgrid", {}, [this, &p] {
        // During a mix, or with no callback set, the click does nothing. The heartbeat is stopped
        // around the font dialog.
        if (p.automix.mixInProgress || !chooseListFont) return;
        p.heartbeat.stop();
        chooseListFont();
        p.heartbeat.enableWatchdog();
    });
    addRow(
        "show line wave", "Show the playing position in wave", "lcurline",
        [&p] { return p.waveSwitches.showLineWave; }, [&p] { program::toggleCurrentLine(p); });
    addRow(
        "sync monitor", "Enable extra-syncronization of monitoring...", "lsyncmonitor",
        [&p] { return program::monitorSyncOn(p); }, [&p] { program::toggleMonitorSync(p); });
    addRow(
        "mix at music end", "Mix out where the music ends, before a silent tail", "lmusicend",
        [&p] { return p.automix.mixAtMusicEnd; }, [&p] { program::toggleMixAtMusicEnd(p); });
    addRow("close", "Close setup", "lconfig", {}, [this] { hide(); });
    hide();
}

// The grid row is rows_.size(), and every call pushes one Row, lamp or not, so grid rows follow
// call order. The cast relies on the constructor having set a QGridLayout first.
void SetupPanel::addRow(const char* caption, const char* hint, const char* name,
                        std::function<bool()> isOn, std::function<void()> press) {
    auto* grid = static_cast<QGridLayout*>(layout());
    const int row = static_cast<int>(rows_.size());
    Row added{nullptr, std::move(isOn)};
    if (added.isOn) {
        added.lamp = new QLabel(this);
        added.lamp->setFixedSize(10, 10);
        grid->addWidget(added.lamp, row, 0, Qt::AlignVCenter);
    }
    auto* label = new ui::ClickLabel(caption, this);
    label->setObjectName(name);
    label->setToolTip(hint);
    label->setProperty("caption", true);
    label->setCursor(Qt::PointingHandCursor);
    // The action is moved into the click closure; refresh after it updates all lamps, not just
    // this row's.
    label->onClick = [this, press = std::move(press)] {
        press();
        refresh();
    };
    grid->addWidget(label, row, 1);
    rows_.push_back(std::move(added));
}

void SetupPanel::openAt(int rightEdge) {
    // adjustSize first, so width() is the final one. A right edge of 1200 and a width of 220 put
    // the panel at x = 980.
    adjustSize();
    move(rightEdge - width(), kTopOffset);
    refresh();
    show();
    raise();
}

void SetupPanel::refresh() {
    // Lamp-less rows are skipped, and isOn is called only for rows that have a lamp.
    for (const Row& row : rows_)
        if (row.lamp) row.lamp->setStyleSheet(row.isOn() ? kLampOn : kLampOff);
}

} // namespace corvala::app

// The points panel on a loaded deck: typing and stepping a group's edits, Tab keeping to the
// group the mouse pressed in, the click targets' colours, and the position presets' boxes from
// a save on one deck to a load on the other.

#include "deck/DeckOperations.h"
#include "points/view/PointsPanel.h"
#include "points/view/PresetLoadBox.h"
#include "points/view/PresetSaveBox.h"
#include "support/AppHarness.h"
#include "support/Widgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

using namespace corvala;
using deck::DeckState;
using points::TimeFields;
using points::view::PointsPanel;

namespace {

// Fixture on the shared harness, whose context, temporary folder, recorded messages, reply to
// questions (answer) and virtual clock the tests use directly.
class PanelTest : public ::testing::Test, protected corvala::testing::AppHarness {
  protected:
    // Widgets cannot be built before a QApplication exists.
    PanelTest() { corvala::testing::ensureQApplication(); }

    std::string track(const std::string& name) {
        // Twenty seconds of 16-bit stereo sine at 44100 Hz, matching the 00:20.000 length that
        // load gives the cue entry; the preset test's position fraction of 12500/20000 rests on
        // this length.
        return corvala::testing::writeSine(dir, name, corvala::testing::FixtureFormat::Wav16, 44100,
                                           2, 20 * 44100);
    }
    // Goes through deck::loadDeckEntry so that the deck is set up the way the program sets it up.
    DeckState& load(int number, const std::string& path) {
        DeckState& deck = context.deck(number);
        deck::loadDeckEntry(context, deck, corvala::testing::cueEntry(path, "Song", "00:20.000"));
        return deck;
    }
    // Shown and active, so that the edits can take the keyboard focus.
    void showActive(QWidget& widget) {
        widget.show();
        widget.activateWindow();
        // Processing events lets the show and the activation take effect before any focus is
        // checked.
        QApplication::processEvents();
    }
    template <typename T = QWidget> T* child(QWidget& panel, const QString& name) {
        auto* found = panel.findChild<T*>(name);
        // A missing child is reported by its object name, and the null is still returned to the
        // caller.
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    static void press(QWidget* widget) { corvala::testing::press(*widget); }
    // Keys go where the focus is, as they would from the keyboard.
    static void key(int code, const QString& text = {}) {
        QWidget* focus = QApplication::focusWidget();
        // This ASSERT returns only from key, so the test goes on.
        ASSERT_NE(focus, nullptr);
        // The text is what a line edit inserts; Tab and Backtab are sent with none.
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(focus, &event);
    }
    static void type(const QString& text) {
        // Each character is sent as its digit's key code with itself as the text, so only strings
        // of digits can be typed.
        for (QChar c : text)
            key(Qt::Key_0 + c.digitValue(), c);
    }
    static TimeFields shown(PointsPanel& panel, const QString& prefix) {
        TimeFields fields;
        const char* parts[] = {"min", "sec", "ms"};
        // Object names are the prefix, the part and the deck number, fixed here to 1, so this
        // reads only deck 1 panels.
        for (std::size_t i = 0; i < 3; ++i)
            fields[i] = panel.findChild<QLineEdit*>(prefix + parts[i] + "1")->text().toStdString();
        return fields;
    }
};

TEST_F(PanelTest, TypedLoopBeginIsNormalisedAndTabKeepsToItsGroup) {
    DeckState& deck = load(1, track("a.wav"));
    PointsPanel panel(context, 1);
    showActive(panel);
    const QString parts[] = {"eloopinmin1", "eloopinsec1", "eloopinms1"};
    const QString typed[] = {"1", "75", "5"};
    // Pressing into the first minute edit gives it focus and makes this group the one that Tab
    // keeps to.
    press(child<QLineEdit>(panel, parts[0]));
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(QApplication::focusWidget(), child<QLineEdit>(panel, parts[i])) << "edit " << i;
        // Clearing first makes the typed digits replace what the edit showed.
        child<QLineEdit>(panel, parts[i])->clear();
        type(typed[i]);
        key(Qt::Key_Tab);
    }
    EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(panel, parts[0]))
        << "Tab from the last edit goes round to the group's first, not to the loop end";
    // Backtab from the group's first edit goes round to its last.
    key(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(panel, parts[2]));

    press(child<QLineEdit>(panel, "emixmin1")); // leaving the group applies what was typed
    // The typed 1, 75, 5 is normalised as readTyped does it: 75 seconds lose 60, so the group
    // keeps 01:15.005, which is 75005 ms, and the loop readout shows it with colons.
    EXPECT_EQ(deck.loopStartEdits, (TimeFields{"01", "15", "005"}));
    EXPECT_EQ(shown(panel, "eloopin"), (TimeFields{"01", "15", "005"}));
    EXPECT_EQ(deck.loopStartMs, 75005);
    EXPECT_EQ(child<QLabel>(panel, "lloop1")->text(), "01:15:005");

    // A field that is no whole number leaves the point as it was.
    const std::int32_t mixOutMs = deck.mixOutMs;
    child<QLineEdit>(panel, "emixmin1")->setText("x");
    press(child<QLineEdit>(panel, "eloopoutmin1"));
    // The unreadable text itself stays in the deck's fields.
    EXPECT_EQ(deck.mixEdits[0], "x");
    EXPECT_EQ(deck.mixOutMs, mixOutMs);
}

TEST_F(PanelTest, AnUpArrowCarriesTheMillisecondsIntoTheMinute) {
    DeckState& deck = load(1, track("a.wav"));
    PointsPanel panel(context, 1);
    struct Case {
        const char* edit;
        // References into the deck let one loop set and check each group's fields and point.
        TimeFields& fields;
        std::int32_t& ms;
    };
    const Case cases[] = {{"emixmin1", deck.mixEdits, deck.mixOutMs},
                          {"eloopinmin1", deck.loopStartEdits, deck.loopStartMs},
                          {"eloopoutmin1", deck.loopEndEdits, deck.loopEndMs}};
    for (const Case& c : cases) {
        c.fields = {"00", "59", "999"};
        panel.refresh();
        // The arrows are looked up inside the edit's parent, so each group's own buttons are the
        // ones clicked.
        auto* group = child<QLineEdit>(panel, c.edit)->parentWidget();
        group->findChild<QToolButton*>("up")->click();
        EXPECT_EQ(c.fields, (TimeFields{"01", "00", "000"})) << c.edit;
        // 00:59.999 plus one millisecond carries into 01:00.000, which is 60000 ms, and the minute
        // edit shows the new "01".
        EXPECT_EQ(c.ms, 60000) << c.edit;
        EXPECT_EQ(child<QLineEdit>(panel, c.edit)->text(), "01") << c.edit;
        group->findChild<QToolButton*>("down")->click();
        EXPECT_EQ(c.ms, 59999) << c.edit;
    }
}

TEST_F(PanelTest, TheChosenClickTargetIsLitInItsColourAndTheOthersGrey) {
    DeckState& deck = load(2, track("a.wav"));
    PointsPanel panel(context, 2);
    const QString names[] = {"lclickplay2", "lclickmix2", "lclickloop2"};
    const QColor lit[] = {QColor(0x3c, 0xd6, 0x5a), QColor(0xe0, 0x52, 0x52),
                          QColor(0xf0, 0xd0, 0x4a)};
    // The order 1, 2, 0 makes every choice replace a different earlier one, ending back on the
    // first label.
    for (int chosen : {1, 2, 0}) {
        press(child<QLabel>(panel, names[chosen]));
        // A label's index is the ClickTarget value it selects.
        EXPECT_EQ(deck.clickTarget, static_cast<deck::ClickTarget>(chosen));
        for (int i = 0; i < 3; ++i) {
            const QColor colour =
                child<QLabel>(panel, names[i])->palette().color(QPalette::WindowText);
            if (i == chosen)
                EXPECT_EQ(colour, lit[i]) << i;
            else
                EXPECT_EQ(colour.red(), colour.blue()) << "unlit labels are grey: " << i;
        }
    }
}

TEST_F(PanelTest, APresetSavedOnOneDeckLoadsOnTheOtherAndCanBeDeleted) {
    // Both decks load one file, so a preset keyed on its path is found from either deck.
    const std::string path = track("shared.wav");
    DeckState& one = load(1, path);
    DeckState& two = load(2, path);
    PointsPanel first(context, 1), second(context, 2);

    // With no preset for the path, loading only reports that and keeps the box hidden.
    child<QPushButton>(second, "bloadpos2")->click();
    EXPECT_FALSE(second.loadBox()->isVisible());
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "No preset saved for " + path);

    // The save reads the four groups' edit texts as they stand, in the order cue, mix, loop begin,
    // loop end.
    one.cueEdits = {"00", "12", "500"};
    one.mixEdits = {"00", "15", "000"};
    one.loopStartEdits = {"00", "05", "000"};
    one.loopEndEdits = {"00", "08", "250"};
    child<QPushButton>(first, "bsavepos1")->click();
    ASSERT_TRUE(first.saveBox()->isVisible());
    // The proposed name counts from 1 when the track has no preset.
    EXPECT_EQ(first.saveBox()->nameEdit()->text(), "Position 1");
    first.saveBox()->findChild<QPushButton*>()->click(); // "Add" comes first
    EXPECT_FALSE(first.saveBox()->isVisible());
    // The line is the path, the name and the four groups as mm:ss.mmm, each followed by ";", and
    // it ends with CRLF.
    const auto file = dir.path() / "list" / "positions.pdj";
    EXPECT_EQ(corvala::testing::readFile(file),
              path + ";Position 1;00:12.500;00:15.000;00:05.000;00:08.250;\r\n");

    child<QPushButton>(second, "bloadpos2")->click();
    ASSERT_TRUE(second.loadBox()->isVisible());
    QTableWidget* grid = second.loadBox()->grid();
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Positions name");
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), "Position 1");
    // Emitting the signal stands for a click on the row; 12.5 s of the 20 s track is a fraction of
    // 0.625.
    emit grid->cellClicked(0, 0);
    EXPECT_NEAR(two.positionFraction, 12500.0 / 20000.0, 1e-6);
    EXPECT_EQ(two.mixOutMs, 15000);
    EXPECT_EQ(two.loopStartMs, 5000);
    EXPECT_EQ(two.loopEndMs, 8250);

    grid->setCurrentCell(0, 0);
    // The test uses the first push button found in the load box as its Delete button.
    auto* remove = second.loadBox()->findChild<QPushButton*>();
    // The harness answers the delete question with No.
    answer = false;
    remove->click();
    EXPECT_EQ(messages.back(), "Do you want to delete this preset Position 1 ?");
    EXPECT_EQ(context.positionPresets.size(), 1u) << "No keeps the preset";
    answer = true;
    remove->click();
    EXPECT_TRUE(context.positionPresets.empty());
    // Deleting the last preset leaves the file reading as empty.
    EXPECT_EQ(corvala::testing::readFile(file), "");
    EXPECT_EQ(grid->rowCount(), 0);

    // Loading another track and refreshing closes the box that lists the old track's presets.
    load(2, track("other.wav"));
    second.refresh();
    EXPECT_FALSE(second.loadBox()->isVisible()) << "a new track closes the old one's box";
}

TEST_F(PanelTest, AFailedSaveSaysSoAndKeepsTheBoxAndTheList) {
    load(1, track("a.wav"));
    // A plain file named list stands where the preset folder must be created, so the save cannot
    // write.
    corvala::testing::writeFile(dir.path() / "list", "a file where the folder should be");
    PointsPanel panel(context, 1);
    child<QPushButton>(panel, "bsavepos1")->click();
    panel.saveBox()->nameEdit()->setText("Drop");
    panel.saveBox()->findChild<QPushButton*>()->click();
    // The failed save keeps the box open with the typed name and adds nothing to the list.
    EXPECT_TRUE(panel.saveBox()->isVisible());
    EXPECT_EQ(panel.saveBox()->nameEdit()->text(), "Drop");
    EXPECT_TRUE(context.positionPresets.empty());
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().find("could not be saved"), std::string::npos) << messages.back();
}

TEST_F(PanelTest, TheLoopButtonsReachTheDeck) {
    DeckState& deck = load(1, track("a.wav"));
    PointsPanel panel(context, 1);
    auto* loop = child<QPushButton>(panel, "bloop1");
    // The tooltip is checked before the first click, while the loop is off.
    EXPECT_EQ(loop->toolTip(), "Enable loop");
    loop->click();
    EXPECT_TRUE(deck.loopOn);
    EXPECT_TRUE(loop->isChecked());
    // The heartbeat runs at the loop-on period while a loop is on and goes back to the loop-off
    // period when it is off.
    EXPECT_EQ(context.heartbeat.periodMs(), points::LoopTiming::kLoopOnMs);
    loop->click();
    EXPECT_FALSE(deck.loopOn);
    EXPECT_FALSE(loop->isChecked()) << "the button shows the deck's switch";
    EXPECT_EQ(context.heartbeat.periodMs(), points::LoopTiming::kLoopOffMs);

    deck::playDeck(context, deck);
    // 1.5 s of virtual play puts the position past one second, so the loop-in button sets a start
    // above 1000 ms and fills the readout.
    clock.advance(1500);
    child<QPushButton>(panel, "bloopin1")->click();
    EXPECT_GT(deck.loopStartMs, 1000);
    EXPECT_FALSE(child<QLabel>(panel, "lloop1")->text().isEmpty());
}

} // namespace

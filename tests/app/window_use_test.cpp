// The window as a new user meets it: how soon it takes Play, the boxes of the start-up above the
// splash, the status line before any song, the session log inside the window with its whole
// title, Wave mode following the "show wave" switch, and texts that never widen the window.

#include "app/MainWindow.h"
#include "app/SessionLogPanel.h"
#include "app/SplashWindow.h"
#include "program/Program.h"
#include "program/WaveControls.h"
#include "support/AppHarness.h"
#include "support/Widgets.h"
#include "tempo/Pitch.h"
#include "ui/ClickLabel.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QLineEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace corvala;
namespace fs = std::filesystem;

namespace {

class WindowUse : public ::testing::Test {
  protected:
    WindowUse() {
        // Not a first run: that one opens the folder dialog.
        fs::create_directories(dir.path() / "list");
        setenv("CORVALA_DATA", dir.path().c_str(), 1);
        context.ui.warn = context.ui.inform = [this](const std::string& text) {
            messages.push_back(text);
        };
        context.ui.ask = [this](const std::string& text) {
            messages.push_back(text);
            return true;
        };
    }
    ~WindowUse() override { unsetenv("CORVALA_DATA"); }

    // A cue list of two songs, so that both decks hold one at start.
    void twoSongs() {
        std::string lines = "Path of titles;From List;2 Cue Songs.;\r\n";
        for (const char* name : {"a", "b"}) {
            const std::string track = corvala::testing::writeSine(
                dir, std::string(name) + ".wav", corvala::testing::FixtureFormat::Wav16, 44100,
                2, 20 * 44100);
            lines += track + ";Crate;Song " + name + ";00:20.000;Artist;2026;House;;124.0;;\r\n";
        }
        corvala::testing::writeFile(dir.path() / "list/cuename.ndj", "Cue list\r\nSet\r\n");
        corvala::testing::writeFile(dir.path() / "list/Set.cdj", lines);
    }

    void pressF1() {
        QApplication::setActiveWindow(&window);
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(&window, &f1);
    }

    bool qtReady = (corvala::testing::ensureQApplication(), true); // before any widget
    corvala::testing::TempDir dir;
    audio::AudioEngine engine{{.manualClock = true}};
    context::VirtualClock clock{&engine};
    app::MainWindow window{engine, clock};
    program::Program& context = window.context();
    std::vector<std::string> messages;
};

// Launch to Play: what the window waits for after startUp has returned is the event loop and a
// short fade, not seconds of timers.
TEST_F(WindowUse, PlayIsTakenWithinThreeSecondsOfStartUp) {
    twoSongs();
    ASSERT_TRUE(window.startUp());
    clock.advance(1000);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(context.layoutSettled);
    pressF1();
    clock.advance(500);
    EXPECT_EQ(context.deck(1).transport, deck::Transport::Playing);
    clock.advance(1500);
    EXPECT_TRUE(context.startupComplete) << "the frame icons show and closing works";
}

// A box of the start-up (here: a file of the command line that cannot be played) comes with
// the splash gone, never under it.
TEST_F(WindowUse, BoxesOfTheStartUpAreNeverUnderTheSplash) {
    app::SplashWindow splash(QString::fromStdString(dir.path().string() + "/"));
    splash.show();
    window.closeSplashWhenShown(&splash);
    bool splashOverBox = true;
    context.ui.warn = [&](const std::string& text) {
        messages.push_back(text);
        splashOverBox = splash.isVisible();
    };
    // What the window's own warning does, a box, with the splash watching.
    context.ui.warn = [&, shown = context.ui.warn](const std::string& text) {
        QMessageBox box(QMessageBox::Warning, "Corvala", QString::fromStdString(text));
        box.show();
        shown(text);
    };
    ASSERT_TRUE(window.startUp({dir.file("gone.wav")}));
    ASSERT_FALSE(messages.empty());
    EXPECT_FALSE(splashOverBox);

    // Tool tips and pop-up lists leave it be.
    app::SplashWindow second(QString::fromStdString(dir.path().string() + "/"));
    second.show();
    QWidget tip(nullptr, Qt::ToolTip);
    tip.show();
    EXPECT_TRUE(second.isVisible());
}

TEST_F(WindowUse, TheStatusLineSaysNoSongBeforeAnySong) {
    ASSERT_TRUE(window.startUp());
    clock.advance(2000);
    auto* status = window.findChild<QLabel*>("lstatus");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text(), "No song loaded...");
}

// The log opens inside the window, against its right edge, with its title on a line of its own.
TEST_F(WindowUse, TheSessionLogOpensInsideTheWindowWithItsWholeTitle) {
    ASSERT_TRUE(window.startUp());
    clock.advance(3000);
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        window.showNormal();
        window.resize(size);
        auto* log = window.findChild<app::SessionLogPanel*>("Panellog");
        ASSERT_TRUE(log);
        auto* button = window.findChild<QToolButton*>("ilog");
        ASSERT_TRUE(button);
        button->click();
        ASSERT_TRUE(log->isVisible());
        EXPECT_TRUE(window.rect().contains(log->geometry())) << size.width();
        EXPECT_GT(log->width(), 400);
        QLabel* caption = nullptr;
        for (QLabel* label : log->findChildren<QLabel*>())
            if (label->text().startsWith("DJ session log for : ")) caption = label;
        ASSERT_TRUE(caption);
        EXPECT_LE(caption->heightForWidth(caption->width()), caption->height())
            << "the whole title shows";
        EXPECT_GE(caption->width(), log->width() - 10);
        button->click();
        EXPECT_FALSE(log->isVisible());
    }
}

// "Wave mode" asks the switch as it stands, not the value saved for the next start.
TEST_F(WindowUse, WaveModeFollowsTheShowWaveSwitch) {
    ASSERT_TRUE(window.startUp());
    clock.advance(3000);
    auto* wave = window.findChild<QToolButton*>("lwave");
    auto* list = window.findChild<QToolButton*>("llist");
    ASSERT_TRUE(wave && list);
    program::WaveControls controls(context);
    controls.toggleShowWave(); // off during the session
    ASSERT_FALSE(context.waveSwitches.showWave);
    ASSERT_EQ(context.settings.waveformOff, 0) << "the saved value is still the old one";
    wave->click();
    clock.advance(3000);
    EXPECT_EQ(window.frame().currentView, app::View::ListView);
    EXPECT_EQ(context.statusLine, "Wave mode needs the waveforms: switch them on in the setup");

    controls.toggleShowWave(); // on again
    context.settings.waveformOff = 1; // as a start with waves off leaves it
    wave->click();
    clock.advance(4000);
    EXPECT_EQ(window.frame().currentView, app::View::WaveformView);
}

// The longest texts the program shows in one line (a two-card device notice, a mix of two long
// titles, the status line) are cut to their room: the window keeps its width and scrolls not.
TEST_F(WindowUse, LongTextsNeverWidenTheWindow) {
    ASSERT_TRUE(window.startUp());
    clock.advance(3000);
    window.showNormal();
    window.resize(1440, 900);
    auto* body = window.findChild<QWidget*>("Panelbody");
    ASSERT_TRUE(body);
    QApplication::processEvents();
    const int before = body->minimumSizeHint().width();
    const std::string title(300, 'T');
    context.infoBar = "Mix " + title + " with " + title;
    context.devices.notice = "Two sound cards: " + std::string(400, 'N');
    context.setStatus(title);
    for (deck::DeckState& deck : context.decks) {
        deck.title = title;
        deck.artist = deck.album = deck.comment = title;
    }
    context.refresh();
    QApplication::processEvents();
    EXPECT_EQ(body->minimumSizeHint().width(), before);
    auto* scroll = qobject_cast<QScrollArea*>(body->parentWidget()->parentWidget());
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
    auto* notice = window.findChild<QLabel*>("ldevnotice");
    ASSERT_TRUE(notice);
    EXPECT_LE(notice->width(), window.width());
}

// Moving the pitch changes the texts under the slider and in the deck: none of them may lay the
// window out again, or the waveform strips and the decks jump sideways on every step.
TEST_F(WindowUse, PitchTextsNeverMoveTheLayout) {
    twoSongs();
    ASSERT_TRUE(window.startUp());
    clock.advance(3000);
    window.showNormal();
    deck::DeckState& deck = context.deck(1);
    tempo::DeckPitch& pitch = context.tempoState.pitchOf(deck);
    const char* const buttons[] = {"llist", "lwave", "lvinil"};
    for (const char* button : buttons) {
        window.findChild<QToolButton*>(button)->click();
        clock.advance(4000);
        for (const QSize size : {QSize(1280, 720), QSize(1440, 900)}) {
            SCOPED_TRACE(std::string(button) + " at " + std::to_string(size.width()));
            window.resize(size);
            tempo::resetPitch(context, pitch, deck);
            context.refresh();
            clock.advance(3000);
            QApplication::processEvents();
            std::vector<QWidget*> watched;
            for (QWidget* widget : window.findChildren<QWidget*>())
                if (widget->isVisible() && !widget->objectName().isEmpty())
                    watched.push_back(widget);
            auto geometries = [&] {
                std::vector<QRect> rects;
                for (QWidget* widget : watched)
                    rects.emplace_back(widget->mapTo(&window, QPoint(0, 0)), widget->size());
                return rects;
            };
            const std::vector<QRect> before = geometries();
            for (const int position : {0, 20, tempo::kPitchCentre, 90, tempo::kPitchTravel}) {
                tempo::movePitch(context, pitch, deck, position);
                context.refresh();
                QApplication::processEvents();
                const std::vector<QRect> now = geometries();
                for (std::size_t i = 0; i < watched.size(); ++i)
                    EXPECT_EQ(now[i], before[i])
                        << watched[i]->objectName().toStdString() << " at pitch " << position;
            }
        }
    }
}

bool clickable(QWidget* widget) {
    const auto* label = dynamic_cast<ui::ClickLabel*>(widget);
    return label && label->onClick;
}

// The controls in sight in `window` that give no tip: names and classes.
std::vector<std::string> silentControls(QWidget& window) {
    std::vector<std::string> silent;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        // Scroll bars say what they are by their look.
        const bool isControl = qobject_cast<QAbstractButton*>(control) ||
                               (qobject_cast<QAbstractSlider*>(control) &&
                                !qobject_cast<QScrollBar*>(control)) ||
                               qobject_cast<QLineEdit*>(control) || clickable(control);
        if (!isControl || !control->isVisibleTo(&window) || !control->toolTip().isEmpty())
            continue;
        // A control with a caption of its own says it already, unless the caption is a sign.
        const auto* button = qobject_cast<QAbstractButton*>(control);
        if (button && button->text().size() > 3) continue;
        silent.push_back(control->objectName().toStdString() + " (" +
                         control->metaObject()->className() + ")");
    }
    return silent;
}

// Every control the DJ can reach says what it does; the transport names its function key, and
// "?" lists every key.
TEST_F(WindowUse, EveryControlHasATipAndTheKeysAreListedUnderTheQuestionMark) {
    twoSongs();
    ASSERT_TRUE(window.startUp());
    clock.advance(3000);
    window.showNormal();
    window.resize(1600, 1000);
    QApplication::processEvents();
    // Every view in turn: the platters, the console equalisers and the wave strips have controls
    // of their own.
    const char* const views[] = {"llist", "lwave", "lvinil", "lconsole"};
    for (int view = 0; view < 4; ++view) {
        if (view > 0) {
            window.findChild<QToolButton*>(views[view])->click();
            clock.advance(4000);
            QApplication::processEvents();
        }
        ASSERT_EQ(static_cast<int>(window.frame().currentView), view) << views[view];
        std::string names;
        for (const std::string& name : silentControls(window))
            names += name + "\n";
        EXPECT_TRUE(names.empty()) << views[view] << ":\n" << names;
    }
    window.findChild<QToolButton*>("llist")->click();
    clock.advance(4000);
    for (int deck : {1, 2}) {
        const QString key = QString("F%1").arg(deck);
        for (const char* name : {"iplayc", "iplayc1", "ipausec"}) {
            auto* button = window.findChild<QWidget*>(name + QString::number(deck));
            ASSERT_TRUE(button) << name;
            EXPECT_TRUE(button->toolTip().contains(key)) << name << deck;
        }
    }

    window.findChild<QToolButton*>("ihelp")->click();
    auto* keys = window.findChild<QWidget*>("Panelkeys");
    ASSERT_TRUE(keys && keys->isVisible());
    const QString listed = keys->findChild<QLabel*>("lkeys")->text();
    for (const char* key : {"F1", "F2", "F3", "F4", "F5 ... F11", "Enter", "Delete"})
        EXPECT_TRUE(listed.contains(key)) << key;
    window.findChild<QToolButton*>("ihelp")->click();
    EXPECT_FALSE(keys->isVisible()) << "a second press closes it";
}

// Each view at common screen sizes: no sideways scrolling, and both decks, their tempo columns
// and the mixer (or, in the narrowest window, the monitor by its switch) in sight.
TEST_F(WindowUse, EveryViewFitsCommonScreensWithoutSidewaysScrolling) {
    twoSongs();
    ASSERT_TRUE(window.startUp());
    clock.advance(3000);
    window.showNormal();
    auto* body = window.findChild<QWidget*>("Panelbody");
    ASSERT_TRUE(body);
    auto* scroll = qobject_cast<QScrollArea*>(body->parentWidget()->parentWidget());
    ASSERT_TRUE(scroll);
    const char* const buttons[] = {"llist", "lwave", "lvinil", "lconsole"};
    const QSize sizes[] = {{1024, 768}, {1280, 720}, {1366, 768}, {1920, 1080}};
    const char* const row[] = {"Paneltempo1", "Panelplay1", "Panelplay2", "Paneltempo2"};
    for (int view = 0; view < 4; ++view) {
        if (view > 0) {
            window.findChild<QToolButton*>(buttons[view])->click();
            clock.advance(4000);
        }
        ASSERT_EQ(static_cast<int>(window.frame().currentView), view) << buttons[view];
        for (const QSize size : sizes) {
            SCOPED_TRACE(std::string(buttons[view]) + " at " + std::to_string(size.width()) +
                         " x " + std::to_string(size.height()));
            window.resize(size);
            clock.advance(3000);
            QApplication::processEvents();
            EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
            const int shown = scroll->viewport()->width();
            for (const char* name : row) {
                auto* panel = window.findChild<QWidget*>(name);
                ASSERT_TRUE(panel && panel->isVisible()) << name;
                const QRect rect(panel->mapTo(body, QPoint(0, 0)), panel->size());
                EXPECT_LE(rect.right(), shown) << name << " cut";
                EXPECT_GE(rect.width(), panel->minimumSizeHint().width()) << name << " squeezed";
            }
            // The console view's equalisers are all in sight, one under the other if need be.
            for (const char* name : {"Paneleqconsole1", "Paneleqconsole2"}) {
                auto* panel = window.findChild<QWidget*>(name);
                ASSERT_TRUE(panel) << name;
                if (view != 3) continue;
                ASSERT_TRUE(panel->isVisible()) << name;
                const QRect rect(panel->mapTo(body, QPoint(0, 0)), panel->size());
                EXPECT_LE(rect.right(), shown) << name << " cut";
                EXPECT_GE(rect.width(), panel->minimumSizeHint().width()) << name << " squeezed";
            }
            auto* mixer = window.findChild<QWidget*>("Panelmixer");
            auto* monitor = window.findChild<QWidget*>("Panelmonitor");
            auto* swap = window.findChild<QWidget*>("lmixmon");
            EXPECT_TRUE(mixer->isVisible() || monitor->isVisible());
            EXPECT_TRUE((mixer->isVisible() && monitor->isVisible()) || swap->isVisible())
                << "the hidden one is a click away";
            if (size.width() >= 1280) {
                EXPECT_FALSE(swap->isVisible()) << "both in sight";
            }
        }
    }
}

} // namespace

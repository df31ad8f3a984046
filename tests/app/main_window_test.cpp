// The whole window on the virtual clock: start-up stages, the decks loaded from the saved cue
// list, a function key, and closing with its fade and shut-down.

#include "app/MainWindow.h"
#include "app/Startup.h"
#include "context/SettingsAutosave.h"
#include "fx/Effects.h"
#include "fx/view/EffectsPanel.h"
#include "library/LibraryModel.h"
#include "program/Program.h"
#include "support/AppHarness.h"
#include "support/Widgets.h"
#include "ui/ClickLabel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <xcb/xcb.h>

using namespace corvala;
namespace fs = std::filesystem;

namespace {

// The window on a data folder with a one-song cue list and a temporary file to clean up.
class MainWindowRun : public ::testing::Test {
  protected:
    MainWindowRun() {
        const std::string track = corvala::testing::writeSine(
            dir, "a.wav", corvala::testing::FixtureFormat::Wav16, 44100, 2, 20 * 44100);
        corvala::testing::writeFile(dir.path() / "list/cuename.ndj", "Cue list\r\nSet\r\n");
        corvala::testing::writeFile(
            dir.path() / "list/Set.cdj",
            "Path of titles;From List;1 Cue Songs.;\r\n" + track +
                ";Crate;Opening;00:20.000;Halvorn;2026;House;;124.0;Tapes;\r\n");
        corvala::testing::writeFile(dir.path() / "temp/reverse.wav", "RIFF");
        setenv("CORVALA_DATA", dir.path().c_str(), 1);
        context.ui.warn =
            context.ui.inform = [this](const std::string& text) { messages.push_back(text); };
        context.ui.ask = [this](const std::string& text) {
            messages.push_back(text);
            return true;
        };
    }
    ~MainWindowRun() override { unsetenv("CORVALA_DATA"); }

    // What shut-down leaves: the settings written, the temporary files and the streams gone.
    void expectShutDown() {
        EXPECT_TRUE(fs::exists(dir.path() / "list/corvala.ini"));
        EXPECT_FALSE(fs::exists(dir.path() / "temp/reverse.wav"));
        EXPECT_EQ(context.deck(1).streams.channel(), 0u);
    }

    bool qtReady = (corvala::testing::ensureQApplication(), true); // before any widget
    corvala::testing::TempDir dir;
    audio::AudioEngine engine{{.manualClock = true}};
    context::VirtualClock clock{&engine};
    app::MainWindow window{engine, clock};
    program::Program& context = window.context();
    std::vector<std::string> messages;
};

TEST_F(MainWindowRun, StartsUpLoadsTheDecksPlaysAndShutsDown) {
    ASSERT_TRUE(window.startUp());
    EXPECT_EQ(context.deck(1).title, "Opening");
    EXPECT_FALSE(context.startupComplete);
    window.close(); // refused silently while starting
    clock.advance(3000);
    EXPECT_TRUE(window.isVisible());
    clock.advance(9000); // fade-in, title icons, settle
    EXPECT_TRUE(context.startupComplete);
    EXPECT_TRUE(context.layoutSettled);
    // The offscreen screen is small: the one message is the small-screen warning.
    const bool small = QGuiApplication::primaryScreen()->virtualGeometry().width() < 1024;
    EXPECT_EQ(messages, small ? std::vector<std::string>{app::kSmallScreenWarning}
                              : std::vector<std::string>{});

    QApplication::setActiveWindow(&window);
    window.findChild<QWidget*>("StringGridlib")->setFocus();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(&window, &f1);
    clock.advance(1000);
    EXPECT_EQ(context.deck(1).transport, deck::Transport::Playing);
    ASSERT_TRUE(window.findChild<QWidget*>("StringGridcue"));
    EXPECT_EQ(QApplication::focusWidget(), window.findChild<QWidget*>("StringGridcue"))
        << "the cue list takes the keys after a deck key";
    EXPECT_NEAR(context.deck(1).timeSec, 1.0, 0.05);

    window.close();
    clock.advance(1000); // the fade-out, then shut-down
    expectShutDown();
    EXPECT_EQ(context::readSettings((dir.path() / "list/corvala.ini").string()).gridColours, 1)
        << "the colours' default is written as a flag";
}

// The settings file follows the running program, so that a crash (no shut-down at all) keeps
// what the DJ set a second before it.
TEST_F(MainWindowRun, TheSettingsFileFollowsTheProgramWithoutAnExit) {
    ASSERT_TRUE(window.startUp());
    clock.advance(12000);
    const std::string path = (dir.path() / "list/corvala.ini").string();
    context.jingles.sliderTop = 42;
    context.mixer.master.offset = 7;
    clock.advance(context::SettingsAutosave::kCheckMs);
    const context::Settings written = context::readSettings(path);
    EXPECT_EQ(written.jingleSliderTop, 42);
    EXPECT_EQ(written.masterSliderTop, 7);
}

// A deck's "FX" label opens its effect and equaliser panels over its waveform row; a switch
// lights the label; the effect panel's "ok" closes them.
TEST_F(MainWindowRun, TheFxLabelOpensTheDecksEffectPanels) {
    ASSERT_TRUE(window.startUp());
    clock.advance(12000);
    auto* label = window.findChild<QLabel*>("lfx1");
    auto* drawer = window.findChild<QWidget*>("Panelfx1");
    ASSERT_TRUE(label && drawer);
    EXPECT_FALSE(drawer->isVisible());
    corvala::testing::press(*label);
    EXPECT_TRUE(drawer->isVisible());
    EXPECT_GE(drawer->height(), drawer->sizeHint().height());
    auto* effects = drawer->findChild<fx::view::EffectsPanel*>();
    ASSERT_TRUE(effects);
    const QString plain = label->styleSheet();
    corvala::testing::press(*effects->switchLabel(int(fx::Switch::Rotate)));
    clock.advance(100);
    EXPECT_NE(label->styleSheet(), plain) << "an effect on lights the deck's FX label";
    corvala::testing::press(*effects->okLabel());
    EXPECT_FALSE(drawer->isVisible());
}

TEST_F(MainWindowRun, TheAboutIconShowsTheVersionCentredUntilClosed) {
    ASSERT_TRUE(window.startUp());
    clock.advance(12000);
    auto* icon = window.findChild<QToolButton*>("iabout");
    auto* panel = window.findChild<QWidget*>("panelabout");
    ASSERT_TRUE(icon && panel);
    EXPECT_EQ(icon->toolTip(), "About Corvala");
    icon->click();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_NEAR(panel->geometry().center().x(), window.rect().center().x(), 1);
    const auto texts = panel->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QLabel* label) {
        // The version --version prints, not one of its own.
        return label->text() == "Corvala version " CORVALA_VERSION " 64 bits";
    }));
    corvala::testing::press(*panel->findChild<QLabel*>("lcloseabout"));
    EXPECT_FALSE(panel->isVisible());
}

// The library song selected at shut-down is selected again at the next start.
TEST_F(MainWindowRun, TheSelectedLibrarySongIsRestoredAndSaved) {
    library::LibraryList list{"Crate", library::ListKind::Library, "", {}};
    for (const char* title : {"One", "Two", "Three"})
        list.entries.push_back(
            {std::string("/m/") + title + ".mp3", title, "", "", "", "", "", "00:03.000", "000.0"});
    library::ListCatalog catalog;
    catalog.entries.push_back({"Crate", ".ldj", "3", "9", ""});
    ASSERT_TRUE(library::saveList(dir.path() / "list", list, catalog, 1).ok);
    corvala::testing::writeFile(dir.path() / "list/corvala.ini", "0;1;1;1;2;\r\n");

    ASSERT_TRUE(window.startUp());
    clock.advance(12000);
    auto* songs = window.findChild<QTableView*>("StringGridlib");
    ASSERT_TRUE(songs);
    EXPECT_EQ(songs->currentIndex().row(), 1);
    songs->selectRow(2);
    window.close();
    clock.advance(1000);
    EXPECT_EQ(context::readSettings((dir.path() / "list/corvala.ini").string()).libraryRow, 3);
}

// A hand-edited settings file with a million pixels, rows and points in every field: the window
// still fits the screen with the decks and the mixer on it, and the file is mended at quit.
TEST_F(MainWindowRun, AHostileSettingsFileFitsTheScreen) {
    std::string line;
    for (int field = 1; field <= 44; ++field)
        line += (field == 20 ? std::string("Sans") : std::string("1000000")) + ";";
    corvala::testing::writeFile(dir.path() / "list/corvala.ini", line + "\r\n");
    ASSERT_TRUE(window.startUp());
    clock.advance(12000);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(window.width(), screen.width());
    EXPECT_LE(window.height(), screen.height());
    for (const char* name : {"StringGridcuename", "StringGridlibname"}) {
        const auto* names = window.findChild<QTableView*>(name);
        ASSERT_TRUE(names);
        EXPECT_LE(names->width(), screen.width() / 2) << name;
    }
    window.close();
    clock.advance(1000);
    const context::Settings mended =
        context::readSettings((dir.path() / "list/corvala.ini").string());
    EXPECT_LE(mended.cueListNamesWidth, screen.width() / 4);
    EXPECT_LE(mended.libraryNamesWidth, screen.width() / 4);
    EXPECT_LE(mended.windowWidth, screen.width());
    for (int width : mended.cueColumnWidths)
        EXPECT_LE(width, screen.width());
    EXPECT_LE(mended.customMixSeconds, 100);
}

// The setup icon drops the panel down; its switches act and show their state; the hint icon's
// "No" silences every hint.
TEST_F(MainWindowRun, TheSetupPanelSwitchesAndTheHintsQuestion) {
    ASSERT_TRUE(window.startUp());
    clock.advance(12000);
    auto* panel = window.findChild<QWidget*>("Panelconfig");
    ASSERT_TRUE(panel);
    window.findChild<QToolButton*>("isetup")->click();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->y(), 60);

    auto* grids = panel->findChild<QLabel*>("lgridcolor");
    EXPECT_EQ(grids->toolTip(), "Grids with colors...");
    const int before = context.settings.gridColours;
    context.automix.mixInProgress = true;
    corvala::testing::press(*grids);
    EXPECT_EQ(context.settings.gridColours, before) << "refused during a crossfade";
    context.automix.mixInProgress = false;
    auto* cueList = window.findChild<QTableView*>("StringGridcue");
    const auto firstRowColour = [cueList] {
        const QRect cell = cueList->visualRect(cueList->model()->index(0, 2));
        const QImage picture = cueList->viewport()->grab().toImage();
        return picture.pixelColor(cell.left() + 2, cell.bottom() - 1);
    };
    const QColor coloured = firstRowColour();
    corvala::testing::press(*grids);
    EXPECT_EQ(context.settings.gridColours, 0);
    const QColor plain = firstRowColour();
    EXPECT_GT(std::abs(coloured.red() - plain.red()) + std::abs(coloured.green() - plain.green()) +
                  std::abs(coloured.blue() - plain.blue()),
              60)
        << "the coloured rows fade to their column's colour";
    corvala::testing::press(*panel->findChild<QLabel*>("lcurline"));
    EXPECT_FALSE(context.waveSwitches.showLineWave);
    corvala::testing::press(*panel->findChild<QLabel*>("lconfig"));
    EXPECT_FALSE(panel->isVisible());

    context.ui.ask = [this](const std::string& question) {
        messages.push_back(question);
        return false;
    };
    // "?" opens the key overview; its "hints..." asks the question.
    window.findChild<QToolButton*>("ihelp")->click();
    auto* keys = window.findChild<QWidget*>("Panelkeys");
    ASSERT_TRUE(keys && keys->isVisible());
    EXPECT_TRUE(window.rect().contains(keys->geometry()));
    auto* askHints = keys->findChild<QPushButton*>("bhints");
    ASSERT_TRUE(askHints);
    askHints->click();
    EXPECT_EQ(messages.back(), "Do you want to see the hints to help you ?");
    const auto hintShows = [grids] {
        QToolTip::hideText();
        QHelpEvent hint(QEvent::ToolTip, {2, 2}, grids->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(grids, &hint);
        return QToolTip::isVisible();
    };
    EXPECT_FALSE(hintShows());
    EXPECT_EQ(context.settings.hintsOn, 0);
    context.ui.ask = [](const std::string&) { return true; };
    askHints->click();
    EXPECT_TRUE(hintShows());
}

// " Fader FX " keeps the window fading out and in until switched off; closing still works.
TEST_F(MainWindowRun, FaderFxPulsesTheWindowUntilSwitchedOff) {
    ASSERT_TRUE(window.startUp());
    clock.advance(12000);
    auto* faderFx = window.findChild<QToolButton*>("lfaderfx");
    ASSERT_TRUE(faderFx);
    EXPECT_EQ(faderFx->toolTip(), "Fade Out <> Fade In visual effect");
    faderFx->click();
    EXPECT_TRUE(context.fadeEffectOn);
    std::vector<context::FadeDirection> seen;
    for (int tick = 0; tick < 120; ++tick) {
        clock.advance(30);
        if (seen.empty() || seen.back() != context.fadeDirection)
            seen.push_back(context.fadeDirection);
    }
    EXPECT_GE(seen.size(), 4u) << "out, in, out, in: the window keeps pulsing";
    EXPECT_TRUE(window.isVisible());
    faderFx->click();
    EXPECT_FALSE(context.fadeEffectOn);
    const auto settled = context.fadeDirection;
    clock.advance(2000);
    EXPECT_EQ(context.fadeDirection, settled);
    window.close();
    clock.advance(1000);
    expectShutDown();
}

// The right edge follows the mouse and the left one stays; not while a crossfade runs.
TEST_F(MainWindowRun, DraggingAnEdgeResizesTheWindow) {
    ASSERT_TRUE(window.startUp());
    clock.advance(12000);
    window.showNormal();
    const QRect before = window.geometry();
    const auto drag = [this](QPoint from, QPoint by) {
        const auto send = [this](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
            QMouseEvent event(type, at, window.mapToGlobal(at), Qt::LeftButton, held,
                              Qt::NoModifier);
            QApplication::sendEvent(&window, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, from + by, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, from + by, Qt::NoButton);
    };
    const QPoint rightEdge(before.width() - 2, before.height() / 2);
    context.automix.mixInProgress = true;
    drag(rightEdge, {120, 0});
    EXPECT_EQ(window.geometry(), before);
    EXPECT_EQ(context.statusLine, "The window keeps its size during a crossfade");
    context.automix.mixInProgress = false;
    drag(rightEdge, {120, 0});
    EXPECT_EQ(window.geometry().left(), before.left());
    EXPECT_EQ(window.geometry().width(), before.width() + 120);
    EXPECT_FALSE(context.layoutSettled);
    clock.advance(2000); // the fade-out, the new layout, the fade-in
    EXPECT_FALSE(window.frame().edgeDragging);
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0);
    clock.advance(2100);
    EXPECT_TRUE(context.layoutSettled);

    // The title strip still moves the window during a crossfade.
    context.automix.mixInProgress = true;
    auto* strip = window.findChild<QWidget*>("Paneltitle");
    const QPoint grip = strip->rect().center();
    const QPoint from = window.pos();
    const auto send = [strip](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent event(type, at, strip->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(strip, &event);
    };
    send(QEvent::MouseButtonPress, grip, Qt::LeftButton);
    EXPECT_TRUE(window.frame().titleDragging);
    send(QEvent::MouseMove, grip + QPoint(30, 10), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, grip + QPoint(30, 10), Qt::NoButton);
    EXPECT_EQ(window.pos(), from + QPoint(30, 10));
    EXPECT_FALSE(window.frame().titleDragging);
    EXPECT_TRUE(context.heartbeat.watchdogArmed());
}

// The maximise icon fades out, toggles between maximised and normal, and fades back in.
TEST_F(MainWindowRun, TheMaximiseIconTogglesThroughAFade) {
    ASSERT_TRUE(window.startUp());
    clock.advance(12000);
    window.showNormal();
    auto* maximise = window.findChild<QToolButton*>("imaximize");
    ASSERT_TRUE(maximise);
    maximise->click();
    EXPECT_FALSE(window.isMaximized()) << "not before the fade-out";
    clock.advance(3000);
    EXPECT_TRUE(window.isMaximized());
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0);
    maximise->click();
    clock.advance(3000);
    EXPECT_FALSE(window.isMaximized());
}

// The compact icon gives the size the screen calls for: 1024 × 600 from a large window and the
// whole desktop from a small one, or a maximised window on a low screen. The panels scroll in
// a window smaller than their layout.
TEST_F(MainWindowRun, TheCompactIconTogglesTheWindowSize) {
    ASSERT_TRUE(window.startUp());
    clock.advance(12000);
    auto* compact = window.findChild<QToolButton*>("imaxscreen");
    ASSERT_TRUE(compact);
    EXPECT_EQ(compact->toolTip(), "Mimimize or maximize Corvala");
    const QScreen* screen = QGuiApplication::primaryScreen();
    window.showNormal();
    window.resize(1300, 1000);
    compact->click();
    EXPECT_EQ(window.size(), QSize(1300, 1000)) << "the window fades out first";
    clock.advance(3000);
    if (screen->size().height() < 651) {
        EXPECT_TRUE(window.isMaximized());
        return;
    }
    EXPECT_EQ(window.size(), QSize(1024, 600));
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0) << "and fades back in";
    compact->click();
    clock.advance(3000);
    const QRect desktop = screen->availableVirtualGeometry();
    EXPECT_EQ(window.size(), QSize(desktop.width() - 16, desktop.height() - 60));
}

// The deck row fits a 1366-pixel laptop screen unscrolled and shares a wider window among its
// panels; a 1024 × 600 window may scroll, but no panel ever covers another or is squeezed.
TEST_F(MainWindowRun, TheDeckRowFitsALaptopScreenAndNeverOverlaps) {
    ASSERT_TRUE(window.startUp());
    clock.advance(12000);
    window.showNormal();
    auto* body = window.findChild<QWidget*>("Panelbody");
    ASSERT_TRUE(body);
    EXPECT_LE(body->minimumSizeHint().width(), 1346);
    const char* row[] = {"Paneltempo1",  "Panelplay1", "Panelmixer",
                         "Panelmonitor", "Panelplay2", "Paneltempo2"};
    int deckWidthAtLaptop = 0;
    for (const QSize size : {QSize(1024, 600), QSize(1366, 768), QSize(1920, 1080)}) {
        window.resize(size);
        QApplication::processEvents();
        std::vector<QRect> placed;
        for (const char* name : row) {
            auto* panel = window.findChild<QWidget*>(name);
            // A narrow window shows the monitor in the mixer's place, by its switch.
            const bool takingTurns = window.findChild<QWidget*>("lmixmon")->isVisible();
            if (takingTurns && panel && !panel->isVisible()) continue;
            ASSERT_TRUE(panel && panel->isVisible()) << name;
            const QRect rect(panel->mapTo(body, QPoint(0, 0)), panel->size());
            EXPECT_GE(rect.width(), panel->minimumSizeHint().width()) << name << " squeezed";
            EXPECT_LE(rect.right(), body->width()) << name << " cut at " << size.width();
            for (const QRect& other : placed)
                EXPECT_FALSE(rect.intersects(other)) << name << " overlaps at " << size.width();
            placed.push_back(rect);
        }
        if (size.width() >= 1366) {
            EXPECT_LE(body->width(), body->parentWidget()->width())
                << "scrolls at " << size.width();
        }
        const int deckWidth = window.findChild<QWidget*>("Panelplay1")->width();
        if (size.width() == 1366) deckWidthAtLaptop = deckWidth;
        if (size.width() == 1920) {
            EXPECT_GT(deckWidth, deckWidthAtLaptop + 150) << "the decks take the extra width";
        }
    }
}

TEST_F(MainWindowRun, TheSplashClosesAsTheWindowShows) {
    QWidget splash;
    splash.show();
    window.closeSplashWhenShown(&splash);
    ASSERT_TRUE(window.startUp());
    EXPECT_TRUE(splash.isVisible());
    clock.advance(3000); // the second stage shows the window
    ASSERT_TRUE(window.isVisible());
    EXPECT_FALSE(splash.isVisible());
}

// Each view button fades the window out, arranges its view and fades it in; a press while the
// window settles, during a crossfade or on the open view does nothing; the open view is saved.
TEST_F(MainWindowRun, TheViewButtonsArrangeTheWindowThroughAFade) {
    ASSERT_TRUE(window.startUp());
    clock.advance(12000);
    const auto shown = [this](const char* name) {
        auto* widget = window.findChild<QWidget*>(name);
        return widget && widget->isVisible();
    };
    const auto press = [this](const char* name) {
        auto* button = window.findChild<QToolButton*>(name);
        ASSERT_TRUE(button) << name;
        button->click();
    };
    EXPECT_EQ(window.frame().currentView, app::View::ListView);
    EXPECT_TRUE(shown("StringGridlib") && shown("StringGridcue"));

    press("lvinil");
    EXPECT_EQ(window.frame().currentView, app::View::ListView) << "not before the fade-out";
    EXPECT_FALSE(window.findChild<QWidget*>("llist")->isVisible()) << "icons hidden";
    clock.advance(1500);
    EXPECT_EQ(window.frame().currentView, app::View::PlatterView);
    EXPECT_TRUE(shown("platterPanel"));
    EXPECT_FALSE(shown("StringGridlib") || shown("StringGridcue"));
    EXPECT_TRUE(context.vinyl.platterShown);
    press("lconsole");
    clock.advance(1500);
    EXPECT_EQ(window.frame().currentView, app::View::PlatterView) << "ignored while settling";
    clock.advance(2000);
    EXPECT_TRUE(context.layoutSettled);
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0);

    press("lconsole");
    clock.advance(1500);
    EXPECT_EQ(window.frame().currentView, app::View::ConsoleView);
    EXPECT_TRUE(shown("Paneleqconsole1") && shown("Paneleqconsole2") && shown("StringGridcue"));
    EXPECT_FALSE(shown("StringGridlib") || shown("platterPanel"));
    EXPECT_FALSE(context.vinyl.platterShown);
    clock.advance(2500);

    press("lwave");
    clock.advance(3500);
    EXPECT_EQ(window.frame().currentView, app::View::WaveformView);
    EXPECT_TRUE(shown("StringGridcue"));
    EXPECT_FALSE(shown("StringGridlib") || shown("Paneleqconsole1"));
    EXPECT_TRUE(context.waves[0].view.maximized && context.waves[1].view.maximized)
        << "both waveforms share the free height";

    clock.advance(2500);
    context.automix.mixInProgress = true;
    press("llist");
    clock.advance(3500);
    EXPECT_EQ(window.frame().currentView, app::View::WaveformView) << "not during a crossfade";
    EXPECT_EQ(context.statusLine, "List mode after the crossfade") << "the wait is shown";
    context.automix.mixInProgress = false;
    clock.advance(3500);
    EXPECT_EQ(window.frame().currentView, app::View::ListView) << "but as soon as it ends";
    clock.advance(2500);

    context.automix.mixInProgress = true;
    press("lconsole");
    press("llist"); // the latest request wins: the open view cancels the wait
    context.automix.mixInProgress = false;
    clock.advance(3500);
    EXPECT_EQ(window.frame().currentView, app::View::ListView);
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0) << "the open view's button does nothing";

    window.close();
    clock.advance(1000);
    EXPECT_EQ(context::readSettings((dir.path() / "list/corvala.ini").string()).view, 4);
}

TEST_F(MainWindowRun, TheSavedViewOpensAtStart) {
    corvala::testing::writeFile(dir.path() / "list/corvala.ini", "2;\r\n");
    ASSERT_TRUE(window.startUp());
    clock.advance(12000);
    EXPECT_EQ(window.frame().currentView, app::View::PlatterView);
    EXPECT_TRUE(window.findChild<QWidget*>("platterPanel")->isVisible());
    EXPECT_FALSE(window.findChild<QWidget*>("StringGridcue")->isVisible());
}

// "Zoom cue grid" gives the cue list the library's room and "Zoom play list" the other way
// round; a second press brings the hidden list back.
TEST_F(MainWindowRun, TheGridZoomsGiveOneListTheOthersRoom) {
    ASSERT_TRUE(window.startUp());
    clock.advance(12000);
    auto* library = window.findChild<QWidget*>("StringGridlib");
    auto* cue = window.findChild<QWidget*>("StringGridcue");
    auto* cueZoom = window.findChild<QToolButton*>("izoom3");
    auto* libraryZoom = window.findChild<QToolButton*>("izoom4");
    ASSERT_TRUE(library && cue && cueZoom && libraryZoom);
    EXPECT_EQ(cueZoom->toolTip(), "Zoom cue grid");
    EXPECT_EQ(libraryZoom->toolTip(), "Zoom play list");
    const int cueWidth = cue->width();
    cueZoom->click();
    EXPECT_FALSE(library->isVisible());
    EXPECT_TRUE(cue->isVisible());
    QApplication::processEvents();
    EXPECT_GT(cue->width(), cueWidth);
    clock.advance(2500);
    libraryZoom->click();
    EXPECT_TRUE(library->isVisible());
    EXPECT_FALSE(cue->isVisible()) << "one zoom at a time";
    clock.advance(2500);
    libraryZoom->click();
    EXPECT_TRUE(library->isVisible() && cue->isVisible());
    context.automix.mixInProgress = true;
    cueZoom->click();
    EXPECT_TRUE(library->isVisible()) << "not during a crossfade";
    EXPECT_EQ(context.statusLine, "Zoom cue grid after the crossfade");
    context.automix.mixInProgress = false;
    clock.advance(2500);
    EXPECT_FALSE(library->isVisible()) << "but once it is over and the window has settled";
}

// Every one of the settings file's values is applied at start and collected at shut-down: a
// file of values none of which is the default comes back unchanged, and the program shows them.
TEST_F(MainWindowRun, EverySettingSurvivesARestart) {
    library::LibraryList crate{"Crate", library::ListKind::Library, "", {}};
    for (const char* title : {"One", "Two", "Three"})
        crate.entries.push_back(
            {std::string("/m/") + title + ".mp3", title, "", "", "", "", "", "00:03.000", "000.0"});
    library::ListCatalog catalog;
    catalog.entries.push_back({"Crate", ".ldj", "3", "9", ""});
    catalog.entries.push_back({"Shelf", ".ldj", "0", "0", ""});
    ASSERT_TRUE(library::saveList(dir.path() / "list", crate, catalog, 1).ok);
    crate.name = "Shelf";
    ASSERT_TRUE(library::saveList(dir.path() / "list", crate, catalog, 2).ok);
    corvala::testing::writeFile(dir.path() / "list/cuename.ndj", "Cue list\r\nSet\r\nLate\r\n");
    const std::string track = (dir.path() / "a.wav").string();
    corvala::testing::writeFile(dir.path() / "list/Late.cdj",
                                "Path of titles;From List;2 Cue Songs.;\r\n" + track +
                                    ";Crate;First;00:20.000;Halvorn;2026;House;;124.0;Tapes;\r\n" +
                                    track +
                                    ";Crate;Second;00:20.000;Halvorn;2026;House;;124.0;Tapes;\r\n");

    context::Settings saved;
    saved.view = 2; // the vinyl view
    saved.cueListNamesRow = 2;
    saved.cueRow = 2;
    saved.libraryNamesRow = 2;
    saved.libraryRow = 3;
    saved.windowWidth = 760;
    saved.windowHeight = 540;
    saved.masterSliderTop = 30;
    saved.waveformOff = 1;
    saved.gridColours = 0;
    saved.monitorSync = 1;
    saved.jingleSliderTop = 20;
    saved.customMixSeconds = 12;
    saved.customMixText = "12";
    saved.gradient = 0;
    saved.metersShown = 0;
    saved.currentLineOff = 1;
    saved.waveMode1 = 1;
    saved.waveMode2 = 0;
    saved.listFontSize = app::listFontFor(app::kLayoutWidth).pointSize; // follows the width
    saved.listFontName = "DejaVu Serif";
    saved.hintsOn = 0;
    saved.cueListNamesWidth = 99;
    saved.libraryNamesWidth = 111;
    saved.cueColumnWidths = {0, 90, 210, 120, 100, 70, 80, 50, 60, 150};
    saved.libraryColumnWidths = {0, 230, 140, 120, 75, 85, 45, 55, 160};
    saved.outputDeviceIndex = 1; // this machine's one output: the Default row
    saved.monitorDeviceIndex = 0;
    const std::string line = context::settingsLine(saved);
    corvala::testing::writeFile(dir.path() / "list/corvala.ini", line);

    ASSERT_TRUE(window.startUp());
    clock.advance(12000);
    EXPECT_EQ(window.frame().currentView, app::View::PlatterView);
    EXPECT_EQ(context.cue.selectedCueListRow, 2);
    EXPECT_EQ(context.cue.selectedCueRow, 2);
    EXPECT_EQ(context.library.selectedListRow, 2);
    EXPECT_EQ(window.findChild<QTableView*>("StringGridlib")->currentIndex().row(), 2);
    EXPECT_EQ(context.automix.customText, "12");
    EXPECT_EQ(context.jingles.sliderTop, 20);
    EXPECT_EQ(context.mixer.master.offset, 30);
    EXPECT_EQ(window.findChild<QTableView*>("StringGridcue")->font().family(), "DejaVu Serif");
    EXPECT_EQ(window.findChild<QTableView*>("StringGridcue")->columnWidth(2), 210);
    EXPECT_FALSE(context.waveSwitches.showLineWave);

    window.close();
    clock.advance(1000);
    expectShutDown();
    std::ifstream file(dir.path() / "list/corvala.ini", std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(written, line);
}

struct OutsideQuit {
    const char* what;
    std::int64_t afterMs; // after start-up began
    bool windowDestroyed; // else a quit signal
};

// A quit signal, or the window system destroying the window, shuts down as the close button
// does; asked for while starting, the quit waits until start-up has completed.
class QuitFromOutside : public MainWindowRun, public ::testing::WithParamInterface<OutsideQuit> {
  protected:
    // What the X connection hands the program when another client destroys its window.
    void destroyNativeWindow() {
        xcb_destroy_notify_event_t event{};
        event.response_type = XCB_DESTROY_NOTIFY;
        event.window = static_cast<xcb_window_t>(window.winId());
        qintptr result = 0;
        QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", &event,
                                                                &result);
    }
};

TEST_P(QuitFromOutside, ShutsDownInOrder) {
    ASSERT_TRUE(window.startUp());
    clock.advance(GetParam().afterMs);
    if (GetParam().windowDestroyed)
        destroyNativeWindow();
    else
        window.requestQuit();
    clock.advance(15000);
    expectShutDown();
}

INSTANTIATE_TEST_SUITE_P(MainWindow, QuitFromOutside,
                         ::testing::Values(OutsideQuit{"signalWhileStarting", 500, false},
                                           OutsideQuit{"signalOnceStarted", 12000, false},
                                           OutsideQuit{"windowDestroyed", 12000, true}),
                         [](const auto& info) { return std::string(info.param.what); });

} // namespace

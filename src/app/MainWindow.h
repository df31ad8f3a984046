#pragma once
// The main window TCorvalaLP: a borderless dark frame with the title strip, the two decks,
// the list area and the session log. It owns the Program, runs the start-up stages and
// the window fade, and hands the function keys and the close request to the program's logic.

#include "app/WindowFrame.h"
#include "context/Settings.h"

#include <QPointer>
#include <QWidget>

class QHBoxLayout;

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLayout;
class QVBoxLayout;

namespace corvala::audio {
class AudioEngine;
}
namespace corvala::deck {
class DeckPanel;
}
namespace corvala::ui {
class TitleStrip;
}
namespace corvala::mixer {
class MixerPanel;
class MonitorPanel;
} // namespace corvala::mixer

namespace corvala::program {
struct Program;
class WaveControls;
} // namespace corvala::program
namespace corvala::fx::view {
class EqualiserPanel;
class FxDrawer;
} // namespace corvala::fx::view
namespace corvala::tempo::view {
class TempoColumn;
}
namespace corvala::points::view {
class PointsPanel;
}
namespace corvala::wave {
class WavePanel;
}
namespace corvala::record {
class RecordPanel;
}
namespace corvala::vinyl::view {
class PlatterPanel;
}
namespace corvala::devices {
class DevicePanel;
class PanelSwap;
} // namespace corvala::devices
namespace corvala::jingles {
class JinglePanel;
}
namespace corvala::context {
class Clock;
class DataFolderLock;
class SettingsAutosave;
class Timer;
} // namespace corvala::context

namespace corvala::app {

class ListView;
class AboutPanel;
class KeyOverview;
class SetupPanel;
class SessionLogPanel;
class WindowLoss;
using context::Clock;
using context::Timer;

class MainWindow : public QWidget {
    Q_OBJECT
  public:
    MainWindow(audio::AudioEngine& engine, Clock& clock, QWidget* parent = nullptr);
    ~MainWindow() override;

    program::Program& context() { return *context_; }
    const FrameState& frame() const { return frame_; }
    // The window-creation steps; false when the program must end (no audio). `openedFiles`
    // (from the command line) make up the cue list the decks start with.
    bool startUp(const std::vector<std::string>& openedFiles = {});
    // Saves a picture of the window to `path` once start-up has settled, then closes.
    void screenshotWhenSettled(const QString& path);
    // The splash closes as this window shows: kept on top, it would cover the program.
    void closeSplashWhenShown(QWidget* splash);
    // Shuts the program down in order, as the close button does. Asked for while starting, it
    // waits until start-up has completed: a quit signal must not be lost.
    void requestQuit();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildLayout();
    QWidget* scrolledBody(QLayout* body);
    QWidget* makeListArea();
    QWidget* makeWaveBand();
    QLayout* makeRecordAndJingles();
    QWidget* makeMixerOrMonitor();
    void showEffects(bool shown);
    void refreshWaveBand();
    // The four views and the grid zooms.
    void connectViews();
    void requestView(View wanted);
    void holdUntilMixEnds(const std::string& what, std::function<void()> change);
    void runHeldChange();
    void unsettleLayout();
    void startFadeOut(int afterFade);
    void fadedOut();
    void openView(View view);
    void arrangeView();
    void toggleGridZoom(bool& zoomed, bool& other);
    void toggleMaximised();
    void resizeSettled();
    void placeFxDrawer(std::size_t deck);
    void connectUserInterface();
    void connectSetup();
    void askHints();
    bool hintSuppressed(const QEvent* event) const;
    void chooseListFont();
    QFont listFont() const;
    void adjustListFont();
    void refreshAll();
    bool lockDataFolder();
    void applyWindowPlan();
    void fitPanels();
    // The deck row as the window's width allows (MainWindowCompact.cpp).
    void fitToWidth();
    void applyCompactLevel(int level);
    void swapMixerAndMonitor();
    void stackConsoleEqualisers(bool stacked);
    void secondStage();
    void fadeTick();
    void fadeInDone();
    void toggleFaderFx();
    static int edgeGrab();
    void requestCompactWindow();
    void toggleCompactWindow();
    void relayoutAfterDrag();
    void startClosing();
    void finishShutDown();
    void collectSettings();

    std::unique_ptr<context::DataFolderLock> dataLock_;
    std::unique_ptr<context::SettingsAutosave> settingsAutosave_;
    context::Settings settingsOnDisk_; // as read at start-up
    std::unique_ptr<program::Program> context_;
    std::unique_ptr<program::WaveControls> waveControls_;
    ui::TitleStrip* title_ = nullptr;
    std::array<deck::DeckPanel*, 2> decks_{};
    std::array<tempo::view::TempoColumn*, 2> tempo_{}; // beside each deck, on its outer side
    mixer::MixerPanel* mixer_ = nullptr;
    record::RecordPanel* record_ = nullptr;
    jingles::JinglePanel* jingles_ = nullptr;
    mixer::MonitorPanel* monitor_ = nullptr;
    devices::DevicePanel* devices_ = nullptr;
    devices::PanelSwap* panelSwap_ = nullptr;
    std::array<wave::WavePanel*, 2> waves_{};
    std::array<points::view::PointsPanel*, 2> points_{};
    std::array<QHBoxLayout*, 2> waveRows_{};
    std::array<fx::view::FxDrawer*, 2> fx_{}; // over the deck's waveform row while open
    QWidget* waveBand_ = nullptr;
    vinyl::view::PlatterPanel* platters_ = nullptr; // in place of the lists in the vinyl view
    std::array<fx::view::EqualiserPanel*, 2> consoleEqualisers_{}; // beside the cue list
    QWidget* listArea_ = nullptr;
    QHBoxLayout* listRow_ = nullptr;
    QVBoxLayout* leftEqualisers_ = nullptr; // the first equaliser, the second under it if narrow
    bool equalisersStacked_ = false;
    FrameState frame_;
    QSize laidOutSize_; // the size the last resize relayout was for
    QVBoxLayout* body_ = nullptr;
    QHBoxLayout* deckRow_ = nullptr;
    QWidget* mixerOrMonitor_ = nullptr; // the switch between them in a narrow window
    int compactLevel_ = 0;
    bool monitorInFront_ = false; // in a narrow window the monitor stands in the mixer's place
    bool bandMaximized_ = false;
    ListView* listView_ = nullptr;
    SessionLogPanel* log_ = nullptr;
    AboutPanel* about_ = nullptr;
    SetupPanel* setup_ = nullptr;
    KeyOverview* keys_ = nullptr;
    QFont shownListFont_; // what the list grids show now
    struct EdgeDrag {
        Edge edge;
        QRect start;
        QPoint pressedAt;
    };
    std::optional<EdgeDrag> edgeDrag_; // an edge followed by hand, where the desktop cannot
    std::unique_ptr<Timer> secondStage_, fade_, titleIcons_, settle_, popupHide_, resize_;
    std::function<void()> heldChange_; // asked for during a crossfade; runs after it
    std::unique_ptr<Timer> heldCheck_;  // runs while a change is held
    int opacity_ = 0;
    QString screenshotPath_;
    QPointer<QWidget> splash_;
    std::unique_ptr<WindowLoss> windowLoss_;
    bool quitRequested_ = false;
};

} // namespace corvala::app

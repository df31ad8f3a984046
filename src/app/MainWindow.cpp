/*
 * Builds the frameless main window out of panels that all hold one Program, which the window owns,
 * and pushes that program's state into them through refreshAll. Start-up runs in stages. startUp
 * works synchronously: it locks the data folder, starts audio, reads settings, sets up devices,
 * jingles and lists, then arms secondStage. secondStage shows the window at zero opacity, opens
 * the saved view, starts the settings autosave and the fade timer. The first completed fade-in
 * starts titleIcons_, which marks start-up complete and starts settle_. Closing is refused until
 * then, and afterwards goes through a fade-out. An application-wide event filter sends the
 * function keys to handleFunctionKey before any control sees them.
 */
#include "app/MainWindow.h"

#include "app/AboutPanel.h"
#include "app/FunctionKeys.h"
#include "app/GridWidths.h"
#include "app/ListView.h"
#include "app/SessionLogPanel.h"
#include "app/Startup.h"
#include "app/WindowLoss.h"
#include "audio/AudioEngine.h"
#include "automix/SlideTime.h"
#include "context/DataFolderLock.h"
#include "context/SettingsAutosave.h"
#include "context/SettingsFit.h"
#include "cue/view/CueGrid.h"
#include "cue/view/CuePanel.h"
#include "deck/DeckTicker.h"
#include "deck/view/DeckPanel.h"
#include "devices/Devices.h"
#include "devices/view/DevicePanel.h"
#include "devices/view/PanelSwap.h"
#include "fx/EqPresets.h"
#include "fx/view/EqualiserPanel.h"
#include "fx/view/FxDrawer.h"
#include "jingles/Jingles.h"
#include "jingles/view/JinglePanel.h"
#include "library/view/LibraryPanel.h"
#include "mixer/Master.h"
#include "mixer/view/MixerPanel.h"
#include "mixer/view/MonitorPanel.h"
#include "points/view/PointsPanel.h"
#include "program/PresetStartup.h"
#include "program/SetupSwitches.h"
#include "program/Program.h"
#include "program/WaveControls.h"
#include "program/WaveSettings.h"
#include "record/RecordRepair.h"
#include "record/view/RecordPanel.h"
#include "tempo/view/TempoColumn.h"
#include "text/ListFile.h"
#include "text/TimeText.h"
#include "ui/TitleStrip.h"
#include "vinyl/view/PlatterPanel.h"
#include "wave/view/WavePanel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace corvala::app {

namespace {
// Period of the repeating fade timer; every opacity step below happens once per tick.
constexpr int kFadeMs = 30;
// The window is ready once startUp returns: the second stage waits only for the event loop to
// run, the first fade-in is short and the layout is settled at its end. Started from a waiting
// splash that way, Play is taken well within three seconds of launch.
constexpr int kSecondStageMs = 50;
constexpr int kFirstFadeStep = 32; // 8 ticks of 30 ms
// Fades after the first one move 10 of 255 per tick, so a full fade-in from 0 takes 26 ticks,
// about 780 ms.
constexpr int kLaterFadeStep = 10;
constexpr int kTitleIconsMs = 500;
constexpr int kSettleMs = 2000;
constexpr int kPopupHideMs = 1000;
constexpr int kResizeMs = 100;
constexpr int kHeldCheckMs = 100;
// Fixed width of each deck's points panel, left of its waveform.
constexpr int kPointsSlotWidth = 300;
const QColor kWindowGround(0x11, 0x13, 0x17);
const QColor kWindowFrame(0x2c, 0x31, 0x3a);

// QString::fromStdString reads the bytes as UTF-8.
QString text(const std::string& value) {
    return QString::fromStdString(value);
}

// The primary screen's available area, which leaves out task bars; the settings' sizes are fitted
// to it.
context::ScreenRoom screenRoom() {
    const QSize area = QGuiApplication::primaryScreen()->availableGeometry().size();
    return {area.width(), area.height()};
}
} // namespace

// waveControls_ is built from *context_, so context_ must be declared before it in the class for
// the program to exist at that point.
MainWindow::MainWindow(audio::AudioEngine& engine, Clock& clock, QWidget* parent)
    : QWidget(parent), context_(std::make_unique<program::Program>(engine, clock)),
      waveControls_(std::make_unique<program::WaveControls>(*context_)) {
    setObjectName("TCorvalaLP");
    setWindowTitle("Corvala  by  Halvorn");
    setWindowFlag(Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    buildLayout();
    connectUserInterface();
    // Because the filter is installed on the application, key presses for every widget pass
    // through eventFilter first.
    qApp->installEventFilter(this); // key preview: the function keys reach us first
    windowLoss_ = std::make_unique<WindowLoss>(*this, [this] { requestQuit(); });
    qApp->installNativeEventFilter(windowLoss_.get());
    secondStage_ = clock.makeTimer(kSecondStageMs, true, [this] { secondStage(); });
    fade_ = clock.makeTimer(kFadeMs, false, [this] { fadeTick(); });
    // Start-up counts as complete only here. A quit requested earlier was refused by startClosing,
    // so it is replayed now.
    titleIcons_ = clock.makeTimer(kTitleIconsMs, true, [this] {
        context_->startupComplete = true;
        title_->setIconsVisible(true);
        settle_->start();
        if (quitRequested_) startClosing();
    });
    // A --screenshot run grabs the window only after the layout has settled and start-up is
    // complete, then closes itself.
    settle_ = clock.makeTimer(kSettleMs, true, [this] {
        context_->layoutSettled = true;
        if (context_->startupComplete) title_->setIconsVisible(true);
        popupHide_->start();
        if (!screenshotPath_.isEmpty() && context_->startupComplete) {
            grab().save(screenshotPath_);
            startClosing();
        }
    });
    popupHide_ = clock.makeTimer(kPopupHideMs, true, [] {});
    resize_ = clock.makeTimer(kResizeMs, true, [this] { resizeSettled(); });
    heldCheck_ = clock.makeTimer(kHeldCheckMs, false, [this] { runHeldChange(); });
}

// The filters are removed first so that no event reaches a window whose members are being
// destroyed.
MainWindow::~MainWindow() {
    qApp->removeNativeEventFilter(windowLoss_.get());
    qApp->removeEventFilter(this);
    // The panels hold the program by reference; QWidget would delete them only after the
    // program (a member) is gone, so they go first.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

// The deck row ends up as tempo 1, deck 1, mixer, monitor, deck 2, tempo 2, because tempo_[0] is
// inserted at 0 after the others. Only the decks have stretch 1, so extra width goes to them.
void MainWindow::buildLayout() {
    title_ = new ui::TitleStrip(this);
    auto* decks = new QHBoxLayout;
    deckRow_ = decks;
    decks->setSpacing(10);
    decks_[0] = new deck::DeckPanel(*context_, 1, this);
    mixer_ = new mixer::MixerPanel(*context_, this);
    monitor_ = new mixer::MonitorPanel(*context_, this);
    decks_[1] = new deck::DeckPanel(*context_, 2, this);
    decks->addWidget(decks_[0], 1);
    decks->addWidget(mixer_, 0, Qt::AlignTop);
    decks->addWidget(monitor_, 0, Qt::AlignTop);
    decks->addWidget(decks_[1], 1);
    for (int i = 0; i < 2; ++i)
        tempo_[i] = new tempo::view::TempoColumn(*context_, i + 1, this);
    decks->insertWidget(0, tempo_[0], 0, Qt::AlignTop);
    decks->addWidget(tempo_[1], 0, Qt::AlignTop);
    auto* body = new QVBoxLayout;
    body_ = body;
    body->setContentsMargins(10, 10, 10, 10);
    body->setSpacing(10);
    body->addLayout(decks);
    body->addLayout(makeRecordAndJingles());
    body->addWidget(makeWaveBand());
    // The list area takes stretch 1, so it gets the spare height unless a maximized waveform
    // claims a share of it.
    body->addWidget(makeListArea(), 1);
    auto* layout = new QVBoxLayout(this);
    // The border around the panels is the frame's edges, wide enough to take with the mouse.
    layout->setContentsMargins(edgeGrab(), edgeGrab(), edgeGrab(), edgeGrab());
    layout->setSpacing(0);
    layout->addWidget(title_);
    layout->addWidget(scrolledBody(body), 1);
    // The log and about panels are children but are kept out of any layout, so they float over the
    // others.
    log_ = new SessionLogPanel(*context_, this);
    about_ = new AboutPanel(context_->is64Bit, this);
    // The ground and the frame's line are painted here, not by a style sheet: a sheet on the
    // window would send every widget inside it through the slower style-sheet painting.
    QPalette ground = palette();
    ground.setColor(QPalette::Window, kWindowGround);
    setPalette(ground);
}

// Only the four one-pixel frame lines are drawn here; the ground comes from autoFillBackground
// with the palette's Window colour.
void MainWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int w = width(), h = height();
    for (const QRect& edge :
         {QRect(0, 0, w, 1), QRect(0, h - 1, w, 1), QRect(0, 0, 1, h), QRect(w - 1, 0, 1, h)})
        painter.fillRect(edge, kWindowFrame);
}

// Below its smallest layout the window scrolls over the panels instead of outgrowing the screen.
QWidget* MainWindow::scrolledBody(QLayout* body) {
    auto* content = new QWidget;
    content->setObjectName("Panelbody");
    content->setLayout(body);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // With a resizable widget the content follows the viewport, and scroll bars appear only once
    // the viewport falls below the content's minimum size.
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    // The window's own ground shows through, as it did behind the panels.
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    // Each bar gets its own sheet instead of the window getting one, for the painting reason given
    // in buildLayout. The sheet sets the line buttons to zero size, so only the handle remains.
    for (QScrollBar* bar : {scroll->horizontalScrollBar(), scroll->verticalScrollBar()})
        bar->setStyleSheet("QScrollBar { background: #111317; border: 0; }"
                           "QScrollBar:vertical { width: 10px; }"
                           "QScrollBar:horizontal { height: 10px; }"
                           "QScrollBar::handle { background: #2c323c; border-radius: 4px;"
                           " margin: 2px; }"
                           "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
                           "QScrollBar::add-page, QScrollBar::sub-page { background: none; }");
    return scroll;
}

// The lists, or the turntables in their place, or the cue list between both decks' equalisers.
QWidget* MainWindow::makeListArea() {
    // The list view and the turntables share the row at stretch 1 with only one of them visible.
    // The two console equalisers start hidden. The left one sits in a column with a stretch under
    // it, so it stays at the top.
    listArea_ = new QWidget(this);
    listArea_->setObjectName("listArea");
    auto* row = new QHBoxLayout(listArea_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    listView_ = new app::ListView(*context_, listArea_);
    platters_ = new vinyl::view::PlatterPanel(*context_, listArea_);
    platters_->hide();
    for (std::size_t i = 0; i < consoleEqualisers_.size(); ++i) {
        auto* panel =
            new fx::view::EqualiserPanel(*context_, context_->deck(int(i) + 1), listArea_);
        panel->setObjectName(QString("Paneleqconsole%1").arg(i + 1));
        panel->button(fx::kOkButton)->hide(); // it belongs to the view
        panel->hide();
        consoleEqualisers_[i] = panel;
    }
    leftEqualisers_ = new QVBoxLayout;
    leftEqualisers_->setContentsMargins(0, 0, 0, 0);
    leftEqualisers_->setSpacing(10);
    leftEqualisers_->addWidget(consoleEqualisers_[0], 0, Qt::AlignTop);
    leftEqualisers_->addStretch(1);
    row->addLayout(leftEqualisers_);
    row->addWidget(listView_, 1);
    row->addWidget(platters_, 1);
    row->addWidget(consoleEqualisers_[1], 0, Qt::AlignTop);
    listRow_ = row;
    return listArea_;
}

// One compact row under the decks: the record button, the panel swap, then the devices and the
// jingle pads, which the swap trades for both decks' effect panels.
QLayout* MainWindow::makeRecordAndJingles() {
    auto* row = new QHBoxLayout;
    record_ = new record::RecordPanel(*context_, this);
    auto* devicesAndJingles = new QWidget(this);
    auto* inner = new QHBoxLayout(devicesAndJingles);
    inner->setContentsMargins(0, 0, 0, 0);
    devices_ = new devices::DevicePanel(*context_, devicesAndJingles);
    jingles_ = new jingles::JinglePanel(*context_, devicesAndJingles);
    inner->addWidget(devices_, 1);
    inner->addWidget(jingles_);
    // The swap trades devicesAndJingles for both decks' effect drawers and reports which way it
    // went through showEffects.
    panelSwap_ = new devices::PanelSwap(
        devicesAndJingles, [this](bool shown) { showEffects(shown); }, this);
    row->addWidget(record_, 0, Qt::AlignTop);
    row->addWidget(panelSwap_, 0, Qt::AlignVCenter);
    row->addWidget(makeMixerOrMonitor(), 0, Qt::AlignVCenter);
    row->addWidget(devicesAndJingles, 1);
    return row;
}

void MainWindow::showEffects(bool shown) {
    for (std::size_t i = 0; i < fx_.size(); ++i) {
        // Only drawers whose visibility differs from the request are toggled, so calling again
        // with the same value changes nothing. Each drawer is placed before it opens.
        if (shown == fx_[i]->isVisible()) continue;
        placeFxDrawer(i);
        fx_[i]->toggle();
    }
}

// Per deck a row: the slot the points panel goes into, then the deck's waveform.
QWidget* MainWindow::makeWaveBand() {
    waveBand_ = new QWidget(this);
    waveBand_->setObjectName("waveBand");
    auto* rows = new QVBoxLayout(waveBand_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    // Index deck - 1 maps decks 1 and 2 onto slots 0 and 1 of the points, waves, rows and fx
    // arrays.
    for (int deck : {1, 2}) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        auto* slot = new points::view::PointsPanel(*context_, deck, waveBand_);
        slot->setObjectName(QString("pointsSlot%1").arg(deck));
        slot->setFixedWidth(kPointsSlotWidth);
        connect(slot, &points::view::PointsPanel::pointsChanged, this, &MainWindow::refreshAll);
        points_[static_cast<std::size_t>(deck - 1)] = slot;
        auto*& panel = waves_[static_cast<std::size_t>(deck - 1)];
        panel = new wave::WavePanel(*context_, *waveControls_, deck, waveBand_);
        row->addWidget(slot);
        row->addWidget(panel, 1);
        rows->addLayout(row);
        waveRows_[static_cast<std::size_t>(deck - 1)] = row;
        // The drawer's parent is the window, not the band, and it is in no layout, so it can lie
        // over the waveform row.
        fx_[static_cast<std::size_t>(deck - 1)] =
            new fx::view::FxDrawer(*context_, context_->deck(deck), this);
    }
    return waveBand_;
}

// A deck's effect panels open over its waveform row, taller when their sliders need it.
void MainWindow::placeFxDrawer(std::size_t deck) {
    // The row's geometry is relative to waveBand_, so it is shifted by the band's position. Its
    // height grows to the drawer's hint when that is larger: a 120-pixel row with a hint of 180
    // gives a 180-pixel drawer.
    QRect area = waveRows_[deck]->geometry().translated(waveBand_->pos());
    area.setHeight(std::max(area.height(), fx_[deck]->sizeHint().height()));
    fx_[deck]->setGeometry(area);
}

// A maximized waveform takes its height from the list area.
void MainWindow::refreshWaveBand() {
    // The turntables, drawers and console equalisers are refreshed only while visible.
    if (platters_->isVisible()) platters_->refresh();
    for (auto* panel : waves_)
        panel->refresh();
    for (auto* panel : points_)
        panel->refresh();
    for (std::size_t i = 0; i < fx_.size(); ++i)
        if (fx_[i]->isVisible()) {
            placeFxDrawer(i);
            fx_[i]->refresh();
        }
    for (auto* panel : consoleEqualisers_)
        if (panel->isVisible()) panel->refresh();
    const bool maximized = context_->waves[0].view.maximized || context_->waves[1].view.maximized;
    // The stretch changes only when the maximized state flips. With either waveform maximized the
    // band has stretch 2 against the list area's 1, so it takes two thirds of the spare height.
    if (maximized == bandMaximized_) return;
    bandMaximized_ = maximized;
    body_->setStretchFactor(waveBand_, maximized ? 2 : 0);
}

void MainWindow::connectUserInterface() {
    context::UserInterface& ui = context_->ui;
    // Program-side code reaches dialogs only through these callbacks; ask reports true only for
    // Yes.
    ui.warn = [this](const std::string& message) {
        QMessageBox::warning(this, "Corvala", text(message));
    };
    ui.inform = [this](const std::string& message) {
        QMessageBox::information(this, "Corvala", text(message));
    };
    ui.ask = [this](const std::string& message) {
        return QMessageBox::question(this, "Corvala", text(message)) == QMessageBox::Yes;
    };
    ui.refresh = [this] { refreshAll(); };
    ui.browseFiles = [this](const std::string& folder, const std::string& title,
                            const std::string& filter) {
        QFileDialog::getOpenFileName(this, text(title), text(folder), text(filter));
    };
    connect(title_, &ui::TitleStrip::closeRequested, this, &MainWindow::startClosing);
    connect(title_, &ui::TitleStrip::minimiseRequested, this, &QWidget::showMinimized);
    connect(title_, &ui::TitleStrip::maximiseRequested, this, [this] {
        // While an automix mix runs, the maximise toggle is deferred through holdUntilMixEnds
        // instead of fading at once.
        if (!context_->automix.mixInProgress) return startFadeOut(kToggleMaximised);
        holdUntilMixEnds("Maximise", [this] { startFadeOut(kToggleMaximised); });
    });
    for (std::size_t i = 0; i < decks_.size(); ++i)
        connect(decks_[i], &deck::DeckPanel::fxRequested, this, [this, i] {
            placeFxDrawer(i);
            fx_[i]->toggle();
        });
    connect(title_, &ui::TitleStrip::aboutRequested, about_, &AboutPanel::showCentred);
    connectSetup();
    connect(title_, &ui::TitleStrip::faderFxRequested, this, &MainWindow::toggleFaderFx);
    connect(title_, &ui::TitleStrip::compactRequested, this, &MainWindow::requestCompactWindow);
    connectViews();
    connect(title_, &ui::TitleStrip::logRequested, log_, [this] { log_->toggle(); });
}

// The window caption is replaced only when the program gives a non-empty one, and the log panel is
// refreshed only while shown. A loadText of "12.50" shows as "CPU 12.50 %"; an empty one clears
// the label.
void MainWindow::refreshAll() {
    for (auto* panel : decks_)
        panel->refresh();
    for (auto* column : tempo_)
        column->refresh();
    mixer_->refresh();
    monitor_->refresh();
    record_->refresh();
    devices_->refresh();
    jingles_->refresh();
    refreshWaveBand();
    title_->setStatus(text(context_->statusLine));
    title_->setLoad(context_->loadText.empty() ? QString()
                                               : "CPU " + text(context_->loadText) + " %");
    if (!context_->windowCaption.empty()) setWindowTitle(text(context_->windowCaption));
    if (context_->log.panelVisible) log_->refreshIfChanged();
    if (listView_) listView_->refresh();
}

// Returns false, before anything else is set up, when the data folder is locked elsewhere or audio
// cannot start. The processEvents calls let pending events run between the long steps.
bool MainWindow::startUp(const std::vector<std::string>& openedFiles) {
    program::Program& context = *context_;
    context.clock.processEvents();
    // Settings fall back to defaults until the file has been read.
    context.settings = context::Settings{};
    move(0, 0);
    context.exeFolder = QCoreApplication::applicationDirPath().toStdString() + "/";
    context.dataRoot = defaultDataRoot();
    if (!lockDataFolder()) return false;
    context.audioSetup = context::readAudioSetup(context.dataPath(context::kAudioSetupFile));
    if (!startAudio(context)) {
        QMessageBox::warning(nullptr, "Corvala", kAudioStartWarning);
        return false;
    }
    createDataFolders(context);
    context.clock.processEvents();
    settingsOnDisk_ = context::readSettings(context.dataPath("list/corvala.ini"));
    // What the file holds, not what the screen can use: a hostile value differs from its fitted
    // form, so the first check writes the fitted one over it.
    context.settings = context::fittedSettings(settingsOnDisk_, screenRoom());
    program::restoreMoreSettings(context);
    // Each autosave first gathers the window's current state into the settings, then hands over
    // the result.
    settingsAutosave_ = std::make_unique<context::SettingsAutosave>(
        context.clock, context.dataPath("list/corvala.ini"), [this] {
            collectSettings();
            return context_->settings;
        });
    // Before the jingles: reopening the saved output frees every stream of the start-up one.
    devices::setUpDevices(context, context.devices);
    jingles::initJingles(context.jingles, context.exeFolder);
    jingles::restoreJingleSlider(context.engine, context.jingles, context.settings.jingleSliderTop);
    jingles::playWelcomeJingle(context.engine, context.jingles);
    context.clock.processEvents();
    program::applyWaveSettings(context, context.settings);
    applyWindowPlan();
    adjustListFont();
    // A negative customMixSeconds means no custom mix was saved.
    if (context.settings.customMixSeconds >= 0) {
        context.automix.customText = context.settings.customMixText;
        automix::chooseCustomMix(context);
    }
    loadLibraryAtStart(context);
    record::listCutRecordings(context.recordDesk());
    program::loadPositionPresets(context);
    program::loadEqualiserPresets(context);
    openFilesAtStart(context, openedFiles);
    loadCueListAtStart(context);
    refreshAll();
    secondStage_->start();
    context.loadText = text::fixedDecimals(context.engine.cpu(), 2);
    return true;
}

// The lock stays held as long as dataLock_ lives, which is the window's lifetime.
bool MainWindow::lockDataFolder() {
    dataLock_ = std::make_unique<context::DataFolderLock>(context_->dataRoot);
    if (!dataLock_->held()) {
        QMessageBox::warning(nullptr, "Corvala", text(dataLock_->refusal()));
        return false;
    }
    // Saves that a killed program left half done; no other writer can run now.
    text::removeUnfinishedWrites(context_->dataPath("list"));
    return true;
}

// The saved size is first fitted to the available area, then planned against the whole virtual
// desktop. Centring moves the window's own centre onto the desktop's centre.
void MainWindow::applyWindowPlan() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen->virtualGeometry();
    const QSize area = screen->availableGeometry().size();
    const context::Settings& settings = context_->settings;
    const SavedSize saved =
        fitSavedSize({settings.windowWidth, settings.windowHeight}, {area.width(), area.height()});
    const WindowPlan plan =
        planWindow(desktop.width(), desktop.height(), saved.width, saved.height);
    if (plan.warnSmallScreen) context_->warn(kSmallScreenWarning);
    resize(plan.width, plan.height);
    if (plan.settledAtOnce) context_->layoutSettled = true;
    if (plan.centred) move(desktop.center() - rect().center());
    if (plan.maximised) setWindowState(Qt::WindowMaximized);
}

// A window of no saved size shows every panel unscrolled where the screen has room for them;
// their widths are known once the window has been shown.
void MainWindow::fitPanels() {
    // Example: with a content minimum of 1400 the window needs 1410 + 2 × edgeGrab(). On a screen
    // 1366 wide it is resized to 1366, and the scroll area covers the rest.
    if (context_->settings.windowWidth > 0 || isMaximized()) return;
    // Room for a vertical scroll bar too, which a low window needs.
    constexpr int kScrollBar = 10;
    const int needed =
        body_->parentWidget()->minimumSizeHint().width() + 2 * edgeGrab() + kScrollBar;
    const int room = QGuiApplication::primaryScreen()->availableGeometry().width();
    if (width() < needed) resize(std::min(needed, room), height());
}

// Runs once the event loop is going. The window is shown at opacity 0 and fitted to its panels
// before the fade starts. On a first run, declining the welcome question ends the event loop with
// 0, and accepting starts a new library list; otherwise the saved view opens.
void MainWindow::secondStage() {
    program::Program& context = *context_;
    move(0, pos().y());
    context.clock.processEvents();
    context.clock.wait(100);
    context.fadeDirection = context::FadeDirection::FadeIn;
    setWindowOpacity(0.0);
    opacity_ = 0;
    show();
    fitPanels();
    fitToWidth();
    fade_->start();
    context.clock.wait(50);
    if (firstRun(context)) {
        context.layoutSettled = false;
        if (!context.ui.ask(welcomeQuestion())) {
            QCoreApplication::exit(0);
            return;
        }
        listView_->startNewList();
    } else {
        openView(viewFromSetting(context.settings.view));
    }
    mixer::restoreMaster(context, context.settings.masterSliderTop);
    // In every view: the hidden library keeps its row for the list view and the next start.
    listView_->libraryPanel().selectSongRow(context.settings.libraryRow);
    restoreGridWidths(*this, context.settings);
    // Only now does the window show what the file holds; gathered earlier, the values would
    // write the grids' and knobs' defaults over the DJ's.
    settingsAutosave_->start(settingsOnDisk_);
    move(pos().x(), 0);
    context.loadText = text::fixedDecimals(context.engine.cpu(), 2);
    refreshAll();
}

// The first fade-in goes 0, 32, ..., 224, then 256, clamped to 255. While a mix runs, a fade-in
// holds at 254, so fadeInDone waits for the mix to end. A fade-out drops 10 per tick: from 255 it
// reaches 5 after 25 ticks and ends on the next. A running mix ends a fade-out at once; in pulse
// mode the fade turns back to fading in instead of stopping.
void MainWindow::fadeTick() {
    program::Program& context = *context_;
    const bool first = context.afterFade == 0;
    const int step = first ? kFirstFadeStep : kLaterFadeStep;
    if (context.fadeDirection == context::FadeDirection::FadeIn) {
        opacity_ = context.automix.mixInProgress ? 254 : std::min(255, opacity_ + step);
        setWindowOpacity(opacity_ / 255.0);
        if (opacity_ >= 255) fadeInDone();
        return;
    }
    if (opacity_ - 10 <= 0 || context.automix.mixInProgress) {
        if (context.afterFade == kPulseFade) {
            context.fadeDirection = context::FadeDirection::FadeIn;
            return;
        }
        fade_->stop();
        setWindowOpacity(0.0);
        fadedOut();
        return;
    }
    opacity_ -= 10;
    setWindowOpacity(opacity_ / 255.0);
}

// In pulse mode a finished fade-in turns straight into a fade-out. An afterFade of 0 marks the
// first fade-in: it is set to 1 so the start-up steps run only once, and the laid-out size is
// recorded. Later fade-ins re-enable the watchdog and start settle_.
void MainWindow::fadeInDone() {
    if (context_->afterFade == kPulseFade) {
        context_->fadeDirection = context::FadeDirection::FadeOut;
        return;
    }
    fade_->stop();
    setWindowOpacity(1.0);
    if (context_->afterFade == 0) {
        context_->afterFade = 1;
        laidOutSize_ = size();
        // Laid out before it was shown, the window has nothing left to settle.
        context_->layoutSettled = true;
        titleIcons_->start();
    } else {
        context_->heartbeat.enableWatchdogUnlessHeld();
        settle_->start();
    }
}

// Switching the effect on loops the window between fading out and fading in; switching it off
// stops the fade and restores full opacity.
void MainWindow::toggleFaderFx() {
    program::Program& context = *context_;
    context.fadeEffectOn = !context.fadeEffectOn;
    title_->setFaderFxOn(context.fadeEffectOn);
    if (context.fadeEffectOn) {
        context.afterFade = kPulseFade;
        context.fadeDirection = context::FadeDirection::FadeOut;
        fade_->start();
        return;
    }
    fade_->stop();
    context.afterFade = 1;
    opacity_ = 255;
    setWindowOpacity(1.0);
}

// The heartbeat stops and any running fade is cut off before the shut-down fade-out begins.
void MainWindow::startClosing() {
    if (!context_->startupComplete) return; // refused silently until the frame icons show
    context_->heartbeat.stop();
    fade_->stop();
    context_->clock.processEvents();
    context_->afterFade = kShutDown;
    context_->fadeDirection = context::FadeDirection::FadeOut;
    fade_->start();
}

void MainWindow::collectSettings() {
    context::Settings& settings = context_->settings;
    settings.view = settingForView(frame_.currentView);
    settings.gridColours = context::gridColoursOn(settings) ? 1 : 0; // the file keeps a flag
    // A maximized window keeps its last normal size in the settings, so the next start restores
    // that size.
    if (!isMaximized()) {
        settings.windowWidth = width();
        settings.windowHeight = height();
    }
    collectGridWidths(*this, settings);
    program::collectWaveSettings(*context_, settings);
    settings.masterSliderTop = context_->mixer.master.offset;
    settings.jingleSliderTop = context_->jingles.sliderTop;
    settings.customMixText = context_->automix.customText;
    settings.cueListNamesRow = context_->cue.selectedCueListRow;
    settings.cueRow = context_->cue.selectedCueRow;
    settings.libraryNamesRow = context_->library.selectedListRow;
    if (listView_) settings.libraryRow = listView_->libraryPanel().selectedSongRow();
    devices::collectDeviceSettings(context_->devices, settings);
}

void MainWindow::finishShutDown() {
    // The autosave is stopped before the last collection, so no timed save runs during shut-down.
    if (settingsAutosave_) settingsAutosave_->stop();
    collectSettings();
    hide();
    shutDown(*context_);
    QCoreApplication::quit();
}

void MainWindow::screenshotWhenSettled(const QString& path) {
    screenshotPath_ = path;
}

void MainWindow::closeSplashWhenShown(QWidget* splash) {
    splash_ = splash;
}

// The flag makes repeated requests do nothing and lets titleIcons_ replay a quit that came before
// start-up completed.
void MainWindow::requestQuit() {
    if (quitRequested_) return; // the first request is under way
    quitRequested_ = true;
    startClosing();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A close from the system therefore also goes through the fade-out of startClosing.
    event->ignore(); // only the shut-down routine ends the program
    startClosing();
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (splash_) splash_->close();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (hintSuppressed(event)) return true;
    // Keys count only while this window is active, so another top-level window, such as a message
    // box, keeps its own keys. Auto-repeat is dropped, so holding F1 toggles its deck only once.
    if (event->type() == QEvent::KeyPress && isActiveWindow()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat() && handleFunctionKey(*context_, key->key())) {
            const bool deckKey = key->key() == Qt::Key_F1 || key->key() == Qt::Key_F2;
            // After starting or pausing a deck the DJ's next keys are for the cue list.
            if (deckKey && listView_ && listView_->cuePanel().isVisible())
                listView_->cuePanel().cueGrid().setFocus();
            refreshAll();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace corvala::app

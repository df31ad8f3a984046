// The main window's views and the fades around every change of arrangement: a view button, a
// grid zoom, the maximise and compact-window icons and an edge drag all fade the window out,
// lay it out again and fade it back in, so the DJ never sees panels jump.

#include "app/ListView.h"
#include "app/MainWindow.h"
#include "app/SessionLogPanel.h"
#include "app/WindowFrame.h"
#include "cue/view/CuePanel.h"
#include "fx/view/EqualiserPanel.h"
#include "library/view/LibraryPanel.h"
#include "program/Program.h"
#include "ui/TitleStrip.h"
#include "vinyl/Platter.h"
#include "vinyl/view/PlatterPanel.h"

#include <QVBoxLayout>

namespace corvala::app {

void MainWindow::connectViews() {
    connect(title_, &ui::TitleStrip::viewRequested, this,
            [this](int index) { requestView(static_cast<View>(index)); });
    connect(title_, &ui::TitleStrip::cueZoomRequested, this,
            [this] { toggleGridZoom(frame_.cueGridZoomed, frame_.libraryZoomed); });
    connect(title_, &ui::TitleStrip::libraryZoomRequested, this,
            [this] { toggleGridZoom(frame_.libraryZoomed, frame_.cueGridZoomed); });
    // Moving the window rests the displays; a crossfade's own timer keeps going.
    connect(title_, &ui::TitleStrip::moveStarted, this, [this] {
        context_->heartbeat.stop();
        popupHide_->stop();
        frame_.titleDragging = true;
    });
    connect(title_, &ui::TitleStrip::moveEnded, this, [this] {
        frame_.titleDragging = false;
        context_->heartbeat.enableWatchdog();
    });
}

void MainWindow::requestView(View wanted) {
    const program::Program& context = *context_;
    // The switch as it stands now: the settings keep it only for the next start.
    const ViewGate gate{context.automix.mixInProgress, context.layoutSettled,
                        context.startupComplete, !context.waveSwitches.showWave};
    heldChange_ = nullptr; // the latest request wins
    switch (answerViewRequest(frame_.currentView, wanted, gate)) {
    case ViewAnswer::Open:
        if (context.fadeEffectOn) toggleFaderFx(); // the view's own fade takes the window
        return startFadeOut(afterFadeFor(wanted));
    case ViewAnswer::AfterMix:
        return holdUntilMixEnds(viewCaption(wanted), [this, wanted] { requestView(wanted); });
    case ViewAnswer::NeedsWaves:
        context_->setStatus("Wave mode needs the waveforms: switch them on in the setup");
        return refreshAll();
    case ViewAnswer::Ignore:
        return;
    }
}

// A change of arrangement asked for during a crossfade would make the displays jump under the
// mix: it waits, and the status line says so, until the crossfade is over. The latest request
// wins.
void MainWindow::holdUntilMixEnds(const std::string& what, std::function<void()> change) {
    heldChange_ = std::move(change);
    heldCheck_->start();
    context_->setStatus(what + " after the crossfade");
    refreshAll();
}

// The held change goes as soon as the window is free again.
void MainWindow::runHeldChange() {
    const program::Program& context = *context_;
    if (!heldChange_) return heldCheck_->stop();
    if (context.automix.mixInProgress || !context.layoutSettled) return;
    heldCheck_->stop();
    const auto change = std::move(heldChange_);
    heldChange_ = nullptr;
    change();
}

// Every change of arrangement starts the same way: the displays rest, the title icons hide and
// the layout counts as unsettled until the settle timer says otherwise.
void MainWindow::unsettleLayout() {
    popupHide_->stop();
    settle_->stop();
    context_->heartbeat.stop();
    title_->setIconsVisible(false);
    context_->layoutSettled = false;
}

// The window fades out; what `afterFade` names runs when it is clear.
void MainWindow::startFadeOut(int afterFade) {
    program::Program& context = *context_;
    unsettleLayout();
    fade_->stop();
    opacity_ = 255;
    context.afterFade = afterFade;
    context.fadeDirection = context::FadeDirection::FadeOut;
    fade_->start();
}

// The window is clear: the one thing the fade-out was for.
void MainWindow::fadedOut() {
    const int code = context_->afterFade;
    if (code == kShutDown) return finishShutDown();
    if (code >= 1 && code <= 4) return openView(viewForAfterFade(code));
    if (code == kCompactWindow) return toggleCompactWindow();
    if (code == kEdgeDragged) return relayoutAfterDrag();
    if (code == kToggleMaximised) return toggleMaximised();
}

// The view routine: the areas of `view`, laid out afresh, then the fade back in. At start-up
// (before the first fade-in) the window is still coming up and fades in by itself.
void MainWindow::openView(View view) {
    unsettleLayout();
    frame_.currentView = view;
    title_->setOpenView(static_cast<int>(view));
    arrangeView();
    refreshAll();
    if (log_->isVisible()) log_->raise(); // the session log stays over the new arrangement
    context_->heartbeat.enableWatchdogUnlessHeld();
    // The settle timer starts when the fade-in ends; at start-up, when the title icons show.
    if (context_->afterFade >= 1) {
        context_->fadeDirection = context::FadeDirection::FadeIn;
        fade_->start();
    }
}

void MainWindow::arrangeView() {
    const ViewAreas areas = areasOf(frame_.currentView, frame_.cueGridZoomed, frame_.libraryZoomed);
    listView_->libraryPanel().setVisible(areas.library);
    listView_->cuePanel().setVisible(areas.cue);
    listView_->setVisible(areas.library || areas.cue);
    platters_->setVisible(areas.platters);
    const bool plattersOpening = areas.platters && !context_->vinyl.platterShown;
    context_->vinyl.platterShown = areas.platters;
    if (plattersOpening)
        for (deck::DeckState& deck : context_->decks)
            vinyl::platterViewShown(context_->turntableOf(deck));
    for (auto* panel : consoleEqualisers_)
        panel->setVisible(areas.equalisers);
    // Maximised waveforms take the free height with the lists; the band follows on refresh.
    for (auto& wave : context_->waves)
        wave.view.maximized = areas.wavesShareHeight;
    fitToWidth(); // each view's lists ask for a width of their own
}

// "Zoom cue grid" and "Zoom play list": the zoomed list takes the other's room, a second press
// gives it back. One zoom at a time: the other is undone.
void MainWindow::toggleGridZoom(bool& zoomed, bool& other) {
    if (context_->automix.mixInProgress) {
        const char* caption = &zoomed == &frame_.cueGridZoomed ? "Zoom cue grid" : "Zoom play list";
        return holdUntilMixEnds(caption, [this, &zoomed, &other] { toggleGridZoom(zoomed, other); });
    }
    unsettleLayout();
    zoomed = !zoomed;
    other = false;
    arrangeView();
    refreshAll();
    context_->heartbeat.enableWatchdog();
    settle_->start();
}

// At the end of the maximise icon's fade-out; the resize timer lays out and fades back in.
void MainWindow::toggleMaximised() {
    resize_->stop();
    context_->layoutSettled = false;
    isMaximized() ? showNormal() : showMaximized();
    resize_->start();
}

// The size has stopped changing: the fonts and the layout follow it, then the window fades in.
// While starting or closing, only the fonts follow.
void MainWindow::resizeSettled() {
    adjustListFont();
    const int code = context_->afterFade;
    if (code == 0 || code == kShutDown) return;
    // A fade-out under way lays the window out at its end.
    if (fade_->isActive() && context_->fadeDirection == context::FadeDirection::FadeOut) return;
    // A cleared window always fades back in; an opaque one only when its size changed.
    const bool cleared = opacity_ < 255;
    if (!cleared && size() == laidOutSize_) return;
    laidOutSize_ = size();
    context_->heartbeat.stop();
    context_->layoutSettled = false;
    refreshAll();
    context_->fadeDirection = context::FadeDirection::FadeIn;
    fade_->start();
}

} // namespace corvala::app

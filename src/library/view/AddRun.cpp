/*
 * Drives an adder run as a chain of timer callbacks. start records the run in the adder state and
 * arms the delay, startFolder opens the folder's list, and tick measures one file per firing.
 * finishFolder saves the list and moves on to the next collected sub-folder, and done asks the
 * closing question. Every way out of the chain goes through end, which clears running_ and calls
 * the ended hook. The panel hears of progress only through the Hooks.
 */
#include "library/view/AddRun.h"

#include "cue/CueModel.h"
#include "library/view/LibraryCommands.h"
#include "program/Program.h"
#include "text/ListFile.h"

#include <system_error>

namespace corvala::library {

namespace {

// The pause, in milliseconds, between start and the first folder; the delay timer uses it.
constexpr int kStartDelayMs = 100;
constexpr int kTickMs = 1;
constexpr const char* kCueReminder = "Dont forget to add some tunes in Cue-list (dbl click on "
                                     "some tunes in list or click on [all>cue]) !";

// Runs a hook only when one is set, so unset Hooks members are skipped without error.
void call(const std::function<void()>& hook) {
    if (hook) hook();
}

} // namespace

AddRun::AddRun(program::Program& context, Hooks hooks)
    : context_(context), hooks_(std::move(hooks)) {
    // The delay starts the first folder; timer_ drives tick, which stops it on entry and starts it
    // again only when more files remain.
    delay_ = context.clock.makeTimer(kStartDelayMs, true, [this] { startFolder(); });
    timer_ = context.clock.makeTimer(kTickMs, false, [this] { tick(); });
}

AddRun::~AddRun() = default;

// beginRun fills the run's bookkeeping first, and running() turns true before the delay passes, so
// the panel refuses a second run during those 100 ms.
void AddRun::start(bool selectedOnly) {
    beginRun(context_.library.adder, selectedOnly);
    running_ = true;
    if (hooks_.showChecking) hooks_.showChecking(true);
    delay_->start();
}

void AddRun::startFolder() {
    LibraryState& library = context_.library;
    AdderState& adder = library.adder;
    // An existing list name or a folder without items ends the run here, before any tick and
    // without saving.
    const RunStart started = startFolderRun(adder, library.catalog, library.selectedListRow);
    if (started == RunStart::ListExists) {
        hooks_.showChecking(false);
        context_.warn("List " + adder.listName + " already exists...");
        end();
        return;
    }
    if (started == RunStart::NoItems) {
        context_.warn("No MP3 to save in " + text::trimmed(adder.listName) + "...");
        hooks_.showChecking(false);
        end();
        return;
    }
    // The open list now belongs to the new folder, so the panel reloads before the first file is
    // added.
    call(hooks_.listReplaced);
    timer_->start();
}

void AddRun::tick() {
    // Stopping first means a slow file cannot let the next tick start inside this one; the timer
    // restarts only at the end.
    timer_->stop();
    const AddTick step = addNextFile(context_.library.adder, context_.engine);
    if (step.finished) {
        finishFolder();
        return;
    }
    // Only a tick that names a file updates the caption and announces appended rows.
    if (!step.checking.empty()) {
        if (hooks_.checking) hooks_.checking(step.checking);
        call(hooks_.rowsAdded);
    }
    timer_->start();
}

void AddRun::finishFolder() {
    LibraryState& library = context_.library;
    // listReplaced runs before the result is checked, so the panel shows the catalog as
    // finishFolderRun left it, whether the save worked or not.
    const SaveResult saved = finishFolderRun(library.adder, listFolderOf(context_), library.catalog,
                                             library.selectedListRow);
    call(hooks_.listReplaced);
    if (!saved.ok) {
        hooks_.showChecking(false);
        context_.warn(saved.error);
        end();
        return;
    }
    // startNextSubfolder loads the next collected sub-folder into the adder state; that folder
    // starts at once, without the delay.
    if (startNextSubfolder(library.adder)) {
        startFolder();
        return;
    }
    done();
}

void AddRun::done() {
    LibraryState& library = context_.library;
    hooks_.showChecking(false);
    if (hooks_.checking) hooks_.checking({});
    // The mode picks the question's wording and which dialog the again hook reopens.
    const bool addToCurrentList = library.adder.addToCurrentList;
    // The run is over before the messages and the question, so running() is already false if the
    // again hook opens a new folder dialog.
    end();
    if (const std::string skipped = skippedMessage(library.adder); !skipped.empty())
        context_.inform(skipped);
    // Without an ask hook the answer counts as no.
    const bool again =
        context_.ui.ask &&
        context_.ui.ask(addToCurrentList ? "Do you want to add other files into the list ?"
                                         : "Do you want to create a other list ?");
    if (again) {
        if (hooks_.again) hooks_.again(addToCurrentList);
        return;
    }
    std::error_code ignored;
    // Errors from the existence check go into ignored; a failed check counts as no cue catalog and
    // shows the reminder.
    if (!std::filesystem::exists(listFolderOf(context_) / cue::kCueCatalogFileName, ignored))
        context_.inform(kCueReminder);
    // Reopens the selected list so the view shows what was saved.
    openLibraryList(context_, library.selectedListRow);
    call(hooks_.listReplaced);
}

void AddRun::end() {
    running_ = false;
    call(hooks_.ended);
}

} // namespace corvala::library

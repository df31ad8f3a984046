#pragma once
// A run of the adder: 100 ms after "add all files" or "add selected" it starts on the panel's
// folder, measures one file per tick of a 1 ms timer (stopped while a tick works, so ticks
// never overlap and the window stays responsive), saves the list when the folder is done,
// goes on with each collected sub-folder, and ends with the closing question.

#include <functional>
#include <memory>
#include <string>

namespace corvala::context {
class Timer;
}
namespace corvala::program {
struct Program;
}

namespace corvala::library {

class AddRun {
  public:
    struct Hooks {
        std::function<void(bool shown)> showChecking; // the red "Checking..." panel
        std::function<void(const std::string& item)> checking;
        std::function<void()> rowsAdded;    // entries were appended to the open list
        std::function<void()> listReplaced; // the open list or the catalog changed otherwise
        // "Yes" to the closing question: the folder dialog of the same mode again.
        std::function<void(bool addToCurrentList)> again;
        std::function<void()> ended;
    };

    AddRun(program::Program& context, Hooks hooks);
    ~AddRun();

    // The adder state already holds the panel's folder, items, name and options.
    void start(bool selectedOnly);
    bool running() const { return running_; }

  private:
    void startFolder();
    void tick();
    void finishFolder();
    void done();
    void end();

    program::Program& context_;
    Hooks hooks_;
    std::unique_ptr<context::Timer> delay_;
    std::unique_ptr<context::Timer> timer_;
    bool running_ = false;
};

} // namespace corvala::library

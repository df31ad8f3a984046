#pragma once
// The sound devices as the device panels show them: the output, monitor and input lists, which
// row of each is chosen, and the note shown beside the mixer. The numbers the engine uses for
// the chosen devices live in the application context (outputDevice, monitorDevice, inputIndex).

#include <string>
#include <vector>

namespace corvala::devices {

struct DeviceList {
    std::vector<std::string> names; // the rows, top to bottom
    std::vector<int> numbers;       // per row: the engine's device or input number
    int selected = -1;
    std::string text; // what the list's box shows for the chosen row

    int size() const { return static_cast<int>(names.size()); }
    bool has(int row) const { return row >= 0 && row < size(); }
    int number() const { return has(selected) ? numbers[selected] : -1; }
    void select(int row) {
        selected = row;
        text = has(row) ? names[row] : std::string();
    }
};

enum class ListPanel { None, Output, Monitor, Input };

struct DeviceState {
    DeviceList outputs, monitors, inputs;
    bool listFilling = false; // a list is being filled: its selection handler does nothing
    ListPanel openPanel = ListPanel::None;
    std::string notice; // beside the mixer, until the next device change
};

} // namespace corvala::devices

#pragma once
// The setup panel: a small floating panel of on/off switches, each a lamp (green on, grey off)
// beside a caption that is the clickable part. It acts on the program's switches; what needs
// the window (the font dialog, the recordings manager, repainting the grids) it asks for.

#include <QFrame>

#include <functional>
#include <vector>

class QLabel;

namespace corvala::program {
struct Program;
class WaveControls;
} // namespace corvala::program

namespace corvala::app {

class SetupPanel : public QFrame {
    Q_OBJECT
  public:
    SetupPanel(program::Program& program, program::WaveControls& waves, QWidget* parent);

    std::function<void()> chooseListFont;
    std::function<void()> openRecManager;
    std::function<void()> gridsChanged; // the grid colours switched

    // Below the window's top, its right edge at `rightEdge` (the setup icon's left).
    void openAt(int rightEdge);
    // The lamps show the switches as they are now.
    void refresh();

  private:
    struct Row {
        QLabel* lamp = nullptr; // none for actions without a state
        std::function<bool()> isOn;
    };
    void addRow(const char* caption, const char* hint, const char* name, std::function<bool()> isOn,
                std::function<void()> press);

    program::Program& program_;
    std::vector<Row> rows_;
};

} // namespace corvala::app

#pragma once
// One deck's waveform panel: the strip, its ruler, the overview (shown zoomed in or in movie
// mode), the scroll bar, and beside them the zoom labels "1" … "32", the step/movie switch and
// "Click to maximize". It paints the deck's wave state on refresh and calls the waveform
// controls; it keeps no state of its own beyond what it last showed.

#include <QFrame>

#include <array>
#include <functional>
#include <string>

class QLabel;
class QScrollBar;

namespace corvala::program {
struct Program;
class WaveControls;
} // namespace corvala::program

namespace corvala::wave {

class WaveOverview;
class WaveRuler;
class WaveStrip;

class WavePanel : public QFrame {
    Q_OBJECT
  public:
    // How much room the panel takes: its usual band, all the free height, or a thin strip
    // while the other deck's panel is maximized.
    enum class Size { Normal, Maximized, Minimized };

    WavePanel(program::Program& program, program::WaveControls& controls, int deck,
              QWidget* parent = nullptr);

    // Brings the panel up to date; on a heartbeat only the play line's columns repaint.
    void refresh();
    Size size() const { return size_; }
    WaveStrip& strip() { return *strip_; }

  private:
    QWidget* makeSideControls();
    QLabel* makeSwitch(const QString& name, const QString& hint, std::function<void()> onPress);
    void refreshSize();
    void refreshControls();
    void refreshScrollBar();

    program::Program& program_;
    program::WaveControls& controls_;
    const int deck_;
    WaveStrip* strip_ = nullptr;
    WaveRuler* ruler_ = nullptr;
    WaveOverview* overview_ = nullptr;
    QScrollBar* scroll_ = nullptr;
    QWidget* zoomRow_ = nullptr;
    std::array<QLabel*, 6> zoomLabels_{};
    QLabel* movie_ = nullptr;
    QLabel* maximize_ = nullptr;
    Size size_ = Size::Normal;
    std::string shownControls_; // what the labels last showed, to restyle only on a change
};

} // namespace corvala::wave

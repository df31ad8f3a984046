// One heartbeat of the main window: the virtual clock moves on by 40 ms (the decks, the mixer,
// the title strip, the waveforms and the list refresh from it), then the window paints at once.
// `frame_ms` is the median of that as the event loop runs it, painting only what the refresh
// marked dirty; `full_frame_ms` is the same heartbeat with the whole window repainted (what a
// frame would cost if every widget painted every time). The render benchmarks time
// each top-level panel rendered alone into an image, to show where a frame goes. Both decks play
// five-minute tones on the manual clock, both scanned for their waveforms; the window has the
// 1300 x 1000 size it takes on a large desktop.
//
// `platter_frame_ms` is one heartbeat's paint of the platter view with both records turning.
//
// `bench_ui --shot=picture.png` saves the window as the benchmarks see it and ends
// (`--platter-shot=picture.png` with the platter view shown);
// `bench_ui --paints` lists which widgets paint over 100 heartbeats, most often first.

#include "app/MainWindow.h"
#include "deck/DeckButtons.h"
#include "deck/DeckOperations.h"
#include "deck/view/DeckPanel.h"
#include "mixer/view/MixerPanel.h"
#include "program/Program.h"
#include "support/AppHarness.h"
#include "support/Widgets.h"
#include "ui/TitleStrip.h"
#include "vinyl/view/PlatterPanel.h"
#include "vinyl/view/PlatterView.h"
#include "wave/view/WavePanel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fx = corvala::testing;
using namespace corvala;

constexpr int kHeartbeatMs = 40;

// The window, started up as the program starts, with both decks playing. Built once: start-up
// alone takes twelve virtual seconds and the panels keep their state between benchmarks.
struct Bench {
    Bench() {
        const std::string a =
            fx::writeSine(dir, "a.wav", fx::FixtureFormat::Wav16, 44100, 2, 300 * 44100, 440.0);
        const std::string b =
            fx::writeSine(dir, "b.wav", fx::FixtureFormat::Wav16, 44100, 2, 300 * 44100, 330.0);
        fx::writeFile(dir.path() / "list/cuename.ndj", "Cue list\r\nSet\r\n");
        fx::writeFile(dir.path() / "list/Set.cdj",
                      "Path of titles;From List;1 Cue Songs.;\r\n" + a +
                          ";Crate;Opening;05:00.000;Halvorn;2026;House;;124.0;Tapes;\r\n" + b +
                          ";Crate;Second;05:00.000;Halvorn;2026;House;;126.0;Tapes;\r\n");
        setenv("CORVALA_DATA", dir.path().c_str(), 1);
        window = std::make_unique<app::MainWindow>(engine, clock);
        program::Program& context = window->context();
        // No message boxes: the offscreen screen is small and would bring the size warning.
        context.ui.warn = context.ui.inform = [](const std::string&) {};
        context.ui.ask = [](const std::string&) { return true; };
        if (!window->startUp()) std::abort();
        clock.advance(12000); // second stage, fade-in, title icons, settle
        window->setWindowState(Qt::WindowNoState);
        window->resize(1300, 1000);
        deck::loadDeckEntry(context, context.deck(2), fx::cueEntry(b, "Second", "05:00.000"));
        deck::pressBigPlay(context, context.deck(1));
        deck::pressBigPlay(context, context.deck(2));
        scanWaveforms(context);
        clock.advance(1000);
        QApplication::processEvents();

        for (QWidget* child : window->findChildren<QWidget*>()) {
            if (auto* deckPanel = dynamic_cast<deck::DeckPanel*>(child))
                decks.push_back(deckPanel);
            else if (dynamic_cast<mixer::MixerPanel*>(child))
                mixer = child;
            else if (dynamic_cast<ui::TitleStrip*>(child))
                title = child;
        }
        list = window->findChild<QWidget*>("Panellists");
        waves = window->findChildren<wave::WavePanel*>();
        if (decks.size() != 2 || !mixer || !list || !title || waves.size() != 2) std::abort();
    }

    // Until no waveform scan runs, however slowly their jobs are scheduled.
    static void waitForScans(const program::Program& context) {
        for (const auto& wave : context.waves)
            if (wave.scan) context.clock.jobs().wait(wave.scan->job());
    }

    // Both tracks scanned as the program scans them after a load, waited for to the end.
    static void scanWaveforms(program::Program& context) {
        for (std::size_t i = 0; i < 2; ++i) {
            auto& wave = context.waves[i];
            wave.scan = context.scanners[i].startWaveScan({context.decks[i].filePath, 999});
            waitForScans(context);
            if (wave.scan->state() != corvala::wave::ScanState::Finished) std::abort();
            ++wave.revision;
        }
    }

    bool qtReady = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        fx::ensureQApplication();
        return true;
    }();
    fx::TempDir dir;
    audio::AudioEngine engine{{.manualClock = true}};
    context::VirtualClock clock{&engine};
    std::unique_ptr<app::MainWindow> window;
    std::vector<QWidget*> decks;
    QWidget* mixer = nullptr;
    QWidget* list = nullptr;
    QWidget* title = nullptr;
    QList<wave::WavePanel*> waves;
};

Bench& bench() {
    static Bench* instance = new Bench; // never destroyed: see ensureQApplication
    return *instance;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

// Runs heartbeats; `paint` is timed together with the clock's advance.
template <typename Paint>
void heartbeats(benchmark::State& state, const char* counter, Paint paint) {
    Bench& b = bench();
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        b.clock.advance(kHeartbeatMs);
        paint(b);
        const auto end = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        // Whatever is still marked dirty is painted outside the timing, so that it does not
        // pile up into the next heartbeat.
        QApplication::processEvents();
    }
    state.counters[counter] = median(ms);
}

void BM_WindowFrame(benchmark::State& state) {
    heartbeats(state, "full_frame_ms", [](Bench& b) { b.window->repaint(); });
}
BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_WindowGrab(benchmark::State& state) {
    heartbeats(state, "grab_ms", [](Bench& b) { benchmark::DoNotOptimize(b.window->grab()); });
}
BENCHMARK(BM_WindowGrab)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The heartbeat as the event loop runs it: only the dirty regions are painted.
void BM_WindowDirtyFrame(benchmark::State& state) {
    Bench& b = bench();
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        b.clock.advance(kHeartbeatMs);
        QApplication::processEvents();
        const auto end = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    state.counters["frame_ms"] = median(ms);
}
BENCHMARK(BM_WindowDirtyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The refresh alone, nothing painted inside the timing.
void BM_RefreshOnly(benchmark::State& state) {
    heartbeats(state, "refresh_ms", [](Bench&) {});
}
BENCHMARK(BM_RefreshOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One widget rendered alone into an image after the heartbeat's own painting is done: a
// repaint() of a child would also paint everything else the refresh marked dirty.
void renderAlone(benchmark::State& state, QWidget* (*pick)(Bench&)) {
    Bench& b = bench();
    QWidget* widget = pick(b);
    QImage image(widget->size() * widget->devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(widget->devicePixelRatio());
    std::vector<double> ms;
    for (auto _ : state) {
        b.clock.advance(kHeartbeatMs);
        QApplication::processEvents();
        const auto start = std::chrono::steady_clock::now();
        widget->render(&image);
        const auto end = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    state.counters["render_ms"] = median(ms);
}

void BM_RenderWindow(benchmark::State& state) {
    renderAlone(state, [](Bench& b) -> QWidget* { return b.window.get(); });
}
BENCHMARK(BM_RenderWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RenderDeck1(benchmark::State& state) {
    renderAlone(state, [](Bench& b) { return b.decks[0]; });
}
BENCHMARK(BM_RenderDeck1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RenderDeck2(benchmark::State& state) {
    renderAlone(state, [](Bench& b) { return b.decks[1]; });
}
BENCHMARK(BM_RenderDeck2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RenderMixer(benchmark::State& state) {
    renderAlone(state, [](Bench& b) { return b.mixer; });
}
BENCHMARK(BM_RenderMixer)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RenderList(benchmark::State& state) {
    renderAlone(state, [](Bench& b) { return b.list; });
}
BENCHMARK(BM_RenderList)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RenderTitle(benchmark::State& state) {
    renderAlone(state, [](Bench& b) { return b.title; });
}
BENCHMARK(BM_RenderTitle)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RenderWave1(benchmark::State& state) {
    renderAlone(state, [](Bench& b) -> QWidget* { return b.waves[0]; });
}
BENCHMARK(BM_RenderWave1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The vinyl view, both records turning, or back to the list view, through the title strip's
// view buttons as the DJ switches.
// The longest slide time with its fades and the settle time, with room to spare.
constexpr int kLongestMixWaitMs = 40000;

vinyl::view::PlatterPanel& showPlatters(Bench& b, bool shown) {
    auto* button = b.window->findChild<QToolButton*>(shown ? "lvinil" : "llist");
    auto* panel = b.window->findChild<vinyl::view::PlatterPanel*>("platterPanel");
    if (!button || !panel) std::abort();
    // A view opens in a settled window. Asked for during a crossfade (the decks play on through
    // the benchmarks, and how far depends on how many iterations ran), it opens once the
    // crossfade is over.
    b.clock.advance(2500);
    Bench::waitForScans(b.window->context());
    button->click();
    b.clock.advance(3000); // the fade-out, the view's layout and the fade-in
    QApplication::processEvents();
    for (int waitedMs = 0; panel->isVisible() != shown && waitedMs < kLongestMixWaitMs;
         waitedMs += 500) {
        b.clock.advance(500);
        QApplication::processEvents();
    }
    if (panel->isVisible() == shown) return *panel;
    const program::Program& context = b.window->context();
    std::fprintf(stderr, "the %s view did not open: view %d, settled %d, crossfade %d, \"%s\"\n",
                 shown ? "vinyl" : "list", int(b.window->frame().currentView),
                 int(context.layoutSettled), int(context.automix.mixInProgress),
                 context.statusLine.c_str());
    std::abort();
}

// One heartbeat's paint of both platters while they turn: the strobe and the arm move on
// every rotation tick, the static layers come from the cache.
void BM_PlatterFrame(benchmark::State& state) {
    Bench& b = bench();
    vinyl::view::PlatterPanel& panel = showPlatters(b, true);
    std::vector<double> ms;
    for (auto _ : state) {
        b.clock.advance(kHeartbeatMs);
        const auto start = std::chrono::steady_clock::now();
        panel.platter(1)->repaint();
        panel.platter(2)->repaint();
        const auto end = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        QApplication::processEvents();
    }
    state.counters["platter_frame_ms"] = median(ms);
    showPlatters(b, false);
}
BENCHMARK(BM_PlatterFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// "--shot=path" (or another flag): the path, taken out of the arguments the benchmark library
// reads.
QString takeShotPath(int& argc, char** argv, const std::string& flag = "--shot=") {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind(flag, 0) != 0) continue;
        std::copy(argv + i + 1, argv + argc, argv + i);
        --argc;
        return QString::fromStdString(arg.substr(flag.size()));
    }
    return {};
}

} // namespace

// Counts paint events per widget class and name while the heartbeats run.
class PaintCounter : public QObject {
  public:
    // An unnamed widget is told by its parent.
    static QString name(const QObject* object) {
        QString text = QString(object->metaObject()->className()) + " " + object->objectName();
        if (object->objectName().isEmpty() && object->parent())
            text += "in " + name(object->parent());
        return text;
    }
    std::map<QString, int> counts;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++counts[name(watched)];
        return false;
    }
};

int listPaints() {
    Bench& b = bench();
    PaintCounter counter;
    qApp->installEventFilter(&counter);
    const int beats = 100;
    for (int i = 0; i < beats; ++i) {
        b.clock.advance(kHeartbeatMs);
        QApplication::processEvents();
    }
    qApp->removeEventFilter(&counter);
    std::vector<std::pair<int, QString>> rows;
    for (const auto& [name, count] : counter.counts)
        rows.emplace_back(count, name);
    std::sort(rows.rbegin(), rows.rend());
    for (const auto& [count, name] : rows)
        std::printf("%6.2f per heartbeat  %s\n", double(count) / beats, qPrintable(name));
    return 0;
}

int main(int argc, char** argv) {
    // Before any QApplication: the benchmark needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString platterShot = takeShotPath(argc, argv, "--platter-shot=");
    if (!platterShot.isEmpty()) {
        showPlatters(bench(), true);
        return bench().window->grab().save(platterShot) ? 0 : 1;
    }
    const QString shot = takeShotPath(argc, argv);
    if (!shot.isEmpty()) {
        bench().clock.advance(kHeartbeatMs);
        return bench().window->grab().save(shot) ? 0 : 1;
    }
    if (argc == 2 && std::string(argv[1]) == "--paints") return listPaints();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench(); // start-up outside any benchmark's timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Speed of a live frame.
//
// The live reverser: a move of the results form's slider, as the form runs
// it: the quiet trial of the angle, the sweep, the labels and the oval drawn
// over the picture of the last "Go" (goal: under 4 ms). The live dimensions:
// a move of a dimension's slider in its window: the sweep at the reverser
// angle with its oval and events, and the cut-off curves swept every 2 deg
// over the working range and drawn (goal: under 20 ms), side by side on the
// threads given.
//
// The windows are made on Qt's offscreen platform; nothing is shown.
#include "KestrowSampleEngines.h"
#include "LiveDimensions.h"
#include "LiveReverser.h"
#include "LiveWindow.h"
#include "RecordingUi.h"
#include "ResultsForm.h"
#include "ReverserSlider.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

const kestrow::SampleEngine& Sample(int i)
{
    static const auto list = kestrow::SampleEngines();
    return list.at(static_cast<std::size_t>(i));
}

// A results form with a sample engine and a "Go" at 8 deg, in a scratch
// working folder (the "Go" writes its files there).
struct ResultsBench {
    plat::RecordingUi ui;
    kestrow::gui::FormGroup group;
    std::unique_ptr<kestrow::gui::TResultForm> form;

    explicit ResultsBench(int sample)
    {
        form = std::make_unique<kestrow::gui::TResultForm>(kestrow::gui::FormContext{ui, group});
        form->ShowEngine(Sample(sample).record);
        form->findChild<QLineEdit*>("EdLa_ang")->setText("8");
        form->findChild<QPushButton*>("BtGo")->click();
    }
};

// One live move of the reverser, between two angles in turn.
void BM_LiveReverserFrame(benchmark::State& state)
{
    ResultsBench b(static_cast<int>(state.range(0)));
    kestrow::gui::LiveReverserBar& live = b.form->Live();
    const int a = live.Range().high / 3, c = live.Range().low / 3;
    bool odd = false;
    for (auto _ : state) {
        live.MoveTo(odd ? a : c);
        odd = !odd;
    }
    if (!live.PictureCurrent() || !b.ui.shown.empty())
        state.SkipWithError("the live move failed");
}
BENCHMARK(BM_LiveReverserFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The calculation of a live move alone: the trial on the probe's gear.
void BM_LiveReverserTrial(benchmark::State& state)
{
    kestrow::live::ReverserProbe probe;
    shed::KestrowEngine e = Sample(0).record;
    probe.Load(e);
    bool odd = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(probe.Try(odd ? 12.3 : -7.5));
        odd = !odd;
    }
}
BENCHMARK(BM_LiveReverserTrial)->Unit(benchmark::kMillisecond);

// One move of a dimension's slider, held down (the fine scan waits for the
// release), in the live-dimensions window.
void BM_LiveDimensionFrame(benchmark::State& state)
{
    plat::RecordingUi ui;
    kestrow::gui::LiveWindow window(Sample(static_cast<int>(state.range(0))).record, 8, ui);
    QSlider* rod = window.SliderOf("Radrod");
    rod->setSliderDown(true);
    bool odd = false;
    for (auto _ : state) {
        rod->setValue(odd ? 560 : 440);
        odd = !odd;
    }
    state.counters["curve_angles"] = static_cast<double>(window.Model().ChartAngles().size());
    if (!ui.shown.empty())
        state.SkipWithError("a box was shown");
}
BENCHMARK(BM_LiveDimensionFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The calculation of a live-dimension frame alone, on 1 and 2 threads.
void BM_LiveDimensionSweeps(benchmark::State& state)
{
    kestrow::live::LiveDimensions model(Sample(0).record);
    const auto forEach = plat::SideBySide(static_cast<int>(state.range(0)));
    bool odd = false;
    for (auto _ : state) {
        model.SetValue(8, model.Stored().Radrod * (odd ? 1.04 : 0.96));
        benchmark::DoNotOptimize(model.Frame(8, forEach));
        odd = !odd;
    }
}
BENCHMARK(BM_LiveDimensionSweeps)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A scratch working folder for the files of the "Go" that starts each
    // reverser benchmark.
    std::string dir = (std::filesystem::temp_directory_path() / "live_bench.XXXXXX").string();
    if (!::mkdtemp(dir.data()))
        return 1;
    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::current_path(here);
    std::filesystem::remove_all(dir);
    return 0;
}

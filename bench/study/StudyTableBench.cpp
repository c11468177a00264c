// Speed of the study windows' tables: the Schedule window of the sample
// Pacific over every lifting-arm angle from -90 to 90 degrees in 1-degree
// steps (181 rows; those where the gear does not assemble are listed as
// such), and over a third of them, computed and shown. The time of a fill
// grows with its rows, not with their square; 181 rows take well under
// 0.1 s. Runs on Qt's offscreen platform.
#include "Fonts.h"
#include "ScheduleWindow.h"
#include "Shed.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTableWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

void BM_ScheduleWindowFill(benchmark::State& state)
{
    shed::KestrowEngine gear{};
    std::string problem;
    if (!shed::LoadStoredEngine(STUDY_SAMPLES_DIR, "Pacific 20x28", gear, problem)) {
        state.SkipWithError(problem.c_str());
        return;
    }
    kestrow::gui::ScheduleWindow w;
    w.show();
    w.SetEngine(gear);
    const double half = static_cast<double>(state.range(0) - 1) / 2;
    w.findChild<QCheckBox*>("ChWholeRange")->setChecked(false);
    w.findChild<QDoubleSpinBox*>("EdFrom")->setValue(-half);
    w.findChild<QDoubleSpinBox*>("EdTo")->setValue(half);
    w.findChild<QDoubleSpinBox*>("EdStep")->setValue(1);
    auto* compute = w.findChild<QPushButton*>("BtCompute");
    for (auto _ : state) {
        compute->click();
        QApplication::processEvents(); // the repaint
    }
    state.counters["rows"] = w.findChild<QTableWidget*>("Table")->rowCount();
}
BENCHMARK(BM_ScheduleWindowFill)->Arg(61)->Arg(181)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    plat::UseEmbeddedFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

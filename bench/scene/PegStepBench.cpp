#include "net/StartupSettings.h"
#include "scene/HolePart.h"
#include "scene/Peg.h"

#include <benchmark/benchmark.h>

// One jog step with its contact detection, over the mix of a whole Down trajectory from the
// defaults: free fall, the surface, the chamfer, the one-point contact and the completed insertion,
// starting again once the insertion is completed.
static void BM_PegStep(benchmark::State& state)
{
    const auto mode = static_cast<ControlMode>(state.range(0));
    HolePart = THolePart{};
    ApplySceneArea(DefaultStartupSettings());
    Peg = TPeg{};
    for (auto _ : state)
    {
        Peg.Step(mode, MotionCommand::Down);
        if (Peg.GetReportedState() == ContactState::LeftCompleted)
            Peg = TPeg{};
        benchmark::DoNotOptimize(Peg);
    }
    state.SetLabel(mode == ControlMode::XYMode ? "X-Y mode" : "gripper mode");
}
BENCHMARK(BM_PegStep)->Arg(0)->Arg(1);

// The tilted approach that ends in a two-point contact, where each Down runs a nested step and so
// two contact evaluations.
static void BM_PegStepTwoPoint(benchmark::State& state)
{
    HolePart = THolePart{};
    ApplySceneArea(DefaultStartupSettings());
    auto start = [] {
        Peg = TPeg{};
        Peg.Angle = 0.4;
        Peg.X = 145.0;
    };
    start();
    for (auto _ : state)
    {
        Peg.Step(ControlMode::XYMode, MotionCommand::Down);
        if (Peg.GetReportedState() == ContactState::LeftCompleted)
            start();
        benchmark::DoNotOptimize(Peg);
    }
}
BENCHMARK(BM_PegStepTwoPoint);

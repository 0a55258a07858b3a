// The steps a held jog really makes per second at each speed of "Скорость движения": the desktop
// program's main window on the offscreen platform, a jog held up in free space for two seconds on the
// real clock, its timers driven by the event loop as a hand on the mouse would have them. Each speed
// runs on an idle machine and on one whose every processor is kept busy meanwhile (the second argument,
// the count of busy threads). The counters give the steps, the press's own included, the steps per
// second after it and their ratio to the chosen speed, and the longest wait between two step ticks; the
// time is the hold's own.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "app/JogSpeed.h"
#include "app/Main.h"
#include "scene/Peg.h"

namespace
{
constexpr int HoldMs = 2000;

// The main window, made by main after the application and gone before it.
TMainForm* MainWindow = nullptr;

// Threads that spin until destroyed, at the program's own priority.
class TBusyMachine
{
  public:
    explicit TBusyMachine(int threads)
    {
        for (int i = 0; i < threads; ++i)
            Spinners.emplace_back([this] {
                volatile std::uint64_t n = 0;
                while (!Done.load(std::memory_order_relaxed))
                    n = n + 1;
            });
    }
    ~TBusyMachine()
    {
        Done = true;
        for (std::thread& spinner : Spinners)
            spinner.join();
    }

  private:
    std::atomic<bool> Done{false};
    std::vector<std::thread> Spinners;
};

void JogHold(benchmark::State& state)
{
    const auto rate = static_cast<std::uint32_t>(state.range(0));
    TMainForm& window = *MainWindow;
    window.SetJogSpeed(rate);
    double steps = 0.0;
    double seconds = 0.0;
    // The longest wait between two step ticks: a tick later than a tenth of a second drops steps.
    auto* stepTimer = window.findChild<QTimer*>(QStringLiteral("Timer"));
    std::chrono::steady_clock::time_point lastTick;
    double longestGap = 0.0;
    const QMetaObject::Connection watch = QObject::connect(stepTimer, &QTimer::timeout, [&] {
        const auto now = std::chrono::steady_clock::now();
        longestGap = std::max(longestGap, std::chrono::duration<double>(now - lastTick).count());
        lastTick = now;
    });
    for (auto _ : state)
    {
        Peg = TPeg{};
        TBusyMachine busy(static_cast<int>(state.range(1)));
        QEventLoop loop;
        QTimer::singleShot(HoldMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        const auto pressed = std::chrono::steady_clock::now();
        lastTick = pressed;
        window.PressJog(MotionCommand::Up);
        loop.exec();
        window.ReleaseJog();
        const std::chrono::duration<double> held = std::chrono::steady_clock::now() - pressed;
        state.SetIterationTime(held.count());
        steps += std::round((80.0 - Peg.Y) / Peg.StepLength);
        seconds += held.count();
    }
    QObject::disconnect(watch);
    state.counters["longest_tick_gap_ms"] = benchmark::Counter(longestGap * 1000.0);
    state.counters["steps"] = benchmark::Counter(steps / static_cast<double>(state.iterations()));
    // The press's own step comes at once; the rate is that of the steps after it.
    const double iterations = static_cast<double>(state.iterations());
    state.counters["steps_per_s"] = benchmark::Counter((steps - iterations) / seconds);
    state.counters["of_speed"] = benchmark::Counter((steps - iterations) / seconds / rate);
}

void Speeds(benchmark::internal::Benchmark* benchmark)
{
    const int processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (const int busy : {0, processors})
        for (const TJogSpeed& speed : JogSpeeds)
            benchmark->Args({static_cast<std::int64_t>(speed.StepsPerSecond), busy});
}
} // namespace

BENCHMARK(JogHold)
    ->Apply(Speeds)
    ->ArgNames({"speed", "busy"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    TMainForm window;
    window.show();
    MainWindow = &window;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

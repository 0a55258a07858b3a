// One training step and one recognition of the 3-1000-6 network beside the same work done by FANN,
// a training pass over 10,000 samples, and the network file. After the run the ratios of our times to
// FANN's are printed; the JSON output (--benchmark_out) holds the same names.

#include <benchmark/benchmark.h>
#include <floatfann.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/Random.h"
#include "common/TextFile.h"
#include "net/Kernels.h"
#include "net/NetParams.h"
#include "net/RecognitionNet.h"
#include "net/RecognitionSystem.h"
#include "samples/LearnPattern.h"

namespace
{
constexpr unsigned Hidden = 1000;
constexpr std::size_t SampleCount = 1024; // inputs cycled through by the per-step benchmarks

struct TSamples
{
    std::vector<float> Inputs;  // SampleCount rows of 3
    std::vector<float> Targets; // SampleCount rows of 6
    std::vector<ContactClass> Labels;
};

const TSamples& Samples()
{
    static const TSamples samples = [] {
        TSamples s;
        std::uint32_t state = 7;
        auto next = [&state] {
            state = state * 1664525u + 1013904223u;
            return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
        };
        for (std::size_t i = 0; i < SampleCount; ++i)
        {
            const auto label = static_cast<ContactClass>((state >> 13) % ContactClassCount);
            s.Labels.push_back(label);
            for (int p = 0; p < 3; ++p)
                s.Inputs.push_back(next());
            for (int p = 0; p < 6; ++p)
                s.Targets.push_back(p < ContactClassCount ? ClassTargets[label][p] : SpareOutputTarget);
        }
        return s;
    }();
    return samples;
}

void UseProgramParams()
{
    ResetNetParams();
    SetActivationKind(1);
    SetLearningRate(0.01f);
    SetTolerance(0.0001f);
}

std::unique_ptr<TRecognitionNet> NewNetwork()
{
    UseProgramParams();
    SetRandomState(InitialRandomState);
    auto net = std::make_unique<TRecognitionNet>(3, Hidden, 6);
    net->Connect();
    net->RandomizeWeights(1.0f);
    return net;
}

fann* NewFann()
{
    fann* ann = fann_create_standard(3, 3, Hidden, 6);
    fann_set_activation_function_hidden(ann, FANN_SIGMOID_SYMMETRIC);
    fann_set_activation_function_output(ann, FANN_SIGMOID_SYMMETRIC);
    fann_set_training_algorithm(ann, FANN_TRAIN_INCREMENTAL);
    fann_set_learning_rate(ann, 0.01f);
    fann_set_learning_momentum(ann, 0.0f);
    fann_randomize_weights(ann, -0.5f, 0.5f);
    return ann;
}

void BM_LearnStep(benchmark::State& state)
{
    const auto net = NewNetwork();
    const TSamples& s = Samples();
    std::size_t i = 0;
    for (auto _ : state)
    {
        net->LearnStep(&s.Inputs[3 * i], &s.Targets[6 * i]);
        i = (i + 1) % SampleCount;
    }
    benchmark::DoNotOptimize(net->GetLayer(2)->GetWeight(0, 0));
}
BENCHMARK(BM_LearnStep);

void BM_FannTrain(benchmark::State& state)
{
    fann* ann = NewFann();
    const TSamples& s = Samples();
    std::size_t i = 0;
    for (auto _ : state)
    {
        fann_train(ann, const_cast<float*>(&s.Inputs[3 * i]), const_cast<float*>(&s.Targets[6 * i]));
        i = (i + 1) % SampleCount;
    }
    fann_destroy(ann);
}
BENCHMARK(BM_FannTrain);

void BM_Recognize(benchmark::State& state)
{
    const auto net = NewNetwork();
    const TSamples& s = Samples();
    std::size_t i = 0;
    for (auto _ : state)
    {
        net->SetInput(SensorReading{s.Inputs[3 * i], s.Inputs[3 * i + 1], s.Inputs[3 * i + 2]});
        benchmark::DoNotOptimize(net->Recognize());
        i = (i + 1) % SampleCount;
    }
}
BENCHMARK(BM_Recognize);

// The readings of the per-step benchmarks in one batch forward pass; the time is per reading.
void BM_RecognizeBatch(benchmark::State& state)
{
    const auto net = NewNetwork();
    const TSamples& s = Samples();
    std::vector<SensorReading> readings(SampleCount);
    for (std::size_t i = 0; i < SampleCount; ++i)
        readings[i] = {s.Inputs[3 * i], s.Inputs[3 * i + 1], s.Inputs[3 * i + 2]};
    std::vector<ContactClass> classes(SampleCount);
    for (auto _ : state)
    {
        net->RecognizeBatch(readings.data(), SampleCount, classes.data());
        benchmark::DoNotOptimize(classes.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(SampleCount));
}
BENCHMARK(BM_RecognizeBatch);

void BM_FannRun(benchmark::State& state)
{
    fann* ann = NewFann();
    const TSamples& s = Samples();
    std::size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(fann_run(ann, const_cast<float*>(&s.Inputs[3 * i])));
        i = (i + 1) % SampleCount;
    }
    fann_destroy(ann);
}
BENCHMARK(BM_FannRun);

// One pass of the training dialog over 10,000 generated samples, each a step (the warm-up never ends).
void BM_LearnPass10000(benchmark::State& state)
{
    UseProgramParams();
    SetRandomState(InitialRandomState);
    TRecognitionSystem system;
    system.NewNet(Hidden);
    LearnPattern.Generate(10000);
    for (auto _ : state)
    {
        system.GetNet()->SetStepsLeft(1 << 30);
        benchmark::DoNotOptimize(system.LearnPass());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    LearnPattern.Clear();
}
BENCHMARK(BM_LearnPass10000)->Unit(benchmark::kMillisecond);

std::string BenchFile()
{
    return (std::filesystem::temp_directory_path() / "glem_net_bench.img").string();
}

void BM_WriteNetFile(benchmark::State& state)
{
    const auto net = NewNetwork();
    const std::string path = BenchFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(net->WriteToFile(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_WriteNetFile)->Unit(benchmark::kMillisecond);

void BM_ReadNetFile(benchmark::State& state)
{
    const std::string path = BenchFile();
    NewNetwork()->WriteToFile(path);
    for (auto _ : state)
    {
        TRecognitionNet net;
        benchmark::DoNotOptimize(net.ReadFromFile(path));
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadNetFile)->Unit(benchmark::kMillisecond);

// The console output, plus the processor time per iteration of each benchmark for the ratios: on a
// shared machine the wall-clock time also counts the waits for a processor.
class TRatioReporter : public benchmark::ConsoleReporter
{
  public:
    // Colours only on a terminal, so that a saved output reads plainly.
    TRatioReporter() : ConsoleReporter(::isatty(1) ? OO_Defaults : OO_Tabular)
    {
    }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                Times[run.benchmark_name()] = run.cpu_accumulated_time / static_cast<double>(run.iterations);
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                Medians[run.run_name.str()] = run.GetAdjustedCPUTime();
    }
    // The median over the repetitions when there are several, else the single run's time.
    const std::map<std::string, double>& Chosen() const
    {
        return Medians.empty() ? Times : Medians;
    }
    std::map<std::string, double> Times;   // processor time per iteration of each run
    std::map<std::string, double> Medians; // median processor time per iteration over the repetitions
};

void PrintRatio(const TRatioReporter& reporter, const char* ours, const char* theirs, double target)
{
    const std::map<std::string, double>& times = reporter.Chosen();
    const auto a = times.find(ours), b = times.find(theirs);
    if (a == times.end() || b == times.end() || b->second <= 0.0)
        return;
    std::printf("%s / %s = %.3f in processor time (FANN takes %.2f times as long; target at least %.0f)\n",
                ours, theirs, a->second / b->second, b->second / a->second, target);
}
} // namespace

int main(int argc, char** argv)
{
    // --path=plain|avx2|avx512 runs the network on that vector path instead of the widest one.
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument.rfind("--path=", 0) != 0)
            continue;
        const std::string name = argument.substr(7);
        const KernelPath path = name == "plain"  ? KernelPath::Plain
                                : name == "avx2" ? KernelPath::Avx2
                                                 : KernelPath::Avx512;
        if (!SetKernelPath(path))
        {
            std::fprintf(stderr, "this processor cannot run the path %s\n", name.c_str());
            return 1;
        }
        for (int j = i; j + 1 < argc; ++j)
            argv[j] = argv[j + 1];
        --argc;
        --i;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const char* const pathNames[] = {"plain (SSE2)", "AVX2", "AVX-512"};
    std::printf("vector path of the network: %s\n", pathNames[static_cast<int>(GetKernelPath())]);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatio(reporter, "BM_LearnStep", "BM_FannTrain", 5.0);
    PrintRatio(reporter, "BM_Recognize", "BM_FannRun", 3.0);
    benchmark::Shutdown();
    return 0;
}

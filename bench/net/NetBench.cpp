// One training step and one recognition of the 3-1000-6 network beside the same work done by FANN,
// a training pass over 10,000 samples, and the network file; KernelBench.cpp adds the kernels of a step
// one by one. After the run the ratios of our times to FANN's are printed; the JSON output
// (--benchmark_out) holds the same names. A run of every benchmark also prints the ratios paired, from
// short batches of both sides taken back to back, which a shared machine's drifting speed hardly moves.

#include <benchmark/benchmark.h>
#include <floatfann.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "ArithmeticRates.h"
#include "bench/StepSamples.h"
#include "common/Random.h"
#include "common/TextFile.h"
#include "net/Kernels.h"
#include "net/NetParams.h"
#include "net/RecognitionNet.h"
#include "net/RecognitionSystem.h"
#include "net/StartupSettings.h"
#include "samples/LearnPattern.h"

namespace
{
constexpr unsigned Hidden = StepHidden;
constexpr std::size_t SampleCount = StepSampleCount;
using TSamples = TStepSamples;

const TSamples& Samples()
{
    static const TSamples samples = MakeStepSamples();
    return samples;
}

std::unique_ptr<TRecognitionNet> NewNetwork()
{
    return NewStepNetwork();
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

// The median and quartiles of the ratios of two workloads' times per call.
struct TPairedRatio
{
    double Median = 0.0, Low = 0.0, High = 0.0;
};

constexpr int PairedRounds = 201;

// The calls of f that fill about a millisecond of processor time, at least one.
template <typename F> int CallsPerBatch(const F& f)
{
    const double start = ProcessorNs();
    int calls = 0;
    while (ProcessorNs() - start < 1e6)
    {
        f();
        ++calls;
    }
    return calls;
}

// The time per call of slow over that of fast, each round from one batch of each taken back to back,
// the first of the two changing every round. The speed of a shared machine drifts over seconds and
// within a run, so two separate runs compare two different machines; two batches a millisecond apart
// see nearly the same one, and the median over the rounds leaves out the rounds that a change of speed
// split.
template <typename Slow, typename Fast> TPairedRatio PairedRatio(const Slow& slow, const Fast& fast)
{
    const int slowCalls = CallsPerBatch(slow), fastCalls = CallsPerBatch(fast);
    auto perCall = [](const auto& f, int calls) {
        const double start = ProcessorNs();
        for (int i = 0; i < calls; ++i)
            f();
        return (ProcessorNs() - start) / calls;
    };
    std::vector<double> ratios;
    for (int round = 0; round < PairedRounds; ++round)
    {
        double slowNs = 0.0, fastNs = 0.0;
        if (round % 2 == 0)
        {
            slowNs = perCall(slow, slowCalls);
            fastNs = perCall(fast, fastCalls);
        }
        else
        {
            fastNs = perCall(fast, fastCalls);
            slowNs = perCall(slow, slowCalls);
        }
        ratios.push_back(fastNs > 0.0 ? slowNs / fastNs : 0.0);
    }
    std::sort(ratios.begin(), ratios.end());
    const std::size_t n = ratios.size();
    return {ratios[n / 2], ratios[n / 4], ratios[3 * n / 4]};
}

// FANN's training step over ours, FANN's recognition over ours, and our recognition over our batch pass
// per reading, on the current vector path.
struct TPairedRatios
{
    TPairedRatio Train, Recognize, Batch;
};

TPairedRatios MeasurePairedRatios()
{
    const auto net = NewNetwork();
    fann* ann = NewFann();
    const TSamples& s = Samples();
    std::vector<SensorReading> readings(SampleCount);
    for (std::size_t i = 0; i < SampleCount; ++i)
        readings[i] = {s.Inputs[3 * i], s.Inputs[3 * i + 1], s.Inputs[3 * i + 2]};
    std::vector<ContactClass> classes(SampleCount);
    std::size_t i = 0, j = 0, k = 0;
    auto learn = [&] {
        net->LearnStep(&s.Inputs[3 * i], &s.Targets[6 * i]);
        i = (i + 1) % SampleCount;
    };
    auto fannTrain = [&] {
        fann_train(ann, const_cast<float*>(&s.Inputs[3 * j]), const_cast<float*>(&s.Targets[6 * j]));
        j = (j + 1) % SampleCount;
    };
    TPairedRatios result;
    result.Train = PairedRatio(fannTrain, learn);
    auto recognize = [&] {
        net->SetInput(readings[k]);
        benchmark::DoNotOptimize(net->Recognize());
        k = (k + 1) % SampleCount;
    };
    auto fannRun = [&] {
        benchmark::DoNotOptimize(fann_run(ann, const_cast<float*>(&s.Inputs[3 * j])));
        j = (j + 1) % SampleCount;
    };
    result.Recognize = PairedRatio(fannRun, recognize);
    // A whole batch is one call; SampleCount recognitions make the other side's call.
    auto recognizeAll = [&] {
        for (std::size_t n = 0; n < SampleCount; ++n)
            recognize();
    };
    auto batch = [&] {
        net->RecognizeBatch(readings.data(), SampleCount, classes.data());
        benchmark::DoNotOptimize(classes.data());
    };
    result.Batch = PairedRatio(recognizeAll, batch);
    fann_destroy(ann);
    return result;
}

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
                Times[run.benchmark_name()] = run.GetAdjustedCPUTime();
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

// The processor time per iteration of each benchmark on one vector path, and that path's measured rates.
struct TPathResult
{
    KernelPath Path = KernelPath::Plain;
    std::map<std::string, double> Times;
    TArithmeticRates Rates;
    TPairedRatios Paired;
    bool HasPaired = false;
};

const char* PathName(KernelPath path)
{
    const char* const names[] = {"plain", "AVX2", "AVX-512"};
    return names[static_cast<int>(path)];
}

// The arithmetic of one training step and one recognition of the 3-Hidden-6 network, as the results
// are defined: each forward product is (2 x) (2 w) and each sum is halved, so a forward term costs two
// multiplications and an addition; a weight change costs three multiplications, an addition and the
// subtraction from the weight.
struct TWork
{
    double Adds, Multiplies, Tanhs, Chain; // Chain: the longest run of dependent additions
};

TWork StepWork()
{
    const double in = 3, hidden = Hidden, out = 6;
    const double forward = in * hidden + hidden * out;
    return {forward + hidden * out + 2 * forward + hidden,
            2 * forward + hidden + out + hidden * out + 3 * forward + 2 * hidden + hidden + out, hidden + out,
            hidden};
}

TWork RecognitionWork()
{
    const double in = 3, hidden = Hidden, out = 6;
    const double forward = in * hidden + hidden * out;
    return {forward, 2 * forward + hidden + out, hidden + out, hidden};
}

// The least time the work can take on a path: the chain of additions, or the arithmetic and the
// activations at the measured throughput, whichever is longer; nanoseconds.
double LimitNs(const TWork& work, const TArithmeticRates& rates)
{
    const double arithmetic = std::max(work.Adds / rates.AddsPerNs, work.Multiplies / rates.MultipliesPerNs);
    return std::max(work.Chain * rates.AddLatencyNs, arithmetic + work.Tanhs * rates.TanhNs);
}

double TimeOf(const TPathResult& result, const char* name)
{
    const auto found = result.Times.find(name);
    return found != result.Times.end() ? found->second : 0.0;
}

void PrintLimits(const std::vector<TPathResult>& results)
{
    const TWork step = StepWork(), recognition = RecognitionWork();
    std::printf(
        "\nLimit estimate for 3-%u-6: a training step is %.0f additions, %.0f multiplications and %.0f tanh "
        "with a chain of %.0f dependent additions; a recognition is %.0f additions, %.0f multiplications "
        "and %.0f tanh with the same chain.\n",
        Hidden, step.Adds, step.Multiplies, step.Tanhs, step.Chain, recognition.Adds, recognition.Multiplies,
        recognition.Tanhs);
    std::printf("%-8s %6s %11s %11s %12s %12s %9s\n", "path", "lanes", "adds/ns", "muls/ns", "add lat ns",
                "mul lat ns", "tanh ns");
    for (const TPathResult& r : results)
        std::printf("%-8s %6d %11.2f %11.2f %12.3f %12.3f %9.3f\n", PathName(r.Path), r.Rates.Lanes,
                    r.Rates.AddsPerNs, r.Rates.MultipliesPerNs, r.Rates.AddLatencyNs,
                    r.Rates.MultiplyLatencyNs, r.Rates.TanhNs);
    // FANN runs the same code on every pass, so its fastest time of the run is its own speed; a slower
    // pass only shows the machine's noise, and would flatter the ratios of the path measured beside it.
    double fannTrain = 0.0, fannRun = 0.0;
    for (const TPathResult& r : results)
    {
        const double train = TimeOf(r, "BM_FannTrain"), run = TimeOf(r, "BM_FannRun");
        fannTrain = train > 0.0 && (fannTrain == 0.0 || train < fannTrain) ? train : fannTrain;
        fannRun = run > 0.0 && (fannRun == 0.0 || run < fannRun) ? run : fannRun;
    }
    std::printf("\nOne row per path (processor time; ratios are FANN's fastest time of this run over ours: "
                "%.0f ns a training step, %.0f ns a recognition):\n",
                fannTrain, fannRun);
    std::printf("%-8s %11s %11s %10s %10s %9s %10s %10s %9s %13s\n", "path", "train/FANN", "recog/FANN",
                "step ns", "limit ns", "distance", "recog ns", "limit ns", "distance", "batch/recog");
    for (const TPathResult& r : results)
    {
        const double learn = TimeOf(r, "BM_LearnStep"), recognize = TimeOf(r, "BM_Recognize");
        const double batch = TimeOf(r, "BM_RecognizeBatch") / static_cast<double>(SampleCount);
        const double stepLimit = LimitNs(step, r.Rates), recognitionLimit = LimitNs(recognition, r.Rates);
        auto ratio = [](double a, double b) { return a > 0.0 && b > 0.0 ? a / b : 0.0; };
        std::printf("%-8s %10.2fx %10.2fx %10.0f %10.0f %8.2fx %10.0f %10.0f %8.2fx %12.2fx\n",
                    PathName(r.Path), ratio(fannTrain, learn), ratio(fannRun, recognize), learn, stepLimit,
                    ratio(learn, stepLimit), recognize, recognitionLimit, ratio(recognize, recognitionLimit),
                    ratio(recognize, batch));
    }
    // Only a run of every benchmark takes them.
    if (std::any_of(results.begin(), results.end(), [](const TPathResult& r) { return r.HasPaired; }))
    {
        std::printf(
            "\nThe same ratios paired (each round times both sides in batches of about 1 ms back to back; "
            "median of %d rounds, quartiles in brackets):\n",
            PairedRounds);
        std::printf("%-8s %23s %23s %23s\n", "path", "train/FANN", "recog/FANN", "batch/recog");
        for (const TPathResult& r : results)
        {
            if (!r.HasPaired)
                continue;
            std::printf("%-8s", PathName(r.Path));
            for (const TPairedRatio& p : {r.Paired.Train, r.Paired.Recognize, r.Paired.Batch})
                std::printf("   %6.2fx (%5.2f-%5.2f)", p.Median, p.Low, p.High);
            std::printf("\n");
        }
    }
    std::printf("\nThe I/O rows in MB/s come from samples_bench (BM_ReadPattern, BM_WritePattern) and from "
                "BM_ReadNetFile and BM_WriteNetFile above.\n");
}
} // namespace

int main(int argc, char** argv)
{
    // --path=plain|avx2|avx512 runs the network on that vector path only; without it, on every path
    // this processor has, one after the other.
    std::vector<KernelPath> paths;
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
        paths.push_back(path);
        for (int j = i; j + 1 < argc; ++j)
            argv[j] = argv[j + 1];
        --argc;
        --i;
    }
    if (paths.empty())
    {
        KernelPath all[3];
        paths.assign(all, all + SupportedKernelPaths(all));
    }
    bool filtered = false;
    for (int i = 1; i < argc; ++i)
        filtered = filtered || std::string(argv[i]).rfind("--benchmark_filter=", 0) == 0;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::vector<TPathResult> results;
    for (const KernelPath path : paths)
    {
        SetKernelPath(path);
        std::printf("vector path of the network: %s\n", PathName(path));
        TRatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        TPathResult result;
        result.Path = path;
        result.Times = reporter.Chosen();
        result.Rates = MeasureArithmeticRates(path);
        // The paired ratios take a few seconds a path: only in a run of every benchmark.
        if (!filtered)
        {
            result.Paired = MeasurePairedRatios();
            result.HasPaired = true;
        }
        results.push_back(result);
    }
    PrintLimits(results);
    benchmark::Shutdown();
    return 0;
}

// The two halves of scripts/compare-kernels.sh. Without GLEM_COMPARE_DRIVER this file is the side that
// goes into each build of the kernels, compiled with that revision's headers: it runs one kernel of
// that build on the arrays of a 3-1000-6 network, by name. With it, this file is the program that loads
// two such builds side by side and times each kernel in alternating batches.

#include <cstddef>
#include <cstdint>

// The arrays of the two layers of a 3-1000-6 network, and rows of readings for the batch pass.
struct TCompareArrays
{
    static constexpr std::uint32_t Inputs = 3, Hidden = 1000, OutputStride = 8, OutputCount = 6;
    static constexpr std::size_t Rows = 1024;
    alignas(64) float Input[8];
    alignas(64) float HiddenWeights[Inputs * Hidden];
    alignas(64) float HiddenChanges[Inputs * Hidden];
    alignas(64) float HiddenSums[Hidden];
    alignas(64) float HiddenOutputs[Hidden];
    alignas(64) float HiddenDeltas[Hidden];
    alignas(64) float OutputWeights[Hidden * OutputStride];
    alignas(64) float OutputChanges[Hidden * OutputStride];
    alignas(64) float OutputSums[OutputStride];
    alignas(64) float OutputDeltas[OutputStride];
    alignas(64) float Readings[Rows * Inputs];
    alignas(64) float RowOutputs[Rows * 8];
    alignas(64) float Scratch[Hidden * (Inputs + 8 + 16) + Inputs * 16];
};

#if !defined(GLEM_COMPARE_DRIVER)

#include <cstring>

#include "net/Kernels.h"

extern "C" bool GlemCompareSetPath(int path)
{
    return SetKernelPath(static_cast<KernelPath>(path));
}

// Runs the named kernel once; false when this build has no such kernel.
extern "C" bool GlemCompareRun(const char* kernel, TCompareArrays* a)
{
    using A = TCompareArrays;
    const KernelTable& k = Kernels();
    const auto is = [kernel](const char* name) { return std::strcmp(kernel, name) == 0; };
    if (is("forward"))
        k.ForwardTanhSmall(a->Input, A::Inputs, a->HiddenWeights, A::Hidden, A::Hidden, a->OutputWeights,
                           a->HiddenSums, a->HiddenOutputs, a->OutputSums);
    else if (is("tanh"))
        k.Tanh(a->HiddenSums, a->HiddenOutputs, A::Hidden);
    else if (is("chain"))
        k.Forward(a->HiddenOutputs, A::Hidden, a->OutputWeights, A::OutputStride, a->OutputSums);
    else if (is("smallback"))
        k.SmallBack(a->OutputDeltas, A::OutputCount, a->OutputWeights, a->OutputChanges, a->HiddenOutputs,
                    A::Hidden, true, 0.01f, 0.1f, true, a->HiddenDeltas);
    else if (is("changes"))
        k.ChangesByInput(a->HiddenDeltas, a->Input, {0.01f, 0.1f, true},
                         {a->HiddenWeights, a->HiddenChanges, A::Inputs, A::Hidden});
    else if (is("batch"))
        k.ForwardRowsTanhSmall(a->Readings, A::Rows, A::Inputs, a->HiddenWeights, A::Hidden, A::Hidden,
                               a->OutputWeights, A::OutputCount, a->Scratch, a->RowOutputs);
    else if (is("firstabove"))
        a->OutputSums[0] = static_cast<float>(k.FirstAbove(a->HiddenChanges, A::Inputs * A::Hidden, 1.0f));
    else
        return false;
    return true;
}

#else

#include <dlfcn.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
using SetPathFunction = bool (*)(int);
using RunFunction = bool (*)(const char*, TCompareArrays*);

struct TBuild
{
    SetPathFunction SetPath = nullptr;
    RunFunction Run = nullptr;
};

bool Load(const char* file, TBuild& build)
{
    void* handle = ::dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        std::fprintf(stderr, "%s\n", ::dlerror());
        return false;
    }
    build.SetPath = reinterpret_cast<SetPathFunction>(::dlsym(handle, "GlemCompareSetPath"));
    build.Run = reinterpret_cast<RunFunction>(::dlsym(handle, "GlemCompareRun"));
    if (build.SetPath == nullptr || build.Run == nullptr)
    {
        std::fprintf(stderr, "%s holds no kernels to compare\n", file);
        return false;
    }
    return true;
}

double ThreadNs()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// Small values of both signs, the same for both builds.
template <std::size_t N> void Fill(float (&values)[N], std::uint32_t& state)
{
    for (float& v : values)
    {
        state = state * 1664525u + 1013904223u;
        v = (static_cast<float>(state >> 8) / 16777216.0f - 0.5f) * 0.5f;
    }
}

void Fill(TCompareArrays& a)
{
    std::uint32_t state = 11;
    Fill(a.Input, state);
    Fill(a.HiddenWeights, state);
    Fill(a.HiddenChanges, state);
    Fill(a.HiddenSums, state);
    Fill(a.HiddenOutputs, state);
    Fill(a.HiddenDeltas, state);
    Fill(a.OutputWeights, state);
    Fill(a.OutputChanges, state);
    Fill(a.OutputSums, state);
    Fill(a.OutputDeltas, state);
    Fill(a.Readings, state);
}

double Quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))];
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 5)
    {
        std::fprintf(stderr, "usage: %s OLD.so NEW.so plain|avx2|avx512 ROUNDS [KERNEL...]\n", argv[0]);
        return 2;
    }
    TBuild builds[2];
    if (!Load(argv[1], builds[0]) || !Load(argv[2], builds[1]))
        return 1;
    const std::string pathName = argv[3];
    const int path = pathName == "plain" ? 0 : pathName == "avx2" ? 1 : pathName == "avx512" ? 2 : -1;
    if (path < 0 || !builds[0].SetPath(path) || !builds[1].SetPath(path))
    {
        std::fprintf(stderr, "this processor cannot run the path %s\n", pathName.c_str());
        return 1;
    }
    const int rounds = std::max(1, std::atoi(argv[4]));
    std::vector<std::string> kernels(argv + 5, argv + argc);
    if (kernels.empty())
        kernels = {"forward", "tanh", "chain", "smallback", "changes", "batch", "firstabove"};
    // Both builds work on the same arrays: arrays of their own would lie at other addresses, and that
    // alone moved a kernel's time by 3% between two copies of one build.
    auto arrays = std::make_unique<TCompareArrays>();
    Fill(*arrays);
    std::printf("%-11s %-7s %12s %12s %9s %19s\n", "kernel", "path", "old ns", "new ns", "new/old",
                "quartiles");
    for (const std::string& kernel : kernels)
    {
        const char* name = kernel.c_str();
        if (!builds[0].Run(name, arrays.get()) || !builds[1].Run(name, arrays.get()))
        {
            std::printf("%-11s %-7s not in both builds\n", name, pathName.c_str());
            continue;
        }
        // Calls per batch: about half a millisecond of the old build.
        const double start = ThreadNs();
        int calls = 0;
        while (ThreadNs() - start < 5e5)
        {
            builds[0].Run(name, arrays.get());
            ++calls;
        }
        std::vector<double> old, current, ratios;
        for (int round = 0; round < rounds; ++round)
        {
            double ns[2] = {0.0, 0.0};
            for (int turn = 0; turn < 2; ++turn)
            {
                const int b = (round + turn) % 2; // the first build changes every round
                const double t0 = ThreadNs();
                for (int i = 0; i < calls; ++i)
                    builds[b].Run(name, arrays.get());
                ns[b] = (ThreadNs() - t0) / calls;
            }
            old.push_back(ns[0]);
            current.push_back(ns[1]);
            ratios.push_back(ns[1] / ns[0]);
        }
        std::printf("%-11s %-7s %12.1f %12.1f %8.3fx %9.3f-%.3f\n", name, pathName.c_str(),
                    Quantile(old, 0.5), Quantile(current, 0.5), Quantile(ratios, 0.5), Quantile(ratios, 0.25),
                    Quantile(ratios, 0.75));
    }
    return 0;
}

#endif

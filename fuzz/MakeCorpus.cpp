// Writes the seed corpora of the fuzz harnesses with the program's own writers:
//   make_corpus <folder>   creates <folder>/<harness>/<name> for every harness.
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/Random.h"
#include "net/NetBP.h"
#include "net/NetParams.h"
#include "net/RecognitionNet.h"
#include "net/StartupSettings.h"
#include "samples/LearnPattern.h"
#include "samples/SensorErrorSettings.h"

namespace fs = std::filesystem;

namespace
{
int Failures = 0;

void Check(int result, const fs::path& path)
{
    if (result != 0)
    {
        std::fprintf(stderr, "cannot write %s (result %d)\n", path.c_str(), result);
        ++Failures;
    }
}

// Every seed also goes to the round-trip harness, which tries all readers.
fs::path Seed(const fs::path& root, const char* harness, const char* name)
{
    fs::create_directories(root / harness);
    fs::create_directories(root / "round_trip");
    return root / harness / name;
}

void CopyToRoundTrip(const fs::path& root, const fs::path& seed)
{
    fs::copy_file(
        seed, root / "round_trip" / (seed.parent_path().filename().string() + "-" + seed.filename().string()),
        fs::copy_options::overwrite_existing);
}

void SettingsSeeds(const fs::path& root)
{
    struct Spreads
    {
        const char* name;
        std::uint32_t fx, fz, my;
    };
    const Spreads cases[] = {
        {"zero.cfg", 0, 0, 0}, {"global.cfg", 10, 5, 0}, {"largest.cfg", 4294967295u, 200, 1}};
    for (const Spreads& c : cases)
    {
        SensorErrorSettings settings;
        settings.SetMistakes(c.fx, c.fz, c.my);
        const fs::path path = Seed(root, "settings_text", c.name);
        Check(settings.SaveToFile(path.string()), path);
        CopyToRoundTrip(root, path);
    }
}

void PatternSeeds(const fs::path& root)
{
    TLearnPattern pattern;
    const fs::path empty = Seed(root, "pattern_text", "empty.pat");
    Check(pattern.SaveToFile(empty.string()), empty);
    CopyToRoundTrip(root, empty);

    pattern.Add({1, {0.5f, 1.25f, -2.0f}});
    pattern.Add({4, {0.25f, 15.0f, 0.5f}});
    const fs::path two = Seed(root, "pattern_text", "two.pat");
    Check(pattern.SaveToFile(two.string()), two);
    CopyToRoundTrip(root, two);

    // Generated with the sensor's noise, as a user's set would be.
    SetRandomState(InitialRandomState);
    SensorErrors.SetMistakes(10, 5, 1);
    pattern.Generate(12);
    SensorErrors.Clear();
    const fs::path generated = Seed(root, "pattern_text", "generated.pat");
    Check(pattern.SaveToFile(generated.string()), generated);
    CopyToRoundTrip(root, generated);
}

void NetSeeds(const fs::path& root)
{
    ResetNetParams();
    ApplyNetParams(DefaultStartupSettings());
    // Two layers of one neuron, the second with the weight 0.5, after one computation on the input 1.
    {
        NetBP net{1, 1};
        net.Connect();
        net.GetLayer(1)->SetWeight(0, 0, 0.5f);
        const float input = 1.0f;
        net.SetInput(&input);
        net.Compute();
        const fs::path path = Seed(root, "net_text", "two-layers.img");
        Check(net.WriteToFile(path.string()), path);
        CopyToRoundTrip(root, path);
    }
    // Small recognisers as the program makes them: random weights, a few training steps.
    SetRandomState(InitialRandomState);
    for (std::uint32_t hidden : {1u, 4u})
    {
        TRecognitionNet net(3, hidden, 6);
        net.Connect();
        net.RandomizeWeights(1.0f);
        for (int step = 0; step < 5; ++step)
            net.LearnSample({0.5f, -0.25f, 0.125f}, static_cast<ContactClass>(step % ContactClassCount));
        const std::string name = "recogniser-3-" + std::to_string(hidden) + "-6.img";
        const fs::path path = Seed(root, "net_text", name.c_str());
        Check(net.WriteToFile(path.string()), path);
        CopyToRoundTrip(root, path);
    }
    // Four layers, so that two of them feed error terms back.
    {
        NetBP net{2, 3, 2, 1};
        net.Connect();
        net.RandomizeWeights(0.5f);
        const fs::path path = Seed(root, "net_text", "four-layers.img");
        Check(net.WriteToFile(path.string()), path);
        CopyToRoundTrip(root, path);
    }
    ResetNetParams();
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_corpus <folder>\n");
        return 2;
    }
    const fs::path root = argv[1];
    SettingsSeeds(root);
    PatternSeeds(root);
    NetSeeds(root);
    return Failures == 0 ? 0 : 1;
}

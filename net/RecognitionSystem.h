#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/Types.h"
#include "scene/ForceSensor.h"

class TRecognitionNet;

// How a training pass ended.
enum LearnPassResult : int
{
    LearnFinished = 0,    // training is finished: the stop test succeeded
    LearnNotFinished = 1, // the pass reached the end of the set; also for an empty set or no usable network
    LearnDiverged = 2,    // a step gave a value that is not finite; the network is back as it was before
                          // the pass, and GetPassSteps() counts the steps up to the diverging one
    LearnStopped = 3,     // a stop was requested: the pass ended after a step, with the network whole
    LearnOutOfMemory = 4, // no memory for the copy that a divergence would restore; no step was made
    LearnUnderWay = 5,    // a pass in parts has samples left: ContinuePass goes on with them
};

// How TRecognitionSystem::NewNet ended.
enum NewNetResult : int
{
    NewNetOk = 0,     // the new network is installed
    NewNetFailed = 1, // no network of that size can be built; the current one stays
};

// The contact recogniser the program holds: the current 3-N-6 network and the force sensor.
class TRecognitionSystem
{
  public:
    TRecognitionSystem();
    ~TRecognitionSystem(); // frees the network
    TRecognitionSystem(const TRecognitionSystem&) = delete;
    TRecognitionSystem& operator=(const TRecognitionSystem&) = delete;

    // NewNetOk with a new random 3-hidden-6 network installed; NewNetFailed with the current network kept
    // (hidden 0, too large for memory or for the warm-up count).
    NewNetResult NewNet(std::uint32_t hidden);
    // NewNet with one hidden layer per size, input side first ({8, 8} gives 3-8-8-6); the warm-up is
    // 6 steps per hidden neuron of all layers. NewNetFailed with the current network kept for no size,
    // a size of 0, more than MaxHiddenLayers layers, or a network too large for memory or the warm-up.
    NewNetResult NewNet(const std::vector<std::uint32_t>& hidden);
    // Hidden layers a new network may have: far more than a lesson needs, and every step still quick.
    static constexpr std::size_t MaxHiddenLayers = 16;
    // 0 with the file's network installed and connected; otherwise a FileResult code and the current
    // network kept unchanged (cannot open, not a network file, sizes the recogniser cannot use).
    int OpenNet(const std::string& path);
    // 0 with the file replaced and the network's FileName = path; otherwise a FileResult code and the old
    // file intact (also when there is no usable network).
    int SaveNet(const std::string& path);
    // The network's FileName; empty when it has none or there is no network.
    std::string GetNetFileName() const;
    // Whether the network was trained since it was built, read or saved: work that no file holds.
    bool IsNetModified() const
    {
        return NetModified;
    }
    // Puts back the mark of a network that a front end kept outside its file (the browser's storage).
    void RestoreNetModified(bool modified)
    {
        NetModified = modified;
    }
    // A fresh disturbed reading of the peg's ReportedState.
    SensorReading CurrentReading();
    // Classifies a fresh reading; class 0 when there is no usable network.
    ContactClass Recognize();
    // One pass over LearnPattern, a LearnPassResult. A non-finite value stops the pass at once and
    // puts the network back as it was before the pass, so that it never holds one afterwards. With a
    // stop flag, the pass looks at it every StopCheckInterval samples and ends when it is set.
    int LearnPass(const std::atomic<bool>* stop = nullptr);
    // The same pass in parts, for a front end that may hold its thread only briefly: BeginPass, then
    // ContinuePass until it gives anything but LearnUnderWay. However many samples each part takes, the
    // network, the steps and the result are those of LearnPass, bit for bit. A new or opened network ends
    // the pass under way, after which ContinuePass gives LearnNotFinished without a step.
    void BeginPass();
    // At most samples samples of the pass under way (0 counts as 1): LearnUnderWay while samples are
    // left, otherwise the pass's LearnPassResult. LearnNotFinished when no pass is under way.
    int ContinuePass(std::uint32_t samples, const std::atomic<bool>* stop = nullptr);
    // The network, its step count and LastExcess back as they were before the pass under way, which
    // ends; nothing without one. The network's modified mark stays as the passes before left it.
    void AbandonPass();
    bool IsPassUnderWay() const
    {
        return PassUnderWay;
    }
    // The training steps that the last LearnPass made, up to and including a diverging one.
    std::uint64_t GetPassSteps() const
    {
        return PassSteps;
    }
    bool IsStable() const;

    TRecognitionNet* GetNet() const; // the current network, or none

    TForceSensor Sensor;       // serves recognition and manual labelling
    SensorReading LastReading; // (0, 0, 0); the reading that the latest Recognize took

    // Samples between two looks at the stop flag: often enough to stop a long pass within a moment,
    // rare enough to cost nothing.
    static constexpr std::uint32_t StopCheckInterval = 256;

  private:
    int EndPass(int result); // ends the pass under way with its result, marking the network modified
    // Keeps the network as it was before the pass, allocated once per network size: 0, or 1 without
    // memory.
    int KeepPassStart();
    void RestorePassStart();

    std::unique_ptr<TRecognitionNet> Net; // the current network; none until the first NewNet or OpenNet
    std::unique_ptr<float[]> PassStart;   // none; the network's values before the pass under way
    std::size_t PassStartSize = 0;        // 0; floats in PassStart
    std::int32_t PassStartSteps = 0;      // 0; StepsLeft before the pass under way
    std::uint64_t PassSteps = 0;          // 0; steps of the last pass, or of the pass under way so far
    bool PassUnderWay = false;            // false; BeginPass began a pass that has not ended
    bool PassKept = false;                // false; PassStart holds the network before the pass under way
    std::size_t PassNext = 0;             // 0; the place in the set of the pass's next sample
    float PassStartExcess = 0.0f;         // 0; LastExcess before the pass under way
    bool NetModified = false;             // false; training steps since NewNet, OpenNet or SaveNet
};

extern TRecognitionSystem RecognitionSystem;

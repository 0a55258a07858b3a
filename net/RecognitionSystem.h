#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "common/Types.h"
#include "scene/ForceSensor.h"

class TRecognitionNet;

// The contact recogniser the program holds: the current 3-N-6 network and the force sensor.
class TRecognitionSystem
{
  public:
    TRecognitionSystem();
    ~TRecognitionSystem(); // frees the network
    TRecognitionSystem(const TRecognitionSystem&) = delete;
    TRecognitionSystem& operator=(const TRecognitionSystem&) = delete;

    // 0 with a new random 3-hidden-6 network installed; 1 with the current network kept (hidden 0, too large).
    int NewNet(std::uint32_t hidden);
    // 0 with the file's network installed and connected; otherwise a FileResult code and the current
    // network kept unchanged (cannot open, not a network file, sizes the recogniser cannot use).
    int OpenNet(const std::string& path);
    // 0 with the file replaced and the network's FileName = path; otherwise a FileResult code and the old
    // file intact (also when there is no usable network).
    int SaveNet(const std::string& path);
    // The network's FileName; empty when it has none or there is no network.
    std::string GetNetFileName() const;
    // A fresh disturbed reading of the peg's ReportedState.
    SensorReading CurrentReading();
    // Classifies a fresh reading; class 0 when there is no usable network.
    ContactClass Recognize();
    // One pass over LearnPattern: 0 training finished, 1 not finished (also for an empty set or no network).
    int LearnPass();
    bool IsStable() const;

    TRecognitionNet* GetNet() const; // the current network, or none

    TForceSensor Sensor;             // serves recognition and manual labelling
    SensorReading LastReading;       // (0, 0, 0); the reading that the latest Recognize took

  private:
    std::unique_ptr<TRecognitionNet> Net; // the current network; none until the first NewNet or OpenNet
};

extern TRecognitionSystem RecognitionSystem;

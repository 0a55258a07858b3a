#include "net/RecognitionNet.h"
#include "net/RecognitionSystem.h"
#include "scene/Peg.h"

// The operations that read the scene; apart from the rest of the recognition system, so that
// training and the network files work without a scene.

SensorReading TRecognitionSystem::CurrentReading()
{
    return Sensor.Read(Peg.GetReportedState());
}

ContactClass TRecognitionSystem::Recognize()
{
    const SensorReading reading = CurrentReading();
    LastReading = reading;
    if (Net == nullptr || !Net->IsUsable())
        return NoContactClass;
    Net->SetInput(reading);
    return Net->Recognize();
}

/*
 * Keeps the jog speed between runs and admits only the rates of JogSpeeds when loading. The stored
 * value passes as text through JogSpeedFromText and OfferedJogSpeed, so a missing value, "abc",
 * "-5" or "100" gives 64, while " 128 " gives 128.
 */
#include "app/JogSpeed.h"

#include <QCoreApplication>

#include "app/ProgramSettings.h"

namespace
{
const char* const JogSpeedKey = "jog/stepsPerSecond";
} // namespace

std::uint32_t OfferedJogSpeed(std::uint32_t stepsPerSecond)
{
    for (const TJogSpeed& speed : JogSpeeds)
        if (speed.StepsPerSecond == stepsPerSecond)
            return stepsPerSecond;
    return DefaultJogSpeed;
}

std::uint32_t JogSpeedFromText(const QString& text)
{
    bool isNumber = false;
    const uint value = text.trimmed().toUInt(&isNumber);
    return isNumber ? OfferedJogSpeed(value) : DefaultJogSpeed;
}

QString JogSpeedCaption(const TJogSpeed& speed)
{
    return QCoreApplication::translate("JogSpeed", speed.Caption);
}

std::uint32_t LoadJogSpeed()
{
    return JogSpeedFromText(ProgramSettings().value(QString::fromLatin1(JogSpeedKey)).toString());
}

void SaveJogSpeed(std::uint32_t stepsPerSecond)
{
    // Stored unchecked; the next load does the checking.
    ProgramSettings().setValue(QString::fromLatin1(JogSpeedKey), stepsPerSecond);
}

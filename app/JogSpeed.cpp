#include "app/JogSpeed.h"

#include <QSettings>

namespace
{
const char* const JogSpeedKey = "jog/stepsPerSecond";

// The program's settings file: on Linux ~/.config/glem/glem.conf.
QSettings ProgramSettings()
{
    return QSettings(QStringLiteral("glem"), QStringLiteral("glem"));
}
} // namespace

std::uint32_t JogSpeedFromText(const QString& text)
{
    bool isNumber = false;
    const uint value = text.trimmed().toUInt(&isNumber);
    if (isNumber)
        for (const TJogSpeed& speed : JogSpeeds)
            if (speed.StepsPerSecond == value)
                return value;
    return DefaultJogSpeed;
}

std::uint32_t LoadJogSpeed()
{
    return JogSpeedFromText(ProgramSettings().value(QString::fromLatin1(JogSpeedKey)).toString());
}

void SaveJogSpeed(std::uint32_t stepsPerSecond)
{
    ProgramSettings().setValue(QString::fromLatin1(JogSpeedKey), stepsPerSecond);
}

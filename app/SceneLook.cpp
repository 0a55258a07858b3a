/*
 * Keeps the scene's look in the program settings between runs. Reading passes each stored value
 * through a checking function, so a missing or damaged entry yields a default instead of an odd
 * look; writing stores both values as they are given.
 */
#include "app/SceneLook.h"

#include <QVariant>

#include "app/ProgramSettings.h"

namespace
{
const char* const ScaleKey = "view/scale";
const char* const ContrastKey = "view/highContrast";
} // namespace

int ScalePercentOf(const QVariant& stored)
{
    // Stored as text in the settings file: "200" is read back, "200 %" or "abc" is not.
    bool ok = false;
    const int percent = stored.toString().trimmed().toInt(&ok);
    if (!ok)
        return DefaultScalePercent;
    // A number that parses must still be one on offer: 150 is returned, 120 becomes 100.
    for (int offered : ScalePercents)
        if (percent == offered)
            return percent;
    return DefaultScalePercent;
}

bool HighContrastOf(const QVariant& stored)
{
    // The comparison is exact apart from surrounding spaces, so "1" and "True" both count as
    // false.
    return stored.toString().trimmed() == QStringLiteral("true");
}

TSceneLook ReadSceneLook()
{
    const QSettings settings = ProgramSettings();
    TSceneLook look;
    look.ScalePercent = ScalePercentOf(settings.value(QString::fromLatin1(ScaleKey)));
    look.HighContrast = HighContrastOf(settings.value(QString::fromLatin1(ContrastKey)));
    return look;
}

void WriteSceneLook(const TSceneLook& look)
{
    QSettings settings = ProgramSettings();
    settings.setValue(QString::fromLatin1(ScaleKey), look.ScalePercent);
    settings.setValue(QString::fromLatin1(ContrastKey), look.HighContrast);
}

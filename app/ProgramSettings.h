#pragma once
#include <QSettings>

// The user's settings of the program under its own name, whichever name the running program (a test,
// say) was given: on Linux ~/.config/glem/glem.conf.
inline QSettings ProgramSettings()
{
    return QSettings(QStringLiteral("glem"), QStringLiteral("glem"));
}

#pragma once
#include <QCoreApplication>
#include <QLocale>

// The locale the windows write their numbers in: Russian, with a decimal comma, unless another
// language's catalogue is installed.
inline QLocale InterfaceLocale()
{
    // The catalogue of each language turns this name into the name of its own locale.
    return QLocale(QCoreApplication::translate("InterfaceLocale", "ru_RU"));
}

#pragma once
#include <QCoreApplication>
#include <QString>

// The caption of the main window, of the program and of its questions and warnings.
inline constexpr char ProgramCaption[] = QT_TRANSLATE_NOOP("Program", "Макет ГЛЕМ на базе нейросети");

// The caption in the interface's language.
inline QString ProgramTitle()
{
    return QCoreApplication::translate("Program", ProgramCaption);
}

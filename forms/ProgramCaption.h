#pragma once

// The caption of the main window, of the program and of its questions and warnings.
inline constexpr char ProgramCaption[] = "Макет ГЛЕМ на базе нейросети";

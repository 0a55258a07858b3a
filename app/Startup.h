#pragma once

class QApplication;

// Loads Qt's own Russian texts into the application, so that the file dialogs and the standard
// buttons of the questions speak the program's language. Returns false when they are not installed;
// the program then runs with Qt's English texts.
bool LoadToolkitTranslations(QApplication& application);

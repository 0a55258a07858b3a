#include "app/Startup.h"

#include <QApplication>

#include "app/Language.h"

bool LoadToolkitTranslations(QApplication&)
{
    // The interface starts in Russian whatever the desktop's language, so the toolkit's texts do too.
    return InstallLanguage(TLanguage::Russian);
}

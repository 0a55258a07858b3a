#pragma once
#include <QString>
#include <optional>

class QMenuBar;
class QAction;

// The languages of the interface. The texts are written in Russian; English comes from a catalogue.
enum class TLanguage : int
{
    Russian = 0,
    English = 1,
};

// The language for its code "ru" or "en"; nothing for any other text.
std::optional<TLanguage> LanguageFromCode(const QString& code);
QString LanguageCode(TLanguage language); // "ru" or "en"

// The language a run starts in: the one given on the command line when there is one, for this run only,
// else the remembered one. Nothing when the given code is neither "ru" nor "en".
std::optional<TLanguage> StartupLanguage(bool given, const QString& code);

TLanguage LoadLanguage();              // the remembered language; Russian when none or unknown
void SaveLanguage(TLanguage language); // remembers the language for the next start
TLanguage CurrentLanguage();           // the language installed last; Russian before any

// Installs the program's and the toolkit's texts of the language; every open window then receives
// QEvent::LanguageChange. Returns false when a catalogue is missing: the texts then stay Russian
// (or Qt's English for the toolkit).
bool InstallLanguage(TLanguage language);

// Puts the menu "Язык / Language" with "Русский" and "English" into the menu bar before the item
// (at the end for none); choosing one installs it at once and remembers it.
void AddLanguageMenu(QMenuBar& bar, QAction* before);

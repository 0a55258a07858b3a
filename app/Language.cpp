#include "app/Language.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTranslator>

#include "app/ProgramSettings.h"

namespace
{
const char* const LanguageKey = "interface/language";

// The translators installed now; each language replaces both.
QTranslator* ProgramTranslator = nullptr;
QTranslator* ToolkitTranslator = nullptr;
TLanguage Installed = TLanguage::Russian;

void Uninstall(QTranslator*& translator)
{
    if (translator == nullptr)
        return;
    QCoreApplication::removeTranslator(translator);
    delete translator;
    translator = nullptr;
}

// Loads and installs one catalogue; false when it is not there.
bool Install(QTranslator*& slot, const QString& name, const QString& folder)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(name, folder))
    {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    slot = translator;
    return true;
}
} // namespace

std::optional<TLanguage> LanguageFromCode(const QString& code)
{
    const QString trimmed = code.trimmed().toLower();
    if (trimmed == QLatin1String("ru"))
        return TLanguage::Russian;
    if (trimmed == QLatin1String("en"))
        return TLanguage::English;
    return std::nullopt;
}

QString LanguageCode(TLanguage language)
{
    return language == TLanguage::English ? QStringLiteral("en") : QStringLiteral("ru");
}

std::optional<TLanguage> StartupLanguage(bool given, const QString& code)
{
    return given ? LanguageFromCode(code) : std::optional<TLanguage>(LoadLanguage());
}

TLanguage LoadLanguage()
{
    const QString code = ProgramSettings().value(QString::fromLatin1(LanguageKey)).toString();
    return LanguageFromCode(code).value_or(TLanguage::Russian);
}

void SaveLanguage(TLanguage language)
{
    ProgramSettings().setValue(QString::fromLatin1(LanguageKey), LanguageCode(language));
}

TLanguage CurrentLanguage()
{
    return Installed;
}

bool InstallLanguage(TLanguage language)
{
    // The English catalogue is built into the windows' library; its resources are registered on first use.
    Q_INIT_RESOURCE(glem_translations);
    Uninstall(ProgramTranslator);
    Uninstall(ToolkitTranslator);
    Installed = language;
    const QString code = LanguageCode(language);
    bool loaded = Install(ToolkitTranslator, QStringLiteral("qtbase_") + code,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (language == TLanguage::English)
        loaded = Install(ProgramTranslator, QStringLiteral("glem_en"), QStringLiteral(":/i18n")) && loaded;
    // The toolkit posts the change of language to every window; it is delivered here, so that each window
    // shows its new texts when the choice returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    return loaded;
}

void AddLanguageMenu(QMenuBar& bar, QAction* before)
{
    // The menu sits in the bar itself and names itself in both languages, so that a user who reads no
    // Russian finds it without opening the Russian menus.
    auto* languages = new QMenu(QStringLiteral("Язык / &Language"), &bar);
    bar.insertMenu(before, languages);
    languages->setObjectName(QStringLiteral("LanguageMenu"));
    auto* group = new QActionGroup(languages);
    const struct
    {
        TLanguage Language;
        const char* Name;
        const char* ObjectName;
    } choices[] = {{TLanguage::Russian, "Русский", "RussianItem"},
                   {TLanguage::English, "English", "EnglishItem"}};
    for (const auto& choice : choices)
    {
        QAction* item = languages->addAction(QString::fromUtf8(choice.Name));
        item->setObjectName(QString::fromLatin1(choice.ObjectName));
        item->setCheckable(true);
        item->setChecked(choice.Language == CurrentLanguage());
        group->addAction(item);
        const TLanguage language = choice.Language;
        QObject::connect(item, &QAction::triggered, languages, [language] {
            SaveLanguage(language);
            InstallLanguage(language);
        });
    }
    // Another way of switching (the command line, a test) keeps the check marks true.
    QObject::connect(languages, &QMenu::aboutToShow, languages, [group] {
        const int current = static_cast<int>(CurrentLanguage());
        group->actions().at(current)->setChecked(true);
    });
}

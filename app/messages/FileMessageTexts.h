#pragma once
#include <cstdint>
#include <string>

struct TFileError;
struct TPatternReadReport;
struct TSettingsReadReport;

// The texts of the file messages, with no toolkit: the desktop program and the page compose the same words
// from the same table. Every text is a Russian source text of the context FileMessagesContext; a language
// turns it into the words shown and writes the numbers in it.
constexpr const char* FileMessagesContext = "FileMessages";

class TMessageLanguage
{
  public:
    virtual ~TMessageLanguage() = default;
    // The shown text for a source text of FileMessagesContext, its %1, %2, ... kept.
    virtual std::string Translate(const char* source) const = 0;
    // A count with its thousands apart, as the language writes them ("4 000 000" or "4,000,000").
    virtual std::string Number(std::uint64_t value) const = 0;
    // Whether a count takes the singular form ("для 21 примера", but "for 21 samples").
    virtual bool IsSingular(std::uint64_t value) const = 0;
};

// The source texts as they stand, thousands apart by a no-break space, as the Russian interface shows them.
class TRussianMessages : public TMessageLanguage
{
  public:
    std::string Translate(const char* source) const override;
    std::string Number(std::uint64_t value) const override;
    bool IsSingular(std::uint64_t value) const override;
};

// The numbers of the English interface, thousands apart by a comma and only 1 singular; the texts are left
// to Translate, which a front end gives its catalogue.
class TEnglishNumbers : public TMessageLanguage
{
  public:
    std::string Number(std::uint64_t value) const override;
    bool IsSingular(std::uint64_t value) const override;
};

// The reason for a FileResult code other than FileOk when the file layer left no detail; opening tells a
// read from a write.
std::string FileResultText(int result, bool opening, const TMessageLanguage& language);

// The reason behind a failed file operation, with the place in the text and what was expected there.
std::string FileErrorText(const TFileError& error, const TMessageLanguage& language);

// The whole warning of a failed open or save: "Не удалось открыть файл\n<path>\n\n<reason>."; the reason
// from error when it names a problem, otherwise from the result.
std::string FileFailureText(int result, const TFileError& error, const std::string& path, bool opening,
                            const TMessageLanguage& language);

// The samples of a pattern file whose label is no class, the first few one by one; empty when every label is
// a class. With a path, the whole warning that names the file.
std::string OddLabelsText(const TPatternReadReport& report, const TMessageLanguage& language);
std::string OddLabelsWarning(const TPatternReadReport& report, const std::string& path,
                             const TMessageLanguage& language);

// A settings file whose three lines were not all read: which line, why, and which spreads kept their values;
// empty when all three were read. With a path, the whole warning that names the file.
std::string SettingsStopText(const TSettingsReadReport& report, const TMessageLanguage& language);
std::string SettingsStopWarning(const TSettingsReadReport& report, const std::string& path,
                                const TMessageLanguage& language);

// The warning about spreads above the largest one the program takes from a user, outOfRange as
// SensorErrorSettings::MistakesOutOfRange gives it; empty when it is 0.
std::string SpreadsOutOfRangeWarning(unsigned outOfRange, const std::string& path,
                                     const TMessageLanguage& language);

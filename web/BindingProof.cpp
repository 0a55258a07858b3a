// The page's file messages in the desktop program's words, and the random generator's state for the tests
// that hold the page's files against glem-cli's. The words come from the one table of file messages that the
// desktop translates through its catalogue; the page shows the Russian source texts, or hands each of them
// to a translator it sets, with the context, for another language.
#include <emscripten/bind.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/messages/FileMessageTexts.h"
#include "common/FileError.h"
#include "common/Random.h"
#include "samples/LearnPattern.h"
#include "samples/SensorErrorSettings.h"
#include "web/BindingFiles.h"

namespace
{
// The page's language of the file messages: the source texts unless a translator is set, the numbers
// written as Russian or English ones.
class TPageMessages : public TMessageLanguage
{
  public:
    std::string Translate(const char* source) const override
    {
        if (Translator.typeOf().as<std::string>() != "function")
            return source;
        return Translator(std::string(FileMessagesContext), std::string(source)).as<std::string>();
    }
    std::string Number(std::uint64_t value) const override
    {
        return EnglishNumbers ? English.Number(value) : Russian.Number(value);
    }
    bool IsSingular(std::uint64_t value) const override
    {
        return EnglishNumbers ? English.IsSingular(value) : Russian.IsSingular(value);
    }

    emscripten::val Translator = emscripten::val::undefined(); // (context, source) => text, or none
    bool EnglishNumbers = false;                               // false; numbers as the English interface's

  private:
    // The numbers only: TEnglishNumbers leaves the texts to a front end.
    class TEnglish : public TEnglishNumbers
    {
      public:
        std::string Translate(const char* source) const override
        {
            return source;
        }
    };
    TRussianMessages Russian;
    TEnglish English;
};

TPageMessages PageMessages;
TPatternReadReport PatternReport;
TSettingsReadReport SettingsReport;

// translate: a function (context, source) => text, or undefined for the Russian texts; englishNumbers: the
// counts as the English interface writes them.
void SetMessageLanguage(emscripten::val translate, bool englishNumbers)
{
    PageMessages.Translator = translate;
    PageMessages.EnglishNumbers = englishNumbers;
}

// The desktop's warning for a failed open (opening true) or save of the file shown as name; empty for FileOk.
std::string FileFailureMessage(int result, bool opening, const std::string& name)
{
    if (result == FileOk)
        return {};
    return FileFailureText(result, LastFileError(), name, opening, PageMessages);
}

// The same for a result the file layer left no detail for, as a file the browser would not let the page
// write.
std::string FileResultMessage(int result, bool opening, const std::string& name)
{
    if (result == FileOk)
        return {};
    return FileFailureText(result, TFileError{}, name, opening, PageMessages);
}

// The desktop's warnings after opening a sample set (kind 1) or settings (kind 2) that were taken, in the
// order it shows them; none for a file that held nothing to say.
std::vector<std::string> OpenWarnings(int kind, const std::string& name)
{
    std::vector<std::string> warnings;
    const auto add = [&](const std::string& text) {
        if (!text.empty())
            warnings.push_back(text);
    };
    if (kind == 1)
        add(OddLabelsWarning(PatternReport, name, PageMessages));
    else if (kind == 2)
    {
        add(SettingsStopWarning(SettingsReport, name, PageMessages));
        add(SpreadsOutOfRangeWarning(SensorErrors.MistakesOutOfRange(), name, PageMessages));
    }
    return warnings;
}

// The generator's state as a decimal number, and a state set from one: for the tests that start the page
// where glem-cli starts a command. false for a text that is no 64-bit number.
std::string RandomStateForTest()
{
    return std::to_string(GetRandomState());
}

bool SetRandomStateForTest(const std::string& decimal)
{
    if (decimal.empty() || decimal.size() > 20 ||
        decimal.find_first_not_of("0123456789") != std::string::npos)
        return false;
    std::uint64_t state = 0;
    for (const char digit : decimal)
    {
        const std::uint64_t next = state * 10 + static_cast<std::uint64_t>(digit - '0');
        if (state > UINT64_MAX / 10 || next < state * 10)
            return false;
        state = next;
    }
    SetRandomState(state);
    return true;
}
} // namespace

TPatternReadReport& LastPatternReport()
{
    return PatternReport;
}

TSettingsReadReport& LastSettingsReport()
{
    return SettingsReport;
}

// The page's reason for the file error last left, in the page's language.
std::string PageFileErrorText()
{
    return FileErrorText(LastFileError(), PageMessages);
}

EMSCRIPTEN_BINDINGS(glem_proof)
{
    emscripten::function("setMessageLanguage", &SetMessageLanguage);
    emscripten::function("fileFailureMessage", &FileFailureMessage);
    emscripten::function("fileResultMessage", &FileResultMessage);
    emscripten::function("openWarnings", &OpenWarnings);
    emscripten::register_vector<std::string>("StringVector");
    emscripten::function("randomStateForTest", &RandomStateForTest);
    emscripten::function("setRandomStateForTest", &SetRandomStateForTest);
}

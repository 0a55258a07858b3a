#pragma once
#include <string>

struct TPatternReadReport;
struct TSettingsReadReport;

// What the last sample set and the last settings opened held beyond what was taken as it stands, for the
// warnings the desktop shows after opening them.
TPatternReadReport& LastPatternReport();
TSettingsReadReport& LastSettingsReport();

// The reason for the file error last left, in the page's language of the file messages.
std::string PageFileErrorText();

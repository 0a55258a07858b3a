#include "cli/Csv.h"

#include "cli/CliSupport.h"
#include "common/TextFile.h"

void AppendCsvField(std::string& text, std::string_view field)
{
    if (!text.empty() && text.back() != '\n')
        text += ',';
    if (field.find_first_of(",\"\r\n") == std::string_view::npos)
    {
        text.append(field);
        return;
    }
    text += '"';
    for (const char c : field)
    {
        if (c == '"')
            text += '"';
        text += c;
    }
    text += '"';
}

void EndCsvRow(std::string& text)
{
    text += "\r\n";
}

int WriteResultFile(const std::string& path, std::string_view text)
{
    if (path == StandardOutputName)
        return WriteFileToStandardOutput(text);
    // The kind names only what a refused file was expected to be; a write is never refused.
    return ReportFileResult(WriteTextFileAtomically(path, text), path, FileKind::Pattern, false);
}

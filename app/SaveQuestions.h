#pragma once
#include <functional>
#include <initializer_list>

class QWidget;

// When the questions "Сохранить нейросеть?" and "Сохранить выборку?" come.
enum class TSaveMoment
{
    Closing,   // the main window closes: an object without a file is asked about too
    Replacing, // a command replaces the object: only work that no file holds is asked about
};

// One object that may be lost: its question, whether it is asked, and its save command for Yes.
struct TSaveQuestion
{
    const char* Text; // "Сохранить нейросеть?" or "Сохранить выборку?"
    bool Ask;         // false leaves the question out
    std::function<void()> Save; // the object's "Сохранить" command
};

// Whether an object is asked about at the moment: on closing when it has no file or unsaved changes,
// before a replacement when it has unsaved changes.
bool ShouldAskToSave(TSaveMoment moment, bool hasFile, bool modified);

// Asks each question that is to be asked, in order, whatever the answers before: the program's caption,
// Yes, No and Cancel, the question icon, No the default. Yes runs the save and counts as going on, as
// No does; Cancel, Escape or the close box keeps everything. True when the caller may go on.
bool AskToSaveFirst(QWidget* parent, std::initializer_list<TSaveQuestion> questions);

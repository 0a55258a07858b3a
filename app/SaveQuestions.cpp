/*
 * Works out whether an object needs a save question, and puts the questions to the user one after
 * another, folding the answers into a single yes or no for the caller. ShouldAskToSave supplies
 * the rule behind a question's Ask flag; AskToSaveFirst only obeys the flag.
 */
#include "app/SaveQuestions.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "forms/ProgramCaption.h"

namespace
{
// The questions the main window asks, gathered here for the English catalogue.
[[maybe_unused]] const char* const QuestionTexts[] = {
    QT_TRANSLATE_NOOP("SaveQuestions", "Сохранить нейросеть?"),
    QT_TRANSLATE_NOOP("SaveQuestions", "Сохранить выборку?"),
};
} // namespace

bool ShouldAskToSave(TSaveMoment moment, bool hasFile, bool modified)
{
    // An unmodified object without a file gives true for Closing and false for Replacing.
    return modified || (moment == TSaveMoment::Closing && !hasFile);
}

bool AskToSaveFirst(QWidget* parent, std::initializer_list<TSaveQuestion> questions)
{
    bool goOn = true;
    for (const TSaveQuestion& question : questions)
    {
        if (!question.Ask)
            continue;
        const auto answer = QMessageBox::question(
            parent, ProgramTitle(), QCoreApplication::translate("SaveQuestions", question.Text),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No);
        // A Yes saves at once, so a Cancel on a later question does not undo it.
        if (answer == QMessageBox::Yes)
            question.Save();
        else if (answer != QMessageBox::No)
            goOn = false;
    }
    return goOn;
}

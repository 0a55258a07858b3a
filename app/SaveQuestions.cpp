#include "app/SaveQuestions.h"

#include <QMessageBox>

#include "forms/ProgramCaption.h"

bool ShouldAskToSave(TSaveMoment moment, bool hasFile, bool modified)
{
    return modified || (moment == TSaveMoment::Closing && !hasFile);
}

bool AskToSaveFirst(QWidget* parent, std::initializer_list<TSaveQuestion> questions)
{
    bool goOn = true;
    for (const TSaveQuestion& question : questions)
    {
        if (!question.Ask)
            continue;
        const auto answer =
            QMessageBox::question(parent, QString::fromUtf8(ProgramCaption), QString::fromUtf8(question.Text),
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No);
        if (answer == QMessageBox::Yes)
            question.Save();
        else if (answer != QMessageBox::No)
            goOn = false;
    }
    return goOn;
}

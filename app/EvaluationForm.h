#pragma once
#include <QWidget>

#include "net/Evaluation.h"
#include "samples/LearnPattern.h"

class QFileDialog;
class QLineSeries;
class QValueAxis;
namespace Ui
{
class TEvaluationForm;
}

// The window "Проверка сети": how the current network classifies the training set or a check set
// read from a file and kept apart from it. It shows the share recognised, each class's support,
// precision, recall and F1, and the confusion matrix as a heat map; while the training dialog runs it
// adds, after every pass, the share of the training set and of the check set to two curves.
class TEvaluationForm : public QWidget
{
    Q_OBJECT

  public:
    explicit TEvaluationForm(QWidget* parent = nullptr);
    ~TEvaluationForm() override;

    void Refresh();         // classifies the chosen set with the current network and shows the result
    void NetworkReplaced(); // a new or opened network: the curves start again
    void TrainingPass();    // after a training pass: Refresh and one more point on each curve
    // Reads a check set and shows it: FileOk, or a FileResult code with the check set unchanged.
    int LoadCheckSet(const QString& path);

    const TConfusion& Shown() const;     // the matrix on display
    QLineSeries* TrainingSeries() const; // share of the training set recognised per pass, in percent
    QLineSeries* CheckSeries() const;    // share of the check set recognised per pass, in percent

    void TrainingSetButtonClick();  // shows the training set
    void CheckSetButtonClick();     // shows the check set
    void OpenCheckSetButtonClick(); // asks for a pattern file and reads it as the check set

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void SetUpTables();
    void SetUpChart();
    void ShowConfusion(bool haveNet);
    void ShowSetName();
    void AppendPoint(QLineSeries* series, const TConfusion& confusion);

    Ui::TEvaluationForm* Form; // the widgets of EvaluationForm.ui
    QFileDialog* OpenDialog;   // "Pattern|*.pat"
    QLineSeries* Training;     // the curve of the training set
    QLineSeries* Check;        // the curve of the check set
    QValueAxis* PassAxis;      // the pass number
    TLearnPattern CheckSet;    // empty until a file is read; never trained on
    bool HasCheckSet = false;  // false; a check set was read
    TConfusion Confusion;      // the matrix on display
    int Passes = 0;            // 0; training passes seen since the network was replaced
};

#pragma once
#include <QWidget>
#include <cstdint>
#include <vector>

#include "app/WorkSlices.h"
#include "net/Evaluation.h"
#include "samples/LearnPattern.h"

class QFileDialog;
class QLineSeries;
class QTimer;
class QValueAxis;
class TRecognitionNet;
namespace Ui
{
class TEvaluationForm;
}

// The window "Проверка сети": how the current network classifies the training set or a check set
// read from a file and kept apart from it. It shows the share recognised, each class's support,
// precision, recall and F1, and the confusion matrix as a heat map; while the training dialog runs it
// adds, after every pass, the share of the training set and of the check set to two curves.
// The samples are classified in slices between the events of the interface, so that a large set and a
// large network never hold the program up; a change of the network or the set starts the work over.
class TEvaluationForm : public QWidget
{
    Q_OBJECT

  public:
    explicit TEvaluationForm(QWidget* parent = nullptr);
    ~TEvaluationForm() override;

    // Classifies the chosen set with the current network and shows the result; a small set at once,
    // a large one slice by slice, with the share done on display meanwhile.
    void Refresh();
    void NetworkReplaced(); // a new or opened network: the curves start again
    // After a training pass: Refresh and, once the sets are classified, one more point on each curve.
    // A pass that comes before the sets of the one before are done starts the work over.
    void TrainingPass();
    // Reads a check set and shows it: FileOk, or a FileResult code with the check set unchanged.
    int LoadCheckSet(const QString& path);
    void SetCheckSet(TLearnPattern set); // a check set made in memory, as if read from a file

    bool IsComputing() const; // the shown numbers or a curve's point are still being worked out
    void FinishNow();         // classifies what is left at once; for scripted use
    // The longest a slice may run before it yields, in milliseconds.
    void SetSliceBudget(int milliseconds);
    void SliceTimerTimer(); // classifies samples until the slice's time is spent

    const TConfusion& Shown() const;     // the matrix on display; while computing, of the samples done so far
    QLineSeries* TrainingSeries() const; // share of the training set recognised per pass, in percent
    QLineSeries* CheckSeries() const;    // share of the check set recognised per pass, in percent

    void TrainingSetButtonClick();  // shows the training set
    void CheckSetButtonClick();     // shows the check set
    void OpenCheckSetButtonClick(); // asks for a pattern file and reads it as the check set
    // A cell of the training set's matrix: its samples are picked; the check set's cells pick nothing,
    // as their samples are not in the set that the other windows show.
    void ConfusionTableClick(int label, int answer);

  signals:
    // The places in the training set, ascending, of the samples with this label and this answer.
    void SamplesPicked(const std::vector<std::uint32_t>& samples, int label);

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    // Which set a piece of the work classifies.
    enum class TJobSet
    {
        Training,
        Check,
        Done,
    };
    void StartWork(int pass); // the sets the display and a curve point for pass (0: none) need
    void SetDone();           // the set under way is classified: its point, its numbers, the next set
    void StopWork();
    const std::vector<TPatternElem>& JobSamples() const;
    void SetUpTables();
    void SetUpChart();
    void ShowConfusion(bool haveNet);
    void ShowSetName();
    void AppendPoint(QLineSeries* series, const TConfusion& confusion, int pass);

    Ui::TEvaluationForm* Form; // the widgets of EvaluationForm.ui
    QFileDialog* OpenDialog;   // "Pattern|*.pat"
    QLineSeries* Training;     // the curve of the training set
    QLineSeries* Check;        // the curve of the check set
    QValueAxis* PassAxis;      // the pass number
    TLearnPattern CheckSet;    // empty until a file is read; never trained on
    bool HasCheckSet = false;  // false; a check set was read
    TConfusion Confusion;      // the matrix on display
    int Passes = 0;            // 0; training passes seen since the network was replaced

    QTimer* SliceTimer;                      // zero interval; runs while samples are left to classify
    TWorkSlices Slices;                      // 15 ms a slice unless set
    const TRecognitionNet* JobNet = nullptr; // none; the network the work under way classifies with
    int JobPass = 0;                         // 0; the pass whose curve points are due, 0 for none
    bool JobShowsCheck = false;     // false; the display waits for the check set, not the training set
    bool JobTraining = false;       // false; the work classifies the training set
    bool JobCheck = false;          // false; the check set is classified, after the training set
    TJobSet JobSet = TJobSet::Done; // Done; the set under way
    std::size_t JobNext = 0;        // 0; its first sample not classified yet
    std::size_t JobSize = 0;        // 0; its size when the work began; another size starts it over
    TConfusion JobSum;              // the set under way's matrix so far
};

#pragma once
#include <QWidget>
#include <cstdint>
#include <vector>

class TSampleSetModel;
namespace Ui
{
class TSampleSetForm;
}

// The window "Выборка": one row per sample of the set with the network's answer, the count of each
// class, a filter by class, and deleting and relabelling the selected samples, each one step that
// Ctrl+Z undoes.
class TSampleSetForm : public QWidget
{
    Q_OBJECT

  public:
    explicit TSampleSetForm(QWidget* parent = nullptr);
    ~TSampleSetForm() override;

    void Refresh();        // the set may have changed: rows and counts as it is now
    void AnswersChanged(); // the network was replaced or trained
    // The places in the set of the selected samples, ascending.
    std::vector<std::uint32_t> SelectedSamples() const;
    void Select(const std::vector<std::uint32_t>& samples); // the rows of those samples that are shown
    // Shows the samples of one class (or TSampleSetModel::AllClasses) with these of them selected, the
    // first in view.
    void ShowPicked(const std::vector<std::uint32_t>& samples, int label);
    TSampleSetModel* Model() const;

    void FilterBoxChange();
    void DeleteButtonClick();
    void RelabelButtonClick();

  signals:
    void SamplesEdited();    // a delete or a relabel changed the set
    void SelectionChanged(); // other samples are selected

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;                 // the map no longer rings the selection
    bool eventFilter(QObject* watched, QEvent* event) override; // the table's Delete key

  private:
    void ShowCounts();

    Ui::TSampleSetForm* Form; // the widgets of SampleSetForm.ui
    TSampleSetModel* Rows;    // the table's rows
};

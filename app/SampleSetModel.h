#pragma once
#include <QAbstractTableModel>
#include <cstdint>
#include <vector>

// The rows of the window "Выборка": the samples of LearnPattern of one class or of all, each with its
// number, class, Fx, Fz, My and the current network's answer. The answers are computed for the rows
// that are shown, a block at a time, so that a set of millions opens at once.
class TSampleSetModel : public QAbstractTableModel
{
    Q_OBJECT

  public:
    enum TColumn
    {
        NumberColumn,
        ClassColumn,
        FxColumn,
        FzColumn,
        MyColumn,
        AnswerColumn,
        ColumnCount
    };
    // True for a sample whose answer differs from its label.
    static constexpr int MismatchRole = Qt::UserRole + 1;
    // Every class.
    static constexpr int AllClasses = -1;

    explicit TSampleSetModel(QObject* parent = nullptr);

    void SetFilter(int contactClass); // AllClasses, or the one class whose samples are shown
    int Filter() const;
    // Takes the set as it is now; the rows are built again only when its content changed.
    void Reload();
    void AnswersChanged();                            // the network changed or was trained
    std::uint32_t SampleAt(int row) const;            // the sample's place in the set
    int RowOf(std::uint32_t sample) const;            // the row of the sample, or -1 when it is filtered out
    const std::vector<std::uint32_t>& Counts() const; // samples per label 0 to 4, then all others

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  private:
    void Rebuild();
    int AnswerOf(std::uint32_t sample) const; // the class, or NoAnswer without a usable network

    int ClassFilter = AllClasses;             // AllClasses; the class shown
    std::vector<std::uint32_t> Rows;          // the places of the samples shown, ascending
    std::vector<std::uint32_t> ClassCounts;   // samples per label 0 to 4, then the others
    std::uint64_t ShownVersion = UINT64_MAX;  // the set's version that Rows shows; none at first
    mutable std::vector<std::int8_t> Answers; // per sample: its answer, or Unknown until computed
};

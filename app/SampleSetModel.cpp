/*
 * Offers the sample set to a table view, one row per sample that passes the filter, with the
 * network's answers worked out only when they are asked for. Rows maps each shown row to a place
 * in the set, while Answers is indexed by that place, so a change of filter keeps the answers
 * already known. Reload compares version numbers to notice an edited set, and AnswersChanged
 * discards the answers after a change of network. The view's calls to data lead to AnswerOf, which
 * fills the answers for a block of rows at a time.
 */
#include "app/SampleSetModel.h"

#include <QBrush>
#include <algorithm>

#include "app/ClassColors.h"
#include "common/Types.h"
#include "net/RecognitionNet.h"
#include "net/RecognitionSystem.h"
#include "samples/LearnPattern.h"

namespace
{
// This value and the next share the Answers array with real answers, so neither may equal a class
// the network can return.
constexpr std::int8_t Unknown = -2;  // the answer is not computed yet
constexpr std::int8_t NoAnswer = -3; // there is no network that can answer
// Answers are computed for this many samples at once: a screenful and more, in well under a
// millisecond even for the network of 1000 hidden neurons.
constexpr std::size_t AnswerBlock = 128;
// Light red behind an answer that differs from the label.
const QColor MismatchTint(0xFF, 0xC8, 0xC8);

// A label without a name is shown as its number, so that a sample with an unusual label can still
// be told apart.
QString ClassText(int contactClass)
{
    const QString name = ClassName(contactClass);
    return name.isEmpty() ? QString::number(contactClass) : name;
}
} // namespace

TSampleSetModel::TSampleSetModel(QObject* parent) : QAbstractTableModel(parent)
{
    Reload();
}

void TSampleSetModel::SetFilter(int contactClass)
{
    // Choosing the same class again must not reset the table, which would lose the selection.
    if (contactClass == ClassFilter)
        return;
    ClassFilter = contactClass;
    beginResetModel();
    Rebuild();
    endResetModel();
}

int TSampleSetModel::Filter() const
{
    return ClassFilter;
}

void TSampleSetModel::Reload()
{
    // An unchanged version means that rows, counts and answers still fit the set, so the view is
    // not disturbed.
    if (LearnPattern.GetVersion() == ShownVersion)
        return;
    beginResetModel();
    Rebuild();
    // One entry for each sample of the set, not for each shown row. Old answers are dropped
    // because a place may now hold another sample.
    Answers.assign(LearnPattern.Count(), Unknown);
    ShownVersion = LearnPattern.GetVersion();
    endResetModel();
}

// Walks the set from front to back, which leaves Rows in ascending order; the binary search in
// RowOf depends on that. With labels 0, 1, 0 and the filter at 0, Rows becomes 0 and 2.
void TSampleSetModel::Rebuild()
{
    const std::vector<TPatternElem>& samples = LearnPattern.Samples();
    Rows.clear();
    ClassCounts.assign(ContactClassCount + 1, 0);
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        const int label = samples[i].Label;
        // Counted before the filter is applied, so the counts describe the whole set. Labels that
        // are no contact class share the extra last entry.
        ++ClassCounts[IsContactClass(label) ? label : ContactClassCount];
        if (ClassFilter == AllClasses || label == ClassFilter)
            Rows.push_back(static_cast<std::uint32_t>(i));
    }
}

void TSampleSetModel::AnswersChanged()
{
    // Nothing is computed here. The view asks again for the cells it shows, and AnswerOf then
    // fills them.
    std::fill(Answers.begin(), Answers.end(), Unknown);
    // An empty table has no first or last row to name in the signal.
    if (!Rows.empty())
        emit dataChanged(index(0, AnswerColumn), index(rowCount() - 1, AnswerColumn));
}

// The row is not checked here, so callers must pass one below rowCount().
std::uint32_t TSampleSetModel::SampleAt(int row) const
{
    return Rows[static_cast<std::size_t>(row)];
}

// With Rows holding 0, 2 and 5, sample 2 gives row 1, while for 3 the search stops at 5 and the
// result is -1.
int TSampleSetModel::RowOf(std::uint32_t sample) const
{
    const auto at = std::lower_bound(Rows.begin(), Rows.end(), sample);
    return at != Rows.end() && *at == sample ? static_cast<int>(at - Rows.begin()) : -1;
}

const std::vector<std::uint32_t>& TSampleSetModel::Counts() const
{
    return ClassCounts;
}

// A valid parent is a cell, and cells of a table have no rows beneath them.
int TSampleSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(Rows.size());
}

int TSampleSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// The sample must be one of the shown rows, because the block starts at its row. The method is
// const but stores what it computes, so that repainting a cell does not run the network again.
int TSampleSetModel::AnswerOf(std::uint32_t sample) const
{
    if (Answers[sample] != Unknown)
        return Answers[sample];
    TRecognitionNet* net = RecognitionSystem.GetNet();
    const std::vector<TPatternElem>& samples = LearnPattern.Samples();
    if (net == nullptr || !net->IsUsable())
    {
        // The missing answer is remembered too, until AnswersChanged or a reload clears it.
        Answers[sample] = NoAnswer;
        return NoAnswer;
    }
    // The block of shown rows from this one on: the view asks for its rows in order.
    const int first = RowOf(sample);
    // The block is cut off at the last row: with 300 rows and a start at 250, it holds 50 and not
    // 128.
    const std::size_t count = std::min(AnswerBlock, Rows.size() - static_cast<std::size_t>(first));
    // The readings are gathered side by side for the batch call, since filtered rows may lie far
    // apart in the set.
    SensorReading readings[AnswerBlock];
    ContactClass classes[AnswerBlock];
    for (std::size_t i = 0; i < count; ++i)
        readings[i] = samples[Rows[first + i]].Reading;
    net->RecognizeBatch(readings, count, classes);
    for (std::size_t i = 0; i < count; ++i)
        Answers[Rows[first + i]] = static_cast<std::int8_t>(classes[i]);
    return Answers[sample];
}

QVariant TSampleSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const std::uint32_t sample = SampleAt(index.row());
    const TPatternElem& elem = LearnPattern.Samples()[sample];
    // A function and not a value, so that the network is asked only for the roles that need the
    // answer. A label that is no contact class gives nothing to compare and never counts as a
    // mismatch.
    const auto mismatch = [&] {
        const int answer = AnswerOf(sample);
        return answer != NoAnswer && IsContactClass(elem.Label) && answer != elem.Label;
    };
    switch (role)
    {
    case Qt::DisplayRole:
        switch (index.column())
        {
        case NumberColumn:
            // The place counts from 0 and the shown number from 1.
            return static_cast<qulonglong>(sample) + 1;
        case ClassColumn:
            return ClassText(elem.Label);
        case FxColumn:
            return QString::number(static_cast<double>(elem.Reading.Fx), 'f', 6);
        case FzColumn:
            return QString::number(static_cast<double>(elem.Reading.Fz), 'f', 6);
        case MyColumn:
            return QString::number(static_cast<double>(elem.Reading.My), 'f', 6);
        case AnswerColumn: {
            const int answer = AnswerOf(sample);
            if (answer == NoAnswer)
                return QStringLiteral("—");
            return mismatch() ? QStringLiteral("≠ ") + ClassText(answer) : ClassText(answer);
        }
        default:
            return {};
        }
    case Qt::DecorationRole:
        // A colour returned for this role is drawn by the standard delegate as a small square
        // beside the text.
        if (index.column() == ClassColumn)
            return ClassColor(elem.Label);
        return {};
    case Qt::BackgroundRole:
        if (index.column() == AnswerColumn && mismatch())
            return QBrush(MismatchTint);
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == ClassColumn || index.column() == AnswerColumn)
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    // Answered for every column, so a caller can ask about the row through whichever cell it has.
    case MismatchRole:
        return mismatch();
    default:
        return {};
    }
}

QVariant TSampleSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section)
    {
    case NumberColumn:
        return tr("№");
    case ClassColumn:
        return tr("Класс");
    case FxColumn:
        return QStringLiteral("Fx");
    case FzColumn:
        return QStringLiteral("Fz");
    case MyColumn:
        return QStringLiteral("My");
    case AnswerColumn:
        return tr("Ответ сети");
    default:
        return {};
    }
}

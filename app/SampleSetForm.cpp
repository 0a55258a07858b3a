/*
 * Shows the sample set in a table and carries out the user's filtering, deleting and relabelling.
 * The view works with rows, while the set and other callers work with places in the set;
 * SelectedSamples and Select translate between the two through the model. An edit goes to
 * LearnPattern first, and only if that succeeds are the table and counts refreshed and
 * SamplesEdited emitted. Listeners hear of selection changes, table resets and the hiding of the
 * window through the one signal SelectionChanged.
 */
#include "app/SampleSetForm.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPixmap>
#include <algorithm>

#include "app/ClassColors.h"
#include "app/SampleSetModel.h"
#include "common/Types.h"
#include "samples/LearnPattern.h"
#include "ui_SampleSetForm.h"

namespace
{
// A square of the class's colour beside its name, as on the map.
QIcon Swatch(int contactClass)
{
    QPixmap square(10, 10);
    square.fill(ClassColor(contactClass));
    return QIcon(square);
}
} // namespace

// The model is a child of this window and is freed with it, whereas Form is deleted in the
// destructor.
TSampleSetForm::TSampleSetForm(QWidget* parent)
    : QWidget(parent), Form(new Ui::TSampleSetForm), Rows(new TSampleSetModel(this))
{
    Form->setupUi(this);
    setWindowFlags(Qt::Window);
    // Each entry carries its class number as item data, which FilterBoxChange reads back. The
    // entry for all classes exists only in the filter, since a relabel needs one definite class.
    Form->FilterBox->addItem(QStringLiteral("все классы"), TSampleSetModel::AllClasses);
    for (int k = 0; k < ContactClassCount; ++k)
    {
        Form->FilterBox->addItem(Swatch(k), ClassName(k), k);
        Form->LabelBox->addItem(Swatch(k), ClassName(k), k);
    }
    // Setting the model also gives the view a new selection model, so this must come before the
    // connection to selectionChanged further down.
    Form->SamplesView->setModel(Rows);
    // Rows of one height let the view lay out millions of them without asking each one.
    Form->SamplesView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Form->SamplesView->verticalHeader()->setDefaultSectionSize(Form->SamplesView->fontMetrics().height() + 4);
    Form->SamplesView->verticalHeader()->hide();
    Form->SamplesView->horizontalHeader()->setStretchLastSection(true);
    // Widths from the longest texts, not from the rows, which a large set has too many of to measure.
    const QFontMetrics metrics = Form->SamplesView->fontMetrics();
    const int padding = 3 * metrics.horizontalAdvance(QLatin1Char(' '));
    const int nameWidth = metrics.horizontalAdvance(QStringLiteral("Заклинивание")) + padding;
    // The class column gets two text heights more than its name needs, which leaves room for the
    // colour square. The answer column has room for the mark that precedes a differing answer.
    const std::pair<int, int> widths[] = {
        {TSampleSetModel::NumberColumn, metrics.horizontalAdvance(QStringLiteral("0000000")) + padding},
        {TSampleSetModel::ClassColumn, nameWidth + 2 * metrics.height()},
        {TSampleSetModel::FxColumn, metrics.horizontalAdvance(QStringLiteral("-00.000000")) + padding},
        {TSampleSetModel::FzColumn, metrics.horizontalAdvance(QStringLiteral("-00.000000")) + padding},
        {TSampleSetModel::MyColumn, metrics.horizontalAdvance(QStringLiteral("-00.000000")) + padding},
        {TSampleSetModel::AnswerColumn, nameWidth + metrics.horizontalAdvance(QStringLiteral("≠ "))},
    };
    for (const auto& [column, width] : widths)
        Form->SamplesView->setColumnWidth(column, width);

    // The Delete key in the table deletes the selected rows, as the button does.
    Form->SamplesView->installEventFilter(this);

    // Connected after the boxes are filled, because adding the first entry already changes the
    // current index and would call the handler during construction.
    connect(Form->FilterBox, &QComboBox::currentIndexChanged, this, &TSampleSetForm::FilterBoxChange);
    connect(Form->DeleteButton, &QPushButton::clicked, this, &TSampleSetForm::DeleteButtonClick);
    connect(Form->RelabelButton, &QPushButton::clicked, this, &TSampleSetForm::RelabelButtonClick);
    connect(Form->SamplesView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TSampleSetForm::SelectionChanged);
    // A model reset clears the selection without a selectionChanged signal from Qt, so the reset
    // itself is passed on as a change.
    connect(Rows, &QAbstractItemModel::modelReset, this, &TSampleSetForm::SelectionChanged);
    ShowCounts();
}

TSampleSetForm::~TSampleSetForm()
{
    delete Form;
}

TSampleSetModel* TSampleSetForm::Model() const
{
    return Rows;
}

// Picks up edits made while the window was hidden. If the set has not changed, the model's reload
// returns at once and the selection survives.
void TSampleSetForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Refresh();
}

// Returning true stops the key press here, so the table does not handle it as well.
bool TSampleSetForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Form->SamplesView && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
    {
        DeleteButtonClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TSampleSetForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The selection itself is left as it was, so a listener must not take this signal as proof
    // that other samples are selected.
    emit SelectionChanged();
}

// The counts come from the model, so they are written after it has reloaded. When the set did
// change, the reload also clears the selection.
void TSampleSetForm::Refresh()
{
    Rows->Reload();
    ShowCounts();
}

void TSampleSetForm::AnswersChanged()
{
    Rows->AnswersChanged();
}

void TSampleSetForm::ShowCounts()
{
    // The list has one entry more than there are classes. The last one gathers samples whose label
    // is no contact class, and it is mentioned only when there are some.
    const std::vector<std::uint32_t>& counts = Rows->Counts();
    QStringList parts;
    for (int k = 0; k < ContactClassCount; ++k)
        parts << QStringLiteral("%1: %2").arg(ClassName(k)).arg(counts[static_cast<std::size_t>(k)]);
    if (counts[ContactClassCount] > 0)
        parts << QStringLiteral("другие метки: %1").arg(counts[ContactClassCount]);
    // The total and the counts cover the whole set, whatever the filter shows.
    Form->CountsLabel->setText(QStringLiteral("Примеров: %1. ").arg(LearnPattern.Count()) +
                               parts.join(QStringLiteral(", ")));
}

std::vector<std::uint32_t> TSampleSetForm::SelectedSamples() const
{
    std::vector<std::uint32_t> samples;
    // Ranges, not single indexes: a selection of every row of a large set stays a few ranges.
    for (const QItemSelectionRange& range : Form->SamplesView->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            samples.push_back(Rows->SampleAt(row));
    // Ranges come in the order they were selected and may share rows. Without a filter, ranges
    // over rows 5 to 6 and then row 2 give 5, 6, 2, which becomes 2, 5, 6.
    std::sort(samples.begin(), samples.end());
    samples.erase(std::unique(samples.begin(), samples.end()), samples.end());
    return samples;
}

void TSampleSetForm::FilterBoxChange()
{
    Rows->SetFilter(Form->FilterBox->currentData().toInt());
}

void TSampleSetForm::DeleteButtonClick()
{
    // Any result other than EditOk leaves the table as it is and sends no signal.
    if (LearnPattern.Delete(SelectedSamples()) != EditOk)
        return;
    // Refreshed before the signal, so that listeners find the table already in step with the set.
    Refresh();
    emit SamplesEdited();
}

void TSampleSetForm::RelabelButtonClick()
{
    const auto label = static_cast<std::int8_t>(Form->LabelBox->currentData().toInt());
    // Taken before the edit, because the refresh resets the table and loses the selection. The
    // same numbers can be used afterwards, since relabelling keeps each sample at its place.
    const std::vector<std::uint32_t> selected = SelectedSamples();
    if (LearnPattern.Relabel(selected, label) != EditOk)
        return;
    Refresh();
    // The relabelled samples stay selected where the filter still shows them.
    Select(selected);
    emit SamplesEdited();
}

void TSampleSetForm::Select(const std::vector<std::uint32_t>& samples)
{
    // Consecutive rows go in as one range, so that a large selection stays small.
    QItemSelection selection;
    // A negative first means that no range is open. The -2 makes last + 1 equal to -1, which is no
    // row, so the first shown sample always opens a range.
    int first = -1;
    int last = -2;
    // Adds the open range across the full width of the table, or nothing if none is open.
    const auto flush = [&] {
        if (first >= 0)
            selection.select(Rows->index(first, 0), Rows->index(last, TSampleSetModel::ColumnCount - 1));
    };
    // Rows 4, 5, 6 and 9 give two ranges: reaching 9 closes 4 to 6, and the flush after the loop
    // adds 9 alone.
    for (const std::uint32_t sample : samples)
    {
        const int row = Rows->RowOf(sample);
        // A sample hidden by the filter is skipped without ending the current range.
        if (row < 0)
            continue;
        if (row != last + 1)
        {
            flush();
            first = row;
        }
        last = row;
    }
    flush();
    // The old selection is replaced, so a list with no shown samples clears it.
    Form->SamplesView->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void TSampleSetForm::ShowPicked(const std::vector<std::uint32_t>& samples, int label)
{
    // If the filter has no entry for this label, the search gives -1 and the filter stays as it
    // is.
    const int filter = Form->FilterBox->findData(label);
    if (filter >= 0)
        Form->FilterBox->setCurrentIndex(filter);
    // Selected only after the filter has changed, because that change resets the model and would
    // wipe the selection.
    Select(samples);
    // The first sample may be hidden by the filter, and then there is no row to scroll to.
    if (!samples.empty() && Rows->RowOf(samples.front()) >= 0)
        Form->SamplesView->scrollTo(Rows->index(Rows->RowOf(samples.front()), 0),
                                    QAbstractItemView::PositionAtCenter);
}

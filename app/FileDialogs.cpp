#include "app/FileDialogs.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QRegularExpression>

namespace
{
// The column of QFileSystemModel that holds the type of a file.
constexpr int TypeColumn = 2;

// The file system as the dialog lists it, with the filter's label as the type of matching files.
class TFormTypeNames : public QIdentityProxyModel
{
  public:
    TFormTypeNames(const QString& label, const QString& pattern, QObject* parent)
        : QIdentityProxyModel(parent), Label(label),
          Pattern(QRegularExpression::fromWildcard(pattern, Qt::CaseInsensitive))
    {
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (index.column() == TypeColumn && role == Qt::DisplayRole && Matches(index))
            return Label;
        return QIdentityProxyModel::data(index, role);
    }

  private:
    bool Matches(const QModelIndex& index) const
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (files == nullptr)
            return false;
        const QFileInfo file = files->fileInfo(mapToSource(index));
        return !file.isDir() && Pattern.match(file.fileName()).hasMatch();
    }

    QString Label;
    QRegularExpression Pattern;
};
} // namespace

void UseFormFilter(QFileDialog& dialog, const QString& filter)
{
    const qsizetype bar = filter.indexOf(QLatin1Char('|'));
    const QString label = filter.left(bar);
    const QString pattern = filter.mid(bar + 1);
    // Qt writes the pattern after the label; the option shows the label alone, as the form does.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(label + QStringLiteral(" (") + pattern + QStringLiteral(")"));
    dialog.setProxyModel(new TFormTypeNames(label, pattern, &dialog));
}

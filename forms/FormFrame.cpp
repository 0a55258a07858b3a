#include "forms/FormFrame.h"

#include <QChart>
#include <QChartView>
#include <QDialog>
#include <QFont>
#include <QPoint>
#include <QVariant>

void UseFormFonts()
{
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
}

void SetDialogFrame(QDialog& dialog)
{
    UseFormFonts();
    dialog.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    dialog.setFixedSize(dialog.size());
    MoveToFormPosition(dialog);
}

void MoveToFormPosition(QWidget& window)
{
    // Designer keeps a form's own geometry at the origin, so the position lives in a property of its own.
    const QVariant position = window.property("screenPosition");
    if (position.canConvert<QPoint>())
        window.move(position.toPoint());
}

void ReplaceChart(QChartView& view, QChart* chart)
{
    const QChart* builtWith = view.chart();
    view.setChart(chart);
    if (builtWith != chart)
        delete builtWith;
}

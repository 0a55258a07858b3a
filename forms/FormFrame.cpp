#include "forms/FormFrame.h"

#include <QChart>
#include <QChartView>
#include <QDialog>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPoint>
#include <QVariant>

namespace
{
// In pixels: the window icon with its margins left of the title, the close box with its margin right
// of it.
constexpr int TitleBarIcon = 28;
constexpr int TitleBarClose = 40;
// Desktops draw titles bold, most of them at 10 or 11 points.
constexpr double TitlePoints = 10.0;

// Widens a dialog whose title would be cut, keeping its controls in the middle.
void FitTitle(QDialog& dialog)
{
    const int extra = TitleBarWidth(dialog.windowTitle()) - dialog.width();
    if (extra <= 0)
        return;
    for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            child->move(child->x() + extra / 2, child->y());
    dialog.resize(dialog.width() + extra, dialog.height());
}
} // namespace

int TitleBarWidth(const QString& title)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    if (font.pointSizeF() < TitlePoints)
        font.setPointSizeF(TitlePoints);
    return TitleBarIcon + QFontMetrics(font).horizontalAdvance(title) + TitleBarClose;
}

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
    FitTitle(dialog);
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

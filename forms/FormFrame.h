#pragma once

class QChart;
class QChartView;
class QDialog;
class QString;
class QWidget;

// Names the faces that the forms ask for by their Windows names; on Linux a condensed sans of the
// same pixel size stands in for "MS Sans Serif". Safe to call more than once.
void UseFormFonts();

// Gives a dialog the frame its form describes: a fixed size, a title bar with only the system menu
// and its close box, the form's fonts and its screen position, if it names one. A dialog too narrow
// for its title is widened, its controls kept in the middle.
void SetDialogFrame(QDialog& dialog);

// The width a title bar needs to show the title whole, in pixels: the window icon, the title in a bold
// face of at least 10 points, as the usual desktops draw it, and the close box.
int TitleBarWidth(const QString& title);

// Moves a top-level window to the screen position that its form gives in the dynamic property
// "screenPosition"; a window whose form names none stays where the window system puts it.
void MoveToFormPosition(QWidget& window);

// Shows the chart in the view, which owns it from now on. The view releases the chart it was built
// with but does not delete it; this does, so that each window leaves nothing behind.
void ReplaceChart(QChartView& view, QChart* chart);

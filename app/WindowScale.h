#pragma once
class QString;
class QWidget;

// Grows a window's area of fixed-position controls by a factor: every control inside keeps its
// designed place and size times the factor, and the area's fonts grow likewise, so text is drawn at
// the larger size rather than stretched. The designed geometry is taken the first time and kept, so
// the factor can be changed back and forth. The style sheet gives the fonts, as in the forms.
void ScaleArea(QWidget& area, const QString& styleSheet, double factor);

// The style sheet with every "font-size: Npx" multiplied by the factor and rounded to whole pixels.
QString ScaledStyleSheet(const QString& styleSheet, double factor);

#pragma once

class QFileDialog;
class QString;

// Gives Qt's own file dialog the one filter "label|pattern" of a form, such as "Pattern|*.pat": the
// list of types shows the label, and the type column names every file that matches the pattern by the
// label rather than by whatever the desktop calls that extension (for "*.pat", a GIMP pattern).
void UseFormFilter(QFileDialog& dialog, const QString& filter);

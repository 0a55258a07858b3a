#pragma once
#include <QColor>
#include <QString>

#include "common/Types.h"

// One colour per contact class, the same in every window that shows classes: the decision map and
// its legend, the sample points, the confusion table and the network's output bars. The hues stay
// apart for the common kinds of colour blindness.
QColor ClassColor(int contactClass); // the full colour; dark grey outside 0 to 4
QColor ClassTint(int contactClass);  // the colour mixed with white, for areas under points and text
QColor SpareOutputColor();           // the sixth output, which stands for no class

// The name of a class as the windows show it, in the interface's language; empty outside 0 to 4.
QString ClassName(int contactClass);
// The name of a contact state in the interface's language; empty for an unknown state.
QString StateName(ContactState state);

/*
 * Labels an axis from zero at multiples of a whole step computed from the pass count.
 */
#include "forms/PassAxis.h"

#include <QValueAxis>
#include <algorithm>

int PassInterval(int passes)
{
    const int top = std::max(1, passes);
    // For 23 passes the step is 5: 2 * 5 falls short, 5 * 5 reaches; near INT_MAX the product
    // exceeds int.
    for (int decade = 1;; decade *= 10)
        for (const int factor : {1, 2, 5})
            if (static_cast<long long>(decade) * factor * MaxPassIntervals >= top)
                return decade * factor;
}

void ShowPasses(QValueAxis& axis, int passes)
{
    axis.setLabelFormat(QStringLiteral("%d"));
    // The anchor and interval take effect only with dynamic ticks.
    axis.setTickType(QValueAxis::TicksDynamic);
    axis.setTickAnchor(0.0);
    axis.setTickInterval(PassInterval(passes));
    axis.setRange(0.0, std::max(1, passes));
}

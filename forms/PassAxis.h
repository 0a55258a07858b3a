#pragma once

class QValueAxis;

// Shows the passes 0 to passes (at least 1) on the axis with labels at whole passes only: 1, 2 or 5
// times a power of ten apart, so that a handful of labels never repeat a rounded number.
void ShowPasses(QValueAxis& axis, int passes);

// The distance between two labels of an axis from 0 to passes: the smallest of 1, 2, 5, 10, 20, ...
// that leaves at most MaxPassIntervals intervals.
int PassInterval(int passes);
constexpr int MaxPassIntervals = 5;

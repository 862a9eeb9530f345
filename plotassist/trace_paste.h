// The trace a paste takes from the analysis program: the "Count" reply and the "X Data" and
// "Y Data" replies of blank-terminated numbers, turned into the points to plot. Qt-free.
#pragma once

#include <string_view>
#include <vector>

// The whole number before the reply's first blank; 0 when it is not a number.
int ParseCount(std::string_view reply);
// Up to `wanted` blank-terminated numbers from the front of the reply. A number holds at most
// 31 characters (longer ones are cut there); text that is no number gives 0. Stops early when
// the reply ends, so nothing past the reply is read.
std::vector<float> ParseNumbers(std::string_view reply, int wanted);

struct PastedTrace {
    std::vector<float> x, y;
};
// The points of a paste announced with `count` points: the first count - 1 pairs (the last
// number of each reply, the lowest x shown, is not plotted), never more than both replies hold.
// Rising x (the second value above the first, at least three values) are moved half a step:
// every odd-indexed x gains (x[2] - x[0]) / 2.
PastedTrace BuildPastedTrace(int count, const std::vector<float>& x, const std::vector<float>& y);

// A cubic spline through (x, y) with given second derivatives at both ends (0, 0: the natural
// spline), evaluated anywhere; beyond the end points the end intervals' cubics continue.
#pragma once

#include <vector>

class CubicSpline {
public:
    // x ascending, at least two points; fewer leave the spline empty (value() gives 0).
    CubicSpline(std::vector<double> x, std::vector<double> y, double secondAtStart = 0,
                double secondAtEnd = 0);
    bool empty() const { return x_.size() < 2; }
    double value(double at) const;

private:
    std::vector<double> x_, y_, y2_;
};

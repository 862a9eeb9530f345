/*
 * Keeps the shared screen-view arrays in step: every replacement goes through SetScreenView, which
 * takes the count from x.
 */
#include "analysis/workbench/display/screen_view.h"

int ScreenViewCount = 2;
std::vector<double> ScreenViewX(2, 0.0);
std::vector<float> ScreenViewY(2, 0.0f);

void SetScreenView(std::vector<double> x, std::vector<float> y) {
    // Pads or cuts y to x's length, so the two arrays and the count always agree.
    y.resize(x.size());
    ScreenViewX = std::move(x);
    ScreenViewY = std::move(y);
    ScreenViewCount = static_cast<int>(ScreenViewX.size());
}

void ResetScreenView() {
    SetScreenView(std::vector<double>(2, 0.0), std::vector<float>(2, 0.0f));
}

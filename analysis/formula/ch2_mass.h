// The mass of one CH2 unit, the step between neighbours of a homologous series. The tools have
// always used it at three precisions; the last digits only decide a rounding at an exact half,
// so each keeps its own.
#pragma once

// 2 H + C from the default element-mass list (14.015650064): Kendrick steps and ladders.
inline constexpr double kCh2Mass = 2 * 1.007825032 + 12.0;
// Series extension test and the calibration walk's boundaries.
inline constexpr double kCh2MassRounded = 14.01565006;
// Series spreading.
inline constexpr double kCh2MassShort = 14.01565;

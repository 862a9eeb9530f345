// Manual phasing: a phase polynomial of second-, first- and zero-order terms around a reference
// point, in one of five formula modes, applied to the complex spectrum of the phased slot; the
// split of a typed term into the digit boxes of the panel; and the edits between cursors
// (zeroing a region, flipping the sign).
#pragma once

#include <cstddef>
#include <string>

struct ManualPhaseTerms {
    double a = 0;               // second-order term
    double b = 0;               // first-order term
    double c = 0;               // zero-order term, rad
    int reference = 0;          // reference point r
    int mode = 1;               // formula mode 1 .. 4, any other value the fifth form
    double hzppt = 1;           // bandwidth / count
    double final_frequency = 0; // F, Hz
    double delay_f = 0;         // delta' = (1 with "Use Delayf", else 0) / bandwidth
};

// phi_i = A H_i^2 - s_i B G_i + C for the points i of [start, end), s_i = -1 below the reference
// point and +1 from it on, G and H by mode:
//   1: G = i hz,       H = ((r + i) - d') hz - F
//   2: G = (i - r) hz, H = ((r - i) - d') hz - F
//   3: G = i hz,       H = i hz - d' - F
//   4: G = (i - r) hz, H = (i - r) hz
//   other: G = (r - i) hz, H = (r - i) hz
double ManualPhaseAngle(const ManualPhaseTerms& t, std::size_t i);

// The window [start, end) limited to [0, count) (and start <= end).
struct PhaseWindow {
    std::size_t start = 0, end = 0;
};
PhaseWindow ClampPointWindow(long long start, long long end, std::size_t count);

// The calculation on count points: outside the window both outputs become 0; inside,
// phased[i] = re_i cos phi_i - im_i sin phi_i and slope[i] = phi_i - phi_{i+1} when i + 1 is in
// the window and i < count - 2, else phi_i. slope may be null (no second slot). Runs on the
// worker pool.
void ApplyManualPhase(const float* re, const float* im, std::size_t count, const ManualPhaseTerms& t,
                      PhaseWindow window, float* phased, float* slope);

// The four digit boxes of a term: integer, tenths, hundredths and thousandths, each carrying the
// value's sign. The split is made on the value's decimal text rounded to three places, so it
// carries no binary error: 2.3 gives 2, 3, 0, 0 and -1.25 gives -1, -2, -5, 0.
struct TermDigits {
    int integer = 0, tenths = 0, hundredths = 0, thousandths = 0;
};
TermDigits SplitTermDigits(double value);
// integer + 0.1 tenths + 0.01 hundredths + 0.001 thousandths, made exactly from the digits.
double JoinTermDigits(const TermDigits& d);

// Parses a typed number (blanks around it allowed); false for anything else, including an empty
// text, letters, and values that are not finite.
bool ParseTypedNumber(const std::string& text, double& value);

// The data points between two cursor positions given in the plot's x unit: the lower point first,
// both clamped to [0, count - 1]. False when both positions lie on the same side outside the
// data (nothing of the data lies between them) or count is 0.
struct PointSpan {
    std::size_t first = 0, last = 0; // inclusive
};
bool CursorSpan(double pointA, double pointB, std::size_t count, PointSpan& span);

// Sets samples first .. last to 0.
void ZeroSpan(float* data, std::size_t count, PointSpan span);
// Negates the first n samples.
void NegateSamples(float* data, std::size_t n);

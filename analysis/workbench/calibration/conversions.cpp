// Point, frequency and m/z conversions: each routine is the shared axis and law with its own
// clamping policy.
#include "analysis/workbench/calibration/conversions.h"

#include "analysis/workbench/calibration/calibration_laws.h"

using callaw::FrequencyAxis;
using callaw::Law;

// Each array form builds its FrequencyAxis and Law once from the record and reuses them for all n
// values.
void Pt_tofreq(const double* points, double* freqs, int n, const SpectrumRecord& record) {
    const FrequencyAxis axis(record);
    for (int i = 0; i < n; ++i)
        freqs[i] = axis.toFrequency(points[i]);
}

void Freq_topt(const double* freqs, double* points, int n, const SpectrumRecord& record) {
    const FrequencyAxis axis(record);
    for (int i = 0; i < n; ++i)
        points[i] = axis.toPoint(freqs[i]);
}

// Each point goes to frequency on the record's axis and then to m/z by the law, clamped by the
// array policy.
void Pt_tomass(const double* points, double* mz, int n, const SpectrumRecord& record) {
    const FrequencyAxis axis(record);
    const Law law(record);
    for (int i = 0; i < n; ++i)
        mz[i] = law.toMass(axis.toFrequency(points[i]), callaw::kArrayMassPolicy);
}

void Mass_topt(const double* mz, double* points, int n, const SpectrumRecord& record) {
    const FrequencyAxis axis(record);
    const Law law(record);
    for (int i = 0; i < n; ++i)
        points[i] = axis.toPoint(law.toFrequency(mz[i]));
}

void Freq_tomass(const double* frequencies, double* mz, int n, const SpectrumRecord& record) {
    const Law law(record);
    // Returning before the loop writes nothing, so mz keeps whatever the caller put there.
    if (!law.defined())
        return;
    for (int i = 0; i < n; ++i)
        mz[i] = law.toMass(frequencies[i], callaw::kArrayMassPolicy);
}

// Uses the single-value clamping policy, whereas One_pt_tomass makes the same conversion with the
// array policy.
double SPt_tomass(double point, const SpectrumRecord& record) {
    return Law(record).toMass(FrequencyAxis(record).toFrequency(point), callaw::kSingleMassPolicy);
}

double SMass_toPt(double mz, const SpectrumRecord& record) {
    // Only this form builds the law with the extra true argument.
    const double p = FrequencyAxis(record).toPoint(Law(record, true).toFrequency(mz));
    return p >= 0 ? p : 0.0; // never negative (an undefined position also gives 0)
}

double One_pt_tomass(double point, const SpectrumRecord& record) {
    return Law(record).toMass(FrequencyAxis(record).toFrequency(point), callaw::kArrayMassPolicy);
}

// No clamp is applied here, so unlike SMass_toPt the position may come out negative.
double One_mass_topt(double mz, const SpectrumRecord& record) {
    return FrequencyAxis(record).toPoint(Law(record).toFrequency(mz));
}

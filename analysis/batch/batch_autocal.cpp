#include "analysis/batch/batch_autocal.h"

#include "analysis/workbench/calibration/conversions.h"
#include "platform/text/number_format.h"

#include <cmath>
#include <cstdlib>
#include <set>

namespace {

// A value as the "%f" text of a list label shows it.
double asShown(double v) {
    return std::strtod(text::formatFixed(v, 6).c_str(), nullptr);
}

// The mass of a peak refitted on the three samples around its apex sample (the sample nearest
// the fractional apex: the one below it would fit the flank, not the top, and move the mass by
// up to half a point); the picked m/z when the three points do not open downward.
double refitMass(const SpectrumRecord& record, const BatchPickedPeak& p) {
    const auto k = static_cast<long>(std::lround(p.apexPoint));
    const long n = static_cast<long>(record.data.size());
    if (k < 1 || k + 1 >= n)
        return p.mz;
    const double a = record.data[k - 1], b = record.data[k], c = record.data[k + 1];
    const double c1 = 0.5 * (c - a), c2 = 0.5 * (a + c) - b;
    if (!(c2 < 0))
        return p.mz;
    return SPt_tomass(k - 0.5 * c1 / c2, record);
}

} // namespace

AutoCalOutcome AutoCalibrate(SpectrumRecord& record, const std::vector<BatchPickedPeak>& peaks,
                             const AutoCalSettings& settings, double scale) {
    AutoCalOutcome out;
    // The list runs in ascending m/z: item k is peak count − 1 − k.
    std::vector<const BatchPickedPeak*> items;
    for (auto it = peaks.rbegin(); it != peaks.rend(); ++it)
        items.push_back(&*it);

    std::vector<double> masses;
    for (const BatchPickedPeak* p : items)
        masses.push_back(refitMass(record, *p));
    std::set<int> checked;
    for (int j : MatchReferencesToPeaks(settings.references, masses, settings.tolerance))
        if (j >= 0)
            checked.insert(j);

    out.a = record.cal_a;
    out.b = record.cal_b;
    if (checked.size() < 2) {
        out.messages.push_back({"Operator Error", "Must check at least 2 \n peaks for calibration"});
    } else {
        for (int j : checked) {
            CalibrantRow row;
            row.number = j + 1;
            Pt_tofreq(&items[j]->apexPoint, &row.frequency, 1, record);
            Pt_tomass(&items[j]->apexPoint, &row.measured, 1, record);
            row.errorPpm = 0.0;
            out.rows.push_back(row);
        }
        AssignTheoretical(out.rows, settings.references, settings.tolerance);
        const auto law = FitLawConstants(out.rows.data(), out.rows.size(), record.trap_voltage);
        if (!law) {
            out.messages.push_back({"Calibration Error", "Linear Fit Failed"});
        } else {
            out.fitted = true;
            out.a = law->a;
            out.b = law->b;
            out.rms = UpdateCalibration(out.rows, law->a, law->b, record.trap_voltage);
            record.cal_law = CAL_STANDARD;
            record.cal_a = law->a;
            record.cal_b = law->b;
        }
    }

    std::vector<double> labels; // the MZ column's m/z as shown
    for (std::size_t j = 0; j < items.size(); ++j) {
        const BatchPickedPeak& p = *items[j];
        RecalibratedPeak r;
        r.height = p.height;
        r.apexPoint = p.apexPoint;
        r.fwhm = p.fwhm;
        double label = p.mz;
        if (out.fitted) {
            double f = 0;
            Pt_tofreq(&p.apexPoint, &f, 1, record);
            label = asShown(StandardLawMass(f, out.a, out.b, record.trap_voltage));
            r.mz = SPt_tomass(SMass_toPt(label, record), record);
        } else {
            r.mz = p.mz;
        }
        labels.push_back(label);
        out.list.push_back(r);
        const double abundance = asShown(p.height * scale);
        out.totalAbundance += abundance;
        if (checked.count(static_cast<int>(j)))
            out.calibrantAbundance += abundance;
    }
    std::size_t rank = 0;
    for (int j : checked) {
        if (out.rows.empty())
            break;
        const double label = labels[static_cast<std::size_t>(j)];
        const double error = rank < out.rows.size() ? out.rows[rank].errorPpm.value_or(0.0) : 0.0;
        out.accuracy.emplace_back(text::formatFixed(label, 6), error);
        ++rank;
    }
    return out;
}

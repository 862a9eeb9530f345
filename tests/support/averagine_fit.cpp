/*
 * Finds the whole-isotope shift at which the averagine pattern of the composition's mass fits the
 * composition's own pattern best. Both patterns span 120 peaks. Each shift from -20 to 20 is
 * scored by the least-squares residual left after fitting a free height.
 */
#include "tests/support/averagine_fit.h"

#include "tests/support/cluster_spectrum.h"

#include <limits>
#include <vector>

int IdealAveragineShift(const AveragineComposition& atoms) {
    constexpr int kPeaks = 120;
    const std::vector<double> own = NominalIsotopePattern(atoms, kPeaks);
    const std::vector<double> model = NominalIsotopePattern(AveragineAtoms(MonoisotopicMass(atoms)), kPeaks);
    int best = 0;
    double bestResidual = std::numeric_limits<double>::infinity();
    for (int shift = -20; shift <= 20; ++shift) {
        // The least-squares height of the model shifted by `shift`, then the residual.
        double mo = 0, mm = 0, oo = 0;
        for (int k = 0; k < kPeaks; ++k) {
            const int j = k - shift;
            // Model peaks slid past either end count as zero, so a shifted model only loses peaks
            // and never wraps round.
            const double m = j >= 0 && j < kPeaks ? model[static_cast<std::size_t>(j)] : 0.0;
            const double o = own[static_cast<std::size_t>(k)];
            mo += m * o;
            mm += m * m;
            oo += o * o;
        }
        // With the best height mo/mm, the squared error that remains is oo - mo²/mm. The
        // comparison is strict, so on a tie the lowest shift is kept.
        const double residual = oo - mo * mo / mm;
        if (residual < bestResidual) {
            bestResidual = residual;
            best = shift;
        }
    }
    return best;
}

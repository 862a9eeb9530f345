// The Kendrick arrays: every picked peak as one KendrickPeak, split by the parity of its
// Kendrick mass into the odd and the even array, grouped into CH2 series, and later carrying
// the formula the series assignment gives it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Atom counts of an assigned formula: C, H, N, O, S, P, then user elements 1 to 6
// (user elements 1 and 2 are 13C and 34S by default).
using ElementCounts = std::array<int32_t, 12>;
enum ElementSlot { kCarbon = 0, kHydrogen, kNitrogen, kOxygen, kSulfur, kPhosphorus, kUser1, kUser2 };

struct KendrickPeak {
    int32_t hits = 0; // 0 no formula, 1 one, n > 1 several, -1 isotope peak
    int32_t kmd = 0;  // Kendrick mass defect in thousandths
    int32_t peak_index = 0;
    int32_t z_star = 0;
    int32_t series = -1;
    int32_t isotope_code = 0; // 34S count * 100 + 13C count
    double dbe = 0;
    double theor_mz = -1;
    double score = 0;
    double mz = 0;
    double rel_abundance = 0;
    double rp = 0;
    std::string formula;    // marker prefix + formula text
    std::string class_text; // "," + heteroatom class
    std::optional<ElementCounts> counts;
    float sn = 0;
    double abundance = 0;
    int32_t label_id = 0;
    double ppm_error = 1000;
    double frequency = 0;
    int32_t iso_c13 = 0, iso_2c13 = 0, iso_s34 = 0, iso_s34c13 = 0;
};

// The two arrays with their series counts and start tables (start of each series, then the
// index of the array's last entry).
struct KendrickArrays {
    std::vector<KendrickPeak> odd, even;
    int oddSeriesCount = 1, evenSeriesCount = 1;
    std::vector<int> oddStarts{0, -1}, evenStarts{0, -1};
    // Counts the Kendrick steps, so that results tied to one step can tell they are stale.
    unsigned generation = 0;

    std::vector<KendrickPeak>& array(bool isOdd) { return isOdd ? odd : even; }
    const std::vector<KendrickPeak>& array(bool isOdd) const { return isOdd ? odd : even; }
};

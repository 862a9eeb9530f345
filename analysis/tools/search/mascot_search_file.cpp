/*
 * Builds a search request as CR LF lines from a MascotSearch and a peak list, and reads a
 * profile's lines back into a MascotSearch. Both directions share the label tables: the writer
 * prints the label at a field's index, and ApplyMascotProfile stores the index of the label that
 * matches byte for byte. A label changed in a table therefore no longer reads back from files
 * written earlier.
 */
#include "analysis/tools/search/mascot_search_file.h"

#include "platform/text/number_format.h"
#include "platform/text/replacing_file.h"

#include <charconv>
#include <cmath>

// Position i is the item that fixedMods[i] and variableMods[i] stand for, and MODS and IT_MODS
// lines come out in this order.
const std::array<const char*, kModificationCount> kMascotModifications = {
    "AB_old_ICATd0 (C)",
    "Ab_old_ICATd8 (C)",
    "Acetyl (K)",
    "Acetyl (N-term)",
    "Amide",
    "Biotin (K)",
    "Biotin (N-term)",
    "Carbamidomethyl (C)",
    "Carbamyl (K)",
    "Carbamyl (N-term)",
    "Carboxymethyl (C)",
    "Deamidation (NQ)",
    "Guanidination (K)",
    "HNE (CHK)",
    "HSe (C-term M)",
    "Hse_lact (C-term M)",
    "ICAT_heavy",
    "ICAT_light",
    "Me-ester (C-term)",
    "Me-ester (DE)",
    "N-Acetyl (Protein)",
    "N-Formyl (Protein)",
    "NIPCAM (C)",
    "O18 (C-term)",
    "Oxidation (M)",
    "Oxidation (HW)",
    "PEO-Biotin (C)",
    "Phospho (ST)",
    "Phospho (Y)",
    "Propionamide (C)",
    "Pyro-cmC (N-term camC)",
    "Pyro-glu (N-term E)",
    "Pyro-glu(N-term Q)",
    "S-pyridylethyl (C)",
    "SMA (K)",
    "SMA (N-term)",
    "Sodiated (C-term)",
    "Sodiated (DE)",
    "Sulfation (Y)",
    "Sulphone (M)",
};
const std::array<const char*, 2> kToleranceUnits = {"Da", "mmu"};
const std::array<const char*, 11> kPeptideCharges = {
    "Mr", "1+", "1+, 2+, and 3+", "2+", "2+ and 3+", "3+", "4+", "5+", "6+", "7+", "8+"};

namespace {

// The nearest integer, halves to the even neighbour; values beyond the integer range are
// clamped rather than left undefined.
long long roundedAbundance(double v) {
    if (!std::isfinite(v))
        return 0;
    const double r = std::nearbyint(v);
    // 9.2e18 lies just under the long long maximum, so the cast stays defined. nearbyint follows
    // the current rounding mode, round-to-nearest-even by default: 2.5 gives 2 and 3.5 gives 4.
    if (r >= 9.2e18)
        return static_cast<long long>(9.2e18);
    if (r <= -9.2e18)
        return static_cast<long long>(-9.2e18);
    return static_cast<long long>(r);
}

template <std::size_t N> int findLabel(const std::array<const char*, N>& labels, std::string_view value) {
    for (std::size_t i = 0; i < N; ++i)
        if (value == labels[i])
            return static_cast<int>(i);
    return -1;
}

} // namespace

double LeadingNumber(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // from_chars accepts a minus sign but not a plus, so one plus is dropped here. It then reads
    // as much of a number as it can, so "1.5 Da" gives 1.5 and an empty or non-numeric value gives
    // 0.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    double v = 0;
    if (std::from_chars(s.data(), s.data() + s.size(), v).ec != std::errc{})
        return 0;
    return v;
}

std::string MascotSearchText(const MascotSearch& s, const std::vector<SearchPeak>& peaks) {
    using text::format;
    std::string out;
    auto line = [&out](const std::string& l) { out += l + "\r\n"; };
    line(format("COM=%s", {s.title}));
    line(format("ITOL=%f", {s.tolerance}));
    // The index is reduced modulo 2, so any value, even a negative one cast to size_t, picks one
    // of the two units; 3 writes "mmu".
    line(format("ITOLU=%s", {kToleranceUnits[static_cast<std::size_t>(s.toleranceUnit) % 2]}));
    for (int i = 0; i < kModificationCount; ++i)
        if (s.fixedMods[static_cast<std::size_t>(i)])
            line(format("MODS=%s", {kMascotModifications[static_cast<std::size_t>(i)]}));
    for (int i = 0; i < kModificationCount; ++i)
        if (s.variableMods[static_cast<std::size_t>(i)])
            line(format("IT_MODS=%s", {kMascotModifications[static_cast<std::size_t>(i)]}));
    line(format("MASS=%s", {s.monoisotopic ? "Monoisotopic" : "Average"}));
    line(format("USERNAME=%s", {s.name}));
    line(format("USEREMAIL=%s", {s.email}));
    // A charge outside 0 .. 10 is written as index 1, "1+".
    const std::size_t charge = s.charge >= 0 && s.charge < 11 ? static_cast<std::size_t>(s.charge) : 1;
    line(format("CHARGE=%s", {kPeptideCharges[charge]}));
    line("");
    line("BEGIN IONS");
    line("TITLE=Peak 1");
    line(format("PEPMASS=%f", {s.precursor}));
    // Peak rows hold no "=", which lets ApplyMascotProfile pass over them when the file is loaded
    // as a profile.
    for (const SearchPeak& p : peaks)
        line(text::formatFixed(p.mz, 4) + " " + std::to_string(roundedAbundance(p.abundance)));
    line("END IONS");
    return out;
}

WriteResult WriteMascotSearchFile(const std::string& path, const MascotSearch& search,
                                  const std::vector<SearchPeak>& peaks) {
    text::ReplacingFile file(path);
    if (!file.ok() || !file.write(MascotSearchText(search, peaks)) || !file.commit())
        return outputError(path);
    return {};
}

std::string MissingSearchFields(const MascotSearch& s) {
    std::string missing;
    // Each item is indented by ten spaces and ended by LF alone, for the message text rather than
    // a file.
    if (s.name.empty())
        missing += "          - Name\n";
    if (s.email.empty())
        missing += "          - Email\n";
    if (s.title.empty())
        missing += "          - Search Title\n";
    auto none = [](const std::array<bool, kModificationCount>& marks) {
        for (bool m : marks)
            if (m)
                return false;
        return true;
    };
    // A kind counts as missing only when no modification is marked and its "none" item is not
    // marked either.
    if (none(s.fixedMods) && !s.noFixedMods)
        missing += "          - Fixed Modifications\n";
    if (none(s.variableMods) && !s.noVariableMods)
        missing += "          - Variable Modifications\n";
    return missing;
}

void ApplyMascotProfile(std::string_view text, MascotSearch& s) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline is still read, and only one trailing CR is dropped.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '[')
            continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        // Neither key nor value is trimmed, so "COM = x" matches no key, and a title keeps any
        // spaces after the "=".
        const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "COM") {
            s.title = value;
        } else if (key == "ITOL") {
            s.tolerance = LeadingNumber(value);
        } else if (key == "ITOLU") {
            if (const int i = findLabel(kToleranceUnits, value); i >= 0)
                s.toleranceUnit = i;
        } else if (key == "MODS") {
            // Marks are only ever set, never cleared, so a profile adds to whatever the caller
            // left marked.
            if (const int i = findLabel(kMascotModifications, value); i >= 0)
                s.fixedMods[static_cast<std::size_t>(i)] = true;
        } else if (key == "IT_MODS") {
            if (const int i = findLabel(kMascotModifications, value); i >= 0)
                s.variableMods[static_cast<std::size_t>(i)] = true;
        } else if (key == "MASS") {
            // Any value other than exactly "Monoisotopic" selects average masses.
            s.monoisotopic = value == "Monoisotopic";
        } else if (key == "USERNAME") {
            s.name = value;
        } else if (key == "USEREMAIL") {
            s.email = value;
        } else if (key == "CHARGE") {
            if (const int i = findLabel(kPeptideCharges, value); i >= 0)
                s.charge = i;
        } else if (key == "PEPMASS") {
            // A key read again overwrites the earlier value, so the last COM, CHARGE or PEPMASS in
            // the text wins.
            s.precursor = LeadingNumber(value);
        }
    }
}

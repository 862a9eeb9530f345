// The search profile and the profile list on any text: applying a profile leaves every choice
// inside its list, and a request written from the result reads back to the same choices; the
// profile list keeps only numbered FILE lines, never more than the text holds. The text after
// the first byte, as an m/z region file, reads back the same after saving, and the regions
// stored from it keep their rules (centres above 1, each pair's low bound below its high).
#include "analysis/phase/seek_regions.h"
#include "analysis/tools/search/mascot_profile_list.h"
#include "analysis/tools/search/mascot_search_file.h"
#include "fuzz/fuzz_files.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

bool evenLength(const std::string& path) {
    return path.size() % 2 == 0;
}

bool sameValues(const std::vector<double>& a, const std::vector<double>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); });
}

void checkRegions(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzzfiles::writeInput("regions.ref", data, size);
    std::vector<double> values, back;
    ReadReport report;
    if (!ReadRegionReferenceFile(path, values, report))
        fuzzfiles::fail("a region file that exists cannot be opened");
    const std::string saved = (fuzzfiles::scratch() / "saved.ref").string();
    if (!WriteRegionReferenceFile(saved, values, report) || !ReadRegionReferenceFile(saved, back, report) ||
        !sameValues(values, back))
        fuzzfiles::fail("region values that were read do not read back after saving");

    StoreRegionCentres(values);
    for (float c : PsRegionCentres)
        if (!(c > 1))
            fuzzfiles::fail("a stored centre of 1 or less");
    std::vector<std::pair<double, double>> rows;
    for (std::size_t i = 0; i + 1 < values.size(); i += 2)
        rows.emplace_back(values[i], values[i + 1]);
    StoreRegionPairs(rows);
    for (const auto& [low, high] : PsRegionPairs)
        if (!(low > 1 && low < high))
            fuzzfiles::fail("a stored pair whose low bound is not below its high bound");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (size > 0)
        checkRegions(data + 1, size - 1);

    MascotSearch s;
    ApplyMascotProfile(text, s);
    if (s.charge < 0 || s.charge >= static_cast<int>(kPeptideCharges.size()) || s.toleranceUnit < 0 ||
        s.toleranceUnit >= static_cast<int>(kToleranceUnits.size()))
        fuzzfiles::fail("a choice outside its list");
    MascotSearch back;
    ApplyMascotProfile(MascotSearchText(s, {{1.5, 2.5}}), back);
    if (back.title != s.title || back.name != s.name || back.email != s.email || back.charge != s.charge ||
        back.toleranceUnit != s.toleranceUnit || back.fixedMods != s.fixedMods ||
        back.variableMods != s.variableMods || back.monoisotopic != s.monoisotopic)
        fuzzfiles::fail("a written profile reads back differently");

    const ProfileListRead list = ParseProfileList(text, &evenLength);
    const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (list.entries.size() + list.missing.size() > lines)
        fuzzfiles::fail("more profiles than lines");
    for (const ProfileEntry& e : list.entries)
        if (!evenLength(e.path))
            fuzzfiles::fail("a missing profile kept in the list");
    return 0;
}

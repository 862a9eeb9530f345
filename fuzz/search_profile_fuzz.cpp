// The search profile and the profile list on any text: applying a profile leaves every choice
// inside its list, and a request written from the result reads back to the same choices; the
// profile list keeps only numbered FILE lines, never more than the text holds.
#include "analysis/tools/search/mascot_profile_list.h"
#include "analysis/tools/search/mascot_search_file.h"
#include "fuzz/fuzz_files.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

bool evenLength(const std::string& path) {
    return path.size() % 2 == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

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

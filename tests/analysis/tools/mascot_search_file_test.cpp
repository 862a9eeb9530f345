// The search request in the generic peak-list format: the exact bytes of a small request, the
// same file read back by an independent reader of the format, the required-field check and
// the profile round trip.
#include "analysis/tools/search/mascot_search_file.h"

#include "tests/support/file_bytes.h"
#include "tests/support/quarn_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>

namespace {

// Fills every required field. Modification slots are indices into the modification tables.
// Tolerance unit 1 writes "mmu", monoisotopic false writes "MASS=Average", and charge index 4
// writes "2+ and 3+".
MascotSearch filledSearch() {
    MascotSearch s;
    s.name = "Ada Lovelace";
    s.email = "ada@example.org";
    s.title = "BSA digest";
    s.tolerance = 0.5;
    s.toleranceUnit = 1;       // mmu
    s.fixedMods[7] = true;     // Carbamidomethyl (C)
    s.variableMods[24] = true; // Oxidation (M)
    s.variableMods[27] = true; // Phospho (ST)
    s.monoisotopic = false;
    s.charge = 4; // "2+ and 3+"
    s.precursor = 722.325;
    return s;
}

// These values exercise rounding. m/z gets four decimals (300.12346 to 300.1235, 1203.99996 to
// 1204.0000), and abundance gets none, with 2.5 going to 2 and 3.5 to 4.
const std::vector<SearchPeak> kPeaks = {{300.12346, 1000.4}, {450.5, 2.5}, {1203.99996, 3.5}};

// Search parameters come first, each repeated key on its own line. Then come a blank line and a
// single ion block titled "Peak 1" whose PEPMASS has six decimals. Every line ends in CR LF.
TEST(MascotSearchFile, RequestHasTheExactLayout) {
    const std::string expected = "COM=BSA digest\r\n"
                                 "ITOL=0.500000\r\n"
                                 "ITOLU=mmu\r\n"
                                 "MODS=Carbamidomethyl (C)\r\n"
                                 "IT_MODS=Oxidation (M)\r\n"
                                 "IT_MODS=Phospho (ST)\r\n"
                                 "MASS=Average\r\n"
                                 "USERNAME=Ada Lovelace\r\n"
                                 "USEREMAIL=ada@example.org\r\n"
                                 "CHARGE=2+ and 3+\r\n"
                                 "\r\n"
                                 "BEGIN IONS\r\n"
                                 "TITLE=Peak 1\r\n"
                                 "PEPMASS=722.325000\r\n"
                                 "300.1235 1000\r\n"
                                 "450.5000 2\r\n" // halves go to the even neighbour
                                 "1204.0000 4\r\n"
                                 "END IONS\r\n";
    testsupport::ScratchDir dir;
    const std::string path = (dir / "sendmascot.txt").string();
    ASSERT_TRUE(WriteMascotSearchFile(path, filledSearch(), kPeaks).ok());
    EXPECT_EQ(testsupport::fileBytes(path), expected);
}

// With no peaks the block is still opened and closed, with PEPMASS directly followed by END IONS.
TEST(MascotSearchFile, WithoutAPeakListTheIonBlockIsEmpty) {
    const std::string text = MascotSearchText(filledSearch(), {});
    EXPECT_NE(text.find("PEPMASS=722.325000\r\nEND IONS\r\n"), std::string::npos);
}

// A write into a folder that does not exist fails, and its message names the path.
TEST(MascotSearchFile, UnwritableTargetIsReported) {
    const WriteResult r = WriteMascotSearchFile("/nonexistent-folder/sendmascot.txt", filledSearch(), kPeaks);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.message.find("/nonexistent-folder/sendmascot.txt"), std::string::npos);
}

// An independent reader written from the published description of the generic format: lines
// outside an ion block are "KEY=value" search parameters (repeatable keys such as MODS keep
// every value); "BEGIN IONS" … "END IONS" holds "KEY=value" ion parameters and peak lines of
// m/z, intensity and an optional charge separated by white space; lines starting with '#', ';',
// '!' or '/' are comments; line ends may be LF or CR LF.
struct MgfSpectrum {
    // Ion parameters use a plain map, so a key repeated within one block keeps its last value.
    std::map<std::string, std::string> params;
    std::vector<std::pair<double, double>> peaks;
};
struct MgfFile {
    // Top-level keys use a multimap, so repeated keys such as IT_MODS keep every value in the
    // order read.
    std::multimap<std::string, std::string> params;
    std::vector<MgfSpectrum> spectra;
};

// Strips a trailing CR so both line ends read alike and skips blank and comment lines. It then
// sorts the rest by whether a block is open and whether the line has '='. Peak lines must parse as
// two numbers. A line with neither '=' nor an open block fails the test, and so does a block left
// open.
MgfFile parseMgf(const std::string& text) {
    MgfFile out;
    std::istringstream in(text);
    std::string line;
    bool inIons = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || std::string("#;!/").find(line[0]) != std::string::npos)
            continue;
        if (line == "BEGIN IONS") {
            inIons = true;
            out.spectra.emplace_back();
            continue;
        }
        if (line == "END IONS") {
            inIons = false;
            continue;
        }
        // The split is at the first '=', so a value may itself contain '='.
        const auto eq = line.find('=');
        if (inIons && eq == std::string::npos) {
            std::istringstream fields(line);
            double mz = 0, intensity = 0;
            fields >> mz >> intensity;
            EXPECT_FALSE(fields.fail()) << line;
            out.spectra.back().peaks.emplace_back(mz, intensity);
        } else if (eq != std::string::npos) {
            const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
            if (inIons)
                out.spectra.back().params[key] = value;
            else
                out.params.emplace(key, value);
        } else {
            ADD_FAILURE() << "line outside the format: " << line;
        }
    }
    EXPECT_FALSE(inIons) << "an ion block is not closed";
    return out;
}

TEST(MascotSearchFile, IndependentReaderGetsTheSameSearchPrecursorAndPeaks) {
    const MgfFile f = parseMgf(MascotSearchText(filledSearch(), kPeaks));
    // equal_range on the multimap yields a key's values in insertion order, so each list matches
    // file order.
    auto all = [&](const std::string& key) {
        std::vector<std::string> v;
        for (auto [b, e] = f.params.equal_range(key); b != e; ++b)
            v.push_back(b->second);
        return v;
    };
    EXPECT_EQ(all("COM"), std::vector<std::string>{"BSA digest"});
    EXPECT_EQ(std::atof(all("ITOL").at(0).c_str()), 0.5);
    EXPECT_EQ(all("ITOLU"), std::vector<std::string>{"mmu"});
    EXPECT_EQ(all("MODS"), std::vector<std::string>{"Carbamidomethyl (C)"});
    EXPECT_EQ(all("IT_MODS"), (std::vector<std::string>{"Oxidation (M)", "Phospho (ST)"}));
    EXPECT_EQ(all("MASS"), std::vector<std::string>{"Average"});
    EXPECT_EQ(all("CHARGE"), std::vector<std::string>{"2+ and 3+"});
    ASSERT_EQ(f.spectra.size(), 1u);
    EXPECT_EQ(f.spectra[0].params.at("TITLE"), "Peak 1");
    EXPECT_DOUBLE_EQ(std::atof(f.spectra[0].params.at("PEPMASS").c_str()), 722.325);
    ASSERT_EQ(f.spectra[0].peaks.size(), kPeaks.size());
    for (std::size_t i = 0; i < kPeaks.size(); ++i) {
        // Four-decimal m/z is off by at most 5e-5, and whole-number abundances by at most 0.5;
        // these are the bounds used here.
        EXPECT_NEAR(f.spectra[0].peaks[i].first, kPeaks[i].mz, 5e-5);
        EXPECT_NEAR(f.spectra[0].peaks[i].second, kPeaks[i].abundance, 0.5);
    }
}

// An empty search lacks all five required fields. They are listed in this fixed order, each with
// ten spaces and "- " before it and a newline after it. A complete search gives an empty string.
TEST(MascotSearchFile, MissingRequiredFieldsAreListedInOrder) {
    EXPECT_EQ(MissingSearchFields(MascotSearch{}), "          - Name\n"
                                                   "          - Email\n"
                                                   "          - Search Title\n"
                                                   "          - Fixed Modifications\n"
                                                   "          - Variable Modifications\n");
    // Clearing only the variable modifications leaves exactly that one line.
    MascotSearch noVariable = filledSearch();
    noVariable.variableMods.fill(false);
    EXPECT_EQ(MissingSearchFields(noVariable), "          - Variable Modifications\n");
    EXPECT_EQ(MissingSearchFields(filledSearch()), "");
}

// Writes the filled search as text and applies it to a default search. Every compared field,
// including the precursor from PEPMASS, must come back equal even though peak lines follow it.
TEST(MascotSearchFile, StoredProfileLoadsBackAndItsPeaksAreIgnored) {
    MascotSearch loaded; // as reset: charge "1+", Da, monoisotopic
    ApplyMascotProfile(MascotSearchText(filledSearch(), kPeaks), loaded);
    const MascotSearch want = filledSearch();
    EXPECT_EQ(loaded.title, want.title);
    EXPECT_EQ(loaded.tolerance, want.tolerance);
    EXPECT_EQ(loaded.toleranceUnit, want.toleranceUnit);
    EXPECT_EQ(loaded.fixedMods, want.fixedMods);
    EXPECT_EQ(loaded.variableMods, want.variableMods);
    EXPECT_EQ(loaded.monoisotopic, want.monoisotopic);
    EXPECT_EQ(loaded.name, want.name);
    EXPECT_EQ(loaded.email, want.email);
    EXPECT_EQ(loaded.charge, want.charge);
    EXPECT_EQ(loaded.precursor, want.precursor);
}

// Charge 9+, unit ppm and the unnamed modification are not accepted values, so charge stays 1, the
// unit stays 0 and no fixed modification is set. The line without '=', the blank line, the
// bracketed line and the 5000-character line are passed over.
TEST(MascotSearchFile, UnknownLabelsAndOddLinesChangeNothing) {
    MascotSearch s;
    ApplyMascotProfile("[comment]\nCHARGE=9+\nITOLU=ppm\nMODS=Nothing (X)\nno equals sign\n\nTITLE=x\n"
                       "MASS=Monoisotopic\nCOM=a=b\n" +
                           std::string(5000, 'x') + "\n",
                       s);
    EXPECT_EQ(s.charge, 1);
    EXPECT_EQ(s.toleranceUnit, 0);
    EXPECT_EQ(s.fixedMods, (std::array<bool, kModificationCount>{}));
    EXPECT_TRUE(s.monoisotopic);
    EXPECT_EQ(s.title, "a=b"); // split at the first "="
}

} // namespace

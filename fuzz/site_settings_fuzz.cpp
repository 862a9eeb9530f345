// "vuvarazi.ini" on any text: every setting the file does not give keeps its value, the
// switches are 0 or 1, and reading the file from the program folder gives what its text says,
// asks for the highest mass only when HIGHMASS is empty, and leaves the file as it was.
#include "analysis/workbench/settings/setting_lines.h"
#include "analysis/workbench/settings/site_settings.h"
#include "fuzz/fuzz_files.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// Start values no file gives by default.
ProgramSettings marked() {
    ProgramSettings s;
    s.TracepadSitePath = "/kept/tracepad";
    s.UnzipToolFlag = 1;
    s.UnzipToolPath = "/kept/unzip";
    s.TempFolderPath = "/kept/temp";
    s.HighMass = 4321.5;
    s.DragDropFileKind = DROP_BRUKER;
    s.AutoCalMassErrorLimit = 7.5;
    s.AutoCalUnits = 5;
    s.ThrashWindowFlag = 0;
    s.QuickZoomFlag = 0;
    s.FftTimingFlag = 1;
    return s;
}

bool sameReal(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool same(const ProgramSettings& a, const ProgramSettings& b) {
    return a.TracepadSitePath == b.TracepadSitePath && a.UnzipToolFlag == b.UnzipToolFlag &&
           a.UnzipToolPath == b.UnzipToolPath && a.TempFolderPath == b.TempFolderPath &&
           sameReal(a.HighMass, b.HighMass) && a.DragDropFileKind == b.DragDropFileKind &&
           sameReal(a.AutoCalMassErrorLimit, b.AutoCalMassErrorLimit) && a.AutoCalUnits == b.AutoCalUnits &&
           a.ThrashWindowFlag == b.ThrashWindowFlag && a.QuickZoomFlag == b.QuickZoomFlag &&
           a.FftTimingFlag == b.FftTimingFlag;
}

// Fails when the setting changed though its key is not in the file.
template <class T>
void keptUnlessGiven(const std::set<std::string>& keys, const char* key, const T& now, const T& before) {
    if (!keys.count(key) && !(now == before))
        fuzzfiles::fail("a setting the file does not give changed");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::set<std::string> keys;
    {
        std::istringstream in(text);
        ForEachSetting(in, [&](const std::string& key, const std::string&) { keys.insert(key); });
    }
    const ProgramSettings start = marked();
    ProgramSettings parsed = start;
    std::istringstream in(text);
    const SiteFileNotes notes = ParseSiteSettings(in, "/fuzz/program", parsed);

    keptUnlessGiven(keys, "TRACEPAD", parsed.TracepadSitePath, start.TracepadSitePath);
    keptUnlessGiven(keys, "WINZIP", parsed.UnzipToolPath, start.UnzipToolPath);
    keptUnlessGiven(keys, "WINZIP", parsed.UnzipToolFlag, start.UnzipToolFlag);
    keptUnlessGiven(keys, "TEMP", parsed.TempFolderPath, start.TempFolderPath);
    keptUnlessGiven(keys, "HIGHMASS", parsed.HighMass, start.HighMass);
    keptUnlessGiven(keys, "DRAGNDROPFTYPE", parsed.DragDropFileKind, start.DragDropFileKind);
    keptUnlessGiven(keys, "AUTOCALMASSERRORLIMIT", parsed.AutoCalMassErrorLimit, start.AutoCalMassErrorLimit);
    keptUnlessGiven(keys, "AUTOCALUNITS", parsed.AutoCalUnits, start.AutoCalUnits);
    keptUnlessGiven(keys, "THRASHWINDOW", parsed.ThrashWindowFlag, start.ThrashWindowFlag);
    keptUnlessGiven(keys, "QUICKZOOM", parsed.QuickZoomFlag, start.QuickZoomFlag);
    keptUnlessGiven(keys, "FFTSPEED", parsed.FftTimingFlag, start.FftTimingFlag);
    for (int flag :
         {parsed.UnzipToolFlag, parsed.ThrashWindowFlag, parsed.QuickZoomFlag, parsed.FftTimingFlag})
        if (flag != 0 && flag != 1)
            fuzzfiles::fail("a switch other than 0 or 1");
    if (parsed.DragDropFileKind < DROP_QUARN || parsed.DragDropFileKind > DROP_BRUKER)
        fuzzfiles::fail("a drop kind the program does not know");
    if (notes.tempGiven != (keys.count("TEMP") == 1))
        fuzzfiles::fail("a TEMP line not noted");

    // From the program folder. A TEMP folder is tested by writing into it, so a file naming
    // one is read as text only: the fuzzer must not write into the folders its input names.
    if (notes.tempGiven && !parsed.TempFolderPath.empty())
        return 0;
    const std::string folder = fuzzfiles::freshFolder("program").string();
    const std::string file = fuzzfiles::writeInput("program/vuvarazi.ini", data, size);
    int asked = 0;
    SiteSettingsQuestions ask;
    ask.createTempFolder = [](const std::string&) {
        fuzzfiles::fail("a folder question without a TEMP folder");
        return false;
    };
    ask.highestMass = [&asked] {
        ++asked;
        return 2500.0;
    };
    ProgramSettings read = start;
    ReadReport report;
    if (ReadINI(folder, read, ask, report) != 0)
        fuzzfiles::fail("a file without a TEMP folder ended the program");
    if (notes.highMassMissing) {
        parsed.HighMass = 2500.0;
        if (asked != 1)
            fuzzfiles::fail("an empty HIGHMASS not asked once");
    } else if (asked != 0) {
        fuzzfiles::fail("the highest mass asked for though HIGHMASS was given");
    }
    // The archiver path is resolved against the real folder instead of /fuzz/program.
    if (keys.count("WINZIP"))
        read.UnzipToolPath = parsed.UnzipToolPath;
    if (!same(read, parsed))
        fuzzfiles::fail("the file read from the folder differs from its text");
    std::ifstream back(file, std::ios::binary);
    std::stringstream now;
    now << back.rdbuf();
    if (now.str() != text)
        fuzzfiles::fail("reading the site settings changed the file");
    return 0;
}

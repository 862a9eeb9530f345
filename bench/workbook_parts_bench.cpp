// Workbook parts that a small file can make large:
//  - a row of 16384 cells listed from the last column down against the same row listed up
//    (goal: the falling row costs about as much as the rising one, ratio near 1);
//  - a workbook listing 10000 sheets, each found through its relationship (goal: well under a
//    second, growing with the sheets, not their square);
//  - the HDX target import of 20000 rows that all name one shared label of 32767 characters,
//    a 333 kB file: the import's peak memory beyond what it started with, in the core and through
//    the target-list window (goal: the reader's few MiB, never a copy of the label per row).
#include "bench/process_memory.h"
#include "analysis/batch/hdx_target_import.h"
#include "analysis/gui/batch/hd_batch_panel.h"
#include "analysis/gui/batch/hd_lookup.h"
#include "analysis/panels/hd/lookup.h"
#include "analysis/panels/hd_panels.h"
#include "bench/bench_support.h"
#include "platform/runtime/popups.h"
#include "platform/ui/panels.h"
#include "platform/workbook/sheet_xml.h"
#include "platform/workbook/xlsx_reader.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string python() {
    const char* env = std::getenv("VANTORIX_PYTHON");
    return env && *env ? env : "/usr/bin/python3";
}

fs::path scratch() {
    static const fs::path dir = [] {
        const fs::path d = fs::temp_directory_path() / ("vantorix-parts-bench-" + std::to_string(::getpid()));
        fs::create_directories(d);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(fs::temp_directory_path() / ("vantorix-parts-bench-" + std::to_string(::getpid())), ec);
        });
        return d;
    }();
    return dir;
}

// A zip written by Python from the script's parts; true when it was made.
bool makeZip(const std::string& path, const std::string& script) {
    return bench_support::capturedOutput({python(), "-c",
                                          "import zipfile, sys\n"
                                          "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n" +
                                              script + "z.close()\nprint('ok')\n",
                                          path}) == "ok\n";
}

std::string rowOf16384(bool falling) {
    std::string xml = "<worksheet><sheetData><row r=\"1\">";
    for (int i = 0; i < 16384; ++i) {
        const int c = falling ? 16383 - i : i;
        xml += "<c r=\"" + workbook::ColumnLetters(c) + "1\"><v>" + std::to_string(c) + "</v></c>";
    }
    return xml + "</row></sheetData></worksheet>";
}

void Workbook_RowListedFromItsLastColumn(benchmark::State& state) {
    const std::string falling = rowOf16384(true), rising = rowOf16384(false);
    const std::vector<workbook::SharedText> none;
    auto parse = [&](const std::string& xml) {
        workbook::Sheet sheet;
        std::string message;
        if (workbook::ParseWorksheet(xml, none, sheet, message) != 0 || sheet.rows.at(1).size() != 16384)
            state.SkipWithError(("the row was not read: " + message).c_str());
    };
    bench_support::pairedRatio(
        state, [] {}, [&] { parse(falling); }, [&] { parse(rising); }, "falling_ms", "rising_ms");
}
BENCHMARK(Workbook_RowListedFromItsLastColumn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void Workbook_TenThousandSheets(benchmark::State& state) {
    const std::string path = (scratch() / "sheets.xlsx").string();
    if (!makeZip(path, "n = " + std::to_string(workbook::kMaxSheets) +
                           "\n"
                           "z.writestr('xl/workbook.xml', '<workbook><sheets>' + ''.join('<sheet name=\"S%d\" "
                           "r:id=\"rId%d\"/>' % (i, i) for i in range(n)) + '</sheets></workbook>')\n"
                           "z.writestr('xl/_rels/workbook.xml.rels', '<Relationships>' + ''.join('<Relationship "
                           "Id=\"rId%d\" Target=\"worksheets/s%d.xml\"/>' % (i, i) for i in reversed(range(n))) + "
                           "'</Relationships>')\n")) {
        state.SkipWithError("the workbook could not be made (python3)");
        return;
    }
    for (auto _ : state) {
        std::vector<std::string> names;
        std::string message;
        if (workbook::ReadSheetNames(path, names, message) != 0 || names.size() != workbook::kMaxSheets)
            state.SkipWithError(("the sheets were not read: " + message).c_str());
    }
}
BENCHMARK(Workbook_TenThousandSheets)->Unit(benchmark::kMillisecond)->Iterations(3);

// Sets the high-water mark of the resident memory back to the present.
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

const std::string& sharedLabelTargets() {
    static const std::string path = [] {
        const std::string p = (scratch() / "targets.xlsx").string();
        const bool made = makeZip(
            p, "ns = 'xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"'\n"
               "z.writestr('xl/workbook.xml', '<workbook ' + ns + ' xmlns:r=\"r\"><sheets><sheet name=\"T\" "
               "r:id=\"rId1\"/></sheets></workbook>')\n"
               "z.writestr('xl/_rels/workbook.xml.rels', '<Relationships><Relationship Id=\"rId1\" "
               "Target=\"worksheets/sheet1.xml\"/></Relationships>')\n"
               "z.writestr('xl/sharedStrings.xml', '<sst ' + ns + '><si><t>' + 'PEPTIDE' * 4681 + "
               "'</t></si></sst>')\n"
               "z.writestr('xl/worksheets/sheet1.xml', '<worksheet ' + ns + '><sheetData>' + ''.join('<row "
               "r=\"%d\"><c r=\"G%d\" t=\"s\"><v>0</v></c><c r=\"L%d\"><v>%d.5</v></c><c r=\"M%d\"><v>%d.5</v></c>"
               "<c r=\"N%d\"><v>0.5</v></c><c r=\"O%d\"><v>2</v></c></row>' % (r, r, r, 400 + r, r, 401 + r, r, r) "
               "for r in range(3, 20003)) + '</sheetData></worksheet>')\n");
        return made ? p : std::string();
    }();
    return path;
}

void Workbook_HdxImportOfOneSharedLabel(benchmark::State& state) {
    const std::string& path = sharedLabelTargets();
    if (path.empty()) {
        state.SkipWithError("the workbook could not be made (python3)");
        return;
    }
    double grew = 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        const double before = statusMiB("VmRSS:");
        resetPeak();
        const HdxImport imp = ImportHdxTargetWorkbook(path);
        grew = std::max(grew, statusMiB("VmHWM:") - before);
        rows = imp.rows.size();
    }
    state.counters["file_kB"] = static_cast<double>(fs::file_size(path)) / 1e3;
    state.counters["peak_growth_MiB"] = grew;
    state.counters["rows_imported"] = static_cast<double>(rows);
}
BENCHMARK(Workbook_HdxImportOfOneSharedLabel)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same file through the target-list window, as Import File takes it.
void Workbook_HdxImportWindowOfOneSharedLabel(benchmark::State& state) {
    const std::string& path = sharedLabelTargets();
    if (path.empty()) {
        state.SkipWithError("the workbook could not be made (python3)");
        return;
    }
    bench_support::ensureApplication();
    ui::ScopedScriptedResponder popups;
    HdLookupPanelHandle = ui::loadPanel(0, kHdUir, LOOKUP);
    HdLookupTempPanelHandle = ui::loadPanel(0, kHdUir, LOOKUP_2);
    double grew = 0;
    int targets = 0;
    for (auto _ : state) {
        const double before = statusMiB("VmRSS:");
        resetPeak();
        ImportHdxWorksheet(path);
        getGroupData();
        grew = std::max(grew, statusMiB("VmHWM:") - before);
        ui::getNumListItems(HdLookupPanelHandle, LOOKUP_LIST, targets);
    }
    state.counters["peak_growth_MiB"] = grew;
    state.counters["targets"] = targets;
    ui::discardPanel(HdLookupPanelHandle);
    ui::discardPanel(HdLookupTempPanelHandle);
    HdLookupPanelHandle = HdLookupTempPanelHandle = -1;
}
BENCHMARK(Workbook_HdxImportWindowOfOneSharedLabel)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

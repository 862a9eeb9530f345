// Workbooks as files against python3-openpyxl doing the same work in the same run:
//  - reading the first worksheet of a 100,000-row workbook (written by openpyxl: shared
//    strings, numbers) into cells; openpyxl in its fastest mode (read_only, values only);
//  - merging 20 CSV tables of 10,000 rows into one workbook, one worksheet each; openpyxl in
//    its fastest mode (write_only) over Python's csv module, numbers converted as here.
// Goal: both at least 5x faster than openpyxl, reported as rows per second and as the ratio.
// The Python is /usr/bin/python3 (python3-openpyxl), or VANTORIX_PYTHON.
#include "analysis/batch/csv_merge.h"
#include "bench/bench_support.h"
#include "platform/workbook/xlsx_reader.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The sheet counts its header row: the script writes the header plus kSheetRows - 1 data rows,
// 100000 rows in all.
constexpr int kSheetRows = 100000;
constexpr int kCsvFiles = 20;
// Each CSV file holds its header plus kCsvRows - 1 data rows, so kCsvRows lines per file and
// 200000 lines over the 20 files.
constexpr int kCsvRows = 10000;

// VANTORIX_PYTHON is used only when it is set and not empty; otherwise the path below is used.
std::string python() {
    const char* env = std::getenv("VANTORIX_PYTHON");
    return env && *env ? env : "/usr/bin/python3";
}

// The inputs are made once, in a directory named after the process id and removed again when the
// static object is destroyed at exit.
struct Inputs {
    fs::path dir;
    std::string workbook;
    std::vector<std::string> csvs;
    bool ok = false;

    Inputs() {
        dir = fs::temp_directory_path() / ("vantorix-workbook-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        workbook = (dir / "sheet.xlsx").string();
        // Rows like a batch summary: a file name, a scan number, four numbers and a label.
        const std::string made = bench_support::capturedOutput(
            {python(), "-c",
             "import openpyxl, sys\n"
             "wb = openpyxl.Workbook(write_only=True); ws = wb.create_sheet('Peaks')\n"
             "ws.append(['File', 'Scan', 'm/z', 'Height', 'FWHM', 'RP', 'Label'])\n"
             "for i in range(" +
                 std::to_string(kSheetRows - 1) +
                 "):\n"
                 "    ws.append(['run_%d.Z' % (i % 97), i, 400.0 + i * 1e-3, 1e6 / (i + 1), 0.0042, 95000 + "
                 "i, 'L%d' % (i % 13)])\n"
                 "wb.save(sys.argv[1]); print('ok')\n",
             workbook});
        // The m/z column adds the file's index f, so no two files hold the same values; for
        // example file 3, row 2 gives 403.02.
        for (int f = 0; f < kCsvFiles; ++f) {
            const std::string path = (dir / ("batch_" + std::to_string(f) + ".csv")).string();
            std::ofstream out(path);
            out << "Peak,m/z,Height,Scaled Abundance,Resolving Power,Frequency,Label\n";
            for (int r = 1; r < kCsvRows; ++r)
                out << r << ',' << 400.0 + r * 0.01 + f << ',' << 12345.678 / r << ',' << 0.5 * r << ','
                    << 90000 + r << ',' << 1.5e5 + r << ",peak " << r << '\n';
            csvs.push_back(path);
        }
        // ok depends only on the script's output being exactly "ok\n"; the CSV files are written
        // either way.
        ok = made == "ok\n";
    }
    ~Inputs() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

Inputs& inputs() {
    static Inputs in;
    return in;
}

// openpyxl's times for both tasks: "read_seconds merge_seconds".
bool openpyxlTimes(double& read, double& merge) {
    const Inputs& in = inputs();
    // The script times reading and merging separately with perf_counter. Each worksheet is named
    // from its CSV file's name with the directory and last four characters removed, cut to 31
    // characters, so "batch_7.csv" gives "batch_7".
    std::vector<std::string> argv = {python(), "-c",
                                     "import openpyxl, csv, sys, time\n"
                                     "t0 = time.perf_counter()\n"
                                     "wb = openpyxl.load_workbook(sys.argv[1], read_only=True)\n"
                                     "rows = [r for r in wb.worksheets[0].iter_rows(values_only=True)]\n"
                                     "wb.close()\n"
                                     "t1 = time.perf_counter()\n"
                                     "def num(s):\n"
                                     "    try: return float(s)\n"
                                     "    except ValueError: return s\n"
                                     "out = openpyxl.Workbook(write_only=True)\n"
                                     "for p in sys.argv[3:]:\n"
                                     "    ws = out.create_sheet(p.rsplit('/', 1)[-1][:-4][:31])\n"
                                     "    with open(p, newline='') as f:\n"
                                     "        for row in csv.reader(f): ws.append([num(c) for c in row])\n"
                                     "out.save(sys.argv[2])\n"
                                     "t2 = time.perf_counter()\n"
                                     "print(t1 - t0, t2 - t1, len(rows))\n",
                                     in.workbook, (in.dir / "py_merged.xlsx").string()};
    // The CSV paths follow the script, the workbook and the output path, and become the script's
    // sys.argv[3:].
    argv.insert(argv.end(), in.csvs.begin(), in.csvs.end());
    const std::string out = bench_support::capturedOutput(argv);
    long rows = 0;
    // Success needs all three fields parsed and openpyxl's row count equal to kSheetRows, which
    // shows that it read the whole sheet, header included.
    return std::sscanf(out.c_str(), "%lf %lf %ld", &read, &merge, &rows) == 3 && rows == kSheetRows;
}

// Each iteration first runs openpyxl on both tasks, then this code's read and merge on the same
// files, so the two are measured in the same run.
void Workbook_AgainstOpenpyxl(benchmark::State& state) {
    Inputs& in = inputs();
    if (!in.ok) {
        state.SkipWithError("the workbook could not be made (python3-openpyxl, VANTORIX_PYTHON)");
        return;
    }
    using clock = std::chrono::steady_clock;
    std::vector<double> ourRead, ourMerge, pyRead, pyMerge;
    for (auto _ : state) {
        double r = 0, m = 0;
        if (!openpyxlTimes(r, m)) {
            state.SkipWithError("openpyxl could not be run");
            return;
        }
        pyRead.push_back(r);
        pyMerge.push_back(m);
        const auto t0 = clock::now();
        workbook::Sheet sheet;
        std::string message;
        // A row count other than kSheetRows counts as a failed read, even when ReadWorksheet
        // returns 0.
        if (workbook::ReadWorksheet(in.workbook, 0, sheet, message) != 0 || sheet.rowCount() != kSheetRows) {
            state.SkipWithError(("reading failed: " + message).c_str());
            return;
        }
        const auto t1 = clock::now();
        if (mergeCSVFile(in.csvs, (in.dir / "merged.xlsx").string(), {}, message) != 0) {
            state.SkipWithError(("merging failed: " + message).c_str());
            return;
        }
        const auto t2 = clock::now();
        ourRead.push_back(bench_support::seconds(t1 - t0));
        ourMerge.push_back(bench_support::seconds(t2 - t1));
        // The manual iteration time is the sum of all four times; the comparison itself comes from
        // the counters below.
        state.SetIterationTime(r + m + ourRead.back() + ourMerge.back());
    }
    using bench_support::median;
    // The counters use the medians over the three iterations. Each ratio divides openpyxl's time
    // by this code's, so the goal of 5x faster means a ratio of at least 5.
    const double mergeRows = double(kCsvFiles) * kCsvRows;
    state.counters["read_rows_per_s"] = kSheetRows / median(ourRead);
    state.counters["openpyxl_read_rows_per_s"] = kSheetRows / median(pyRead);
    state.counters["read_ratio"] = median(pyRead) / median(ourRead);
    state.counters["merge_rows_per_s"] = mergeRows / median(ourMerge);
    state.counters["openpyxl_merge_rows_per_s"] = mergeRows / median(pyMerge);
    state.counters["merge_ratio"] = median(pyMerge) / median(ourMerge);
}
BENCHMARK(Workbook_AgainstOpenpyxl)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

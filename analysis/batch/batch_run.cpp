/*
 * Runs a batch over a list of files: each file, or each scan of an Xcalibur file, is read,
 * processed, searched for peaks and written as a plain or auto-calibrated peak list. Each file's
 * results come back as a FileResult. The calling thread consumes these strictly in list order,
 * appending the max-peak and auto-calibration CSV rows and reporting progress. The CSVs are
 * committed only when the run ends. Quarn and Odyssey runs of more than one file spread the files
 * over worker threads. The number of workers is bounded by cores and memory, and a look-ahead
 * keeps them close to the rows written.
 */
#include "analysis/batch/batch_run.h"

#include "analysis/batch/batch_peak_list.h"
#include "analysis/batch/batch_summaries.h"
#include "analysis/data/odyssey_reader.h"
#include "analysis/data/quarn_reader.h"
#include "analysis/data/xcalibur_reader.h"
#include "analysis/workbench/processing/processing_chain.h"
#include "analysis/workbench/processing/processing_settings.h"
#include "platform/parallel/parallel_passes.h"
#include "platform/signal/large_buffers.h"
#include "platform/text/replacing_file.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_set>

namespace fs = std::filesystem;

namespace {

std::string fileName(const std::string& path) {
    return fs::path(path).filename().string();
}

bool writeWhole(const std::string& path, const std::string& text) {
    text::ReplacingFile out(path);
    // The commit is attempted only after the file opened and the write succeeded.
    return out.ok() && out.write(text) && out.commit();
}

// Wox and any other batch kind are read as Quarn records.
int sourceKindOf(int kind) {
    switch (kind) {
    case BATCH_KIND_ODYSSEY:
        return SOURCE_ODYSSEY;
    case BATCH_KIND_XCALIBUR:
        return SOURCE_XCALIBUR;
    default:
        return SOURCE_QUARN;
    }
}

// Everything one file gives the run: its outcome for the report and its rows for the CSVs.
struct FileResult {
    BatchFileOutcome outcome;
    std::vector<MaxPeakEntry> maxima;
    bool hasMaxima = false;
    // Index k matches summary file k, in the order of kAutoCalSummaryNames.
    std::vector<std::string> summaryRows; // auto-calibration, empty when not calibrated
};

// Holds references to the run settings and the reader, so it must not outlive them. One instance
// is shared by all workers, each calling the const spectrum method.
class FileWork {
public:
    // Takes the processing settings as they are now; each spectrum is processed with its own
    // copy of them, so the files processed side by side share nothing the chain writes.
    FileWork(const BatchRunSettings& s, const BatchReader& read)
        : s_(s), read_(read), processing_(processingSettings) {}

    // One spectrum (a file, or one scan of an Xcalibur file) from reading to its list.
    void spectrum(const std::string& path, int scan, FileResult& r) const {
        BatchFileOutcome& o = r.outcome;
        SpectrumRecord record;
        // The kind is set again after reading, so whatever the reader leaves in the record, it
        // follows the batch kind.
        record.source_kind = sourceKindOf(s_.kind);
        ReadReport report;
        // An empty reader counts as a failed read (status −1).
        const int status = read_ ? read_(path, scan, record, report) : -1;
        for (const ReaderMessage& m : report.messages)
            o.messages.push_back(m);
        if (status != 0) {
            o.skipped = true;
            // kNotThisKind marks a file of another format, reported apart from a file that failed
            // to read.
            o.notDataFile = status == kNotThisKind;
            o.reason = report.messages.empty() ? "The file could not be read." : report.messages.back().text;
            return;
        }
        record.source_kind = sourceKindOf(s_.kind);
        // The panel's constants replace the file's own before processing, so the chain, the picker
        // and the lists all use them.
        if (s_.recalibrate) {
            record.cal_a = s_.a;
            record.cal_b = s_.b;
        }
        // Such a record is not marked skipped; it only gets a warning and no outputs.
        if (record.domain != DOMAIN_TRANSIENT && record.domain != DOMAIN_MASS_LIST) {
            o.messages.push_back(
                {"Warning", path + " holds no transient or mass list; no peak list is made."});
            return;
        }
        ReadReport chain;
        ProcessingSettings processing = processing_;
        if (Process_Data(record, chain, processing) != 0) {
            o.skipped = true;
            o.reason =
                chain.messages.empty() ? "The data could not be processed." : chain.messages.back().text;
            o.messages.insert(o.messages.end(), chain.messages.begin(), chain.messages.end());
            return;
        }
        // Without peak finding or calibration nothing more is made, and a record still in the
        // transient domain after the chain gets no list either.
        if ((!s_.findPeaks && !s_.autoCalibrate) || record.domain == DOMAIN_TRANSIENT)
            return;

        // Xcalibur scans carry their own m/z axis, so they go to the profile picker.
        BatchPickResult pick = record.source_kind == SOURCE_XCALIBUR ? BatchFindPeaksProfile(record, s_.peaks)
                                                                     : BatchFindPeaks(record, s_.peaks);
        // An impossible range is reported, but the work goes on and stores and lists an empty
        // pick.
        if (pick.badRange)
            o.messages.push_back({"Operator Error", "Incorrect Mass Range"});
        StoreBatchPeaks(record, pick.peaks);
        o.peakCount = static_cast<int>(pick.peaks.size());
        const BatchListHeader header{s_.peaks.searchLowMz, s_.peaks.searchHighMz, s_.peaks.noiseThreshold,
                                     s_.peaks.peakThreshold};

        // A copy whose m/z values take the recalibrated ones, so the max-peak rows follow the
        // fitted law.
        std::vector<BatchPickedPeak> final = pick.peaks;
        if (s_.autoCalibrate) {
            AutoCalOutcome cal = AutoCalibrate(record, pick.peaks, s_.autoCal, s_.peaks.scale);
            o.messages.insert(o.messages.end(), cal.messages.begin(), cal.messages.end());
            const std::string stem = BatchOutputStem(path);
            write(stem + ".pks",
                  FormatAutoCalPeakList(record, cal.list, header, pick.maximum, s_.peaks.scale,
                                        s_.autoCalDecimals),
                  o);
            r.summaryRows = AutoCalSummaryRows(stem, cal);
            // cal.list runs in ascending m/z, the reverse of the finding order: with 3 peaks, list
            // item 0 goes to final[2].
            for (std::size_t k = 0; k < cal.list.size(); ++k)
                final[final.size() - 1 - k].mz = cal.list[k].mz;
        } else if (const auto list = BatchPeakListPath(path, record.source_kind, std::max(scan - 1, 0))) {
            write(*list,
                  FormatBatchPeakList(record, pick.peaks, header, pick.maximum, s_.peaks.scale, s_.decimals,
                                      s_.peaks.snMode),
                  o);
        }
        // Xcalibur scans give no maxima here; the consumer still writes a row for every file while
        // the max-peak CSV is open.
        if (!s_.maxPeakPath.empty() && record.source_kind != SOURCE_XCALIBUR) {
            r.maxima = EmptyMaxPeaks(s_.peaks.include);
            FindMaxPeaks(r.maxima, final);
            r.hasMaxima = true;
        }
    }

private:
    static void write(const std::string& target, const std::string& text, BatchFileOutcome& o) {
        // A written file is listed as an output; a failed one only adds a message, and the run
        // goes on.
        if (writeWhole(target, text))
            o.outputs.push_back(target);
        else
            o.messages.push_back({"File Output Error", "Could not write the file " + target + "."});
    }

    const BatchRunSettings& s_;
    const BatchReader& read_;
    // Copied from the global processing settings when the FileWork is built; RunBatch builds it
    // after storing the panel's values there.
    const ProcessingSettings processing_;
};

// A CSV the run fills row by row; renamed into place when the run ends.
struct RunFile {
    std::unique_ptr<text::ReplacingFile> file;
    bool failed = false;
    // The first failed write marks the file, and its commit at the end is then skipped. With no
    // file, writes are dropped.
    void write(const std::string& text) {
        if (file && !file->write(text))
            failed = true;
    }
};

// Files processed at once: one per core, fewer when their arrays would crowd the memory.
int workerCount(const std::vector<std::string>& files, const BatchRunSettings& s, int asked) {
    // A positive count from the caller is used as is, without the memory estimate.
    if (asked > 0)
        return asked;
    // hardware_concurrency may report 0, so at least one core is assumed.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // The largest file whose size can be read sets the estimate; the others are ignored.
    std::uintmax_t largest = 1;
    for (const std::string& f : files) {
        std::error_code ec;
        const auto size = fs::file_size(f, ec);
        if (!ec)
            largest = std::max(largest, size);
    }
    // int16 samples as floats, zero-filled, with the transform's own buffer beside them.
    const double perFile = double(largest) * 2.0 * double(1u << std::clamp(s.zeroFills, 0, 8)) * 3.0;
    const double budget = double(sig::physicalMemory()) / 2.0;
    // fits is the budget over one file's estimate, clamped to 1..1024. A budget below one estimate
    // still allows one worker.
    const int fits = static_cast<int>(std::clamp(budget / std::max(perFile, 1.0), 1.0, 1024.0));
    return std::max(1, std::min(cores, fits));
}

} // namespace

int BatchReport::skippedCount() const {
    return static_cast<int>(
        std::count_if(files.begin(), files.end(), [](const auto& f) { return f.skipped; }));
}

bool SortByName(const std::string& a, const std::string& b) {
    // Compares character by character, ignoring case, so "b.dat" sorts after "A.dat"; a name that
    // is a prefix of another sorts first.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(x))) <
               static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(y)));
    });
}

BatchReader StandardBatchReader(int kind) {
    switch (kind) {
    case BATCH_KIND_QUARN:
        return [](const std::string& path, int, SpectrumRecord& record, ReadReport& report) {
            QuarnRead read = ReadQuarnFile(path, record, false);
            for (const ReaderMessage& m : read.report.messages)
                report.warn(m.title, m.text);
            // Only a file the Quarn reader rejects as another format maps to kNotThisKind. A
            // message is added when the reader gave none, so the skip has a reason.
            if (read.status != 0 && read.notQuarnFile) {
                if (read.report.messages.empty())
                    report.warn("File Input Error", path + " is not a Quarn data file.");
                return kNotThisKind;
            }
            return read.status;
        };
    case BATCH_KIND_ODYSSEY:
        return [](const std::string& path, int, SpectrumRecord& record, ReadReport& report) {
            return ReadOdysseyData(path, record, report);
        };
    case BATCH_KIND_XCALIBUR:
        return [](const std::string& path, int scan, SpectrumRecord& record, ReadReport& report) {
            // Scans are 1-based; 0 or less reads scan 1.
            return ReadXcaliburData(path, record, std::max(scan, 1), {}, report);
        };
    default:
        // Other kinds get an empty reader, and with it every spectrum counts as unreadable.
        return {};
    }
}

BatchReport RunBatch(const std::vector<std::string>& files, const BatchRunSettings& s,
                     const BatchHooks& hooks) {
    BatchReport report;
    const BatchReader read = hooks.read ? hooks.read : StandardBatchReader(s.kind);
    // The panel's processing values go into the global settings before the FileWork below copies
    // them.
    processingSettings.BaselineSetting = s.baseline;
    processingSettings.TruncationCount = s.truncations;
    processingSettings.ApodizationSetting = s.apodization;
    processingSettings.ZeroFillCount = s.zeroFills;

    // The auto-calibration summaries go to the folder of the first file.
    std::vector<RunFile> summaries;
    // If any summary file cannot be created, the run ends with status −1 before any file is
    // processed.
    if (s.autoCalibrate && !files.empty()) {
        const fs::path folder = fs::path(files.front()).parent_path();
        for (const char* name : kAutoCalSummaryNames) {
            const std::string target = (folder / name).string();
            auto file = std::make_unique<text::ReplacingFile>(target);
            if (!file->ok()) {
                report.status = -1;
                report.messages.push_back({"File Output Error", "Could not create the file " + target + "."});
                return report;
            }
            summaries.push_back({std::move(file), false});
        }
    }
    RunFile maxFile;
    const int windows = static_cast<int>(s.peaks.include.size());
    if (!s.maxPeakPath.empty()) {
        maxFile.file = std::make_unique<text::ReplacingFile>(s.maxPeakPath);
        // A max-peak CSV that cannot be created is only reported. The file is dropped, so the
        // later writes to it do nothing.
        if (!maxFile.file->ok()) {
            report.messages.push_back(
                {"File Output Error", "Could not create the file " + s.maxPeakPath + "."});
            maxFile.file.reset();
        }
        maxFile.write(MaxPeakHeader(windows, s.peaks.snMode, s.freq));
    }
    std::vector<BatchFileGroup> groups;
    // File groups are formed only when the max-peak CSV is open and statistics are asked for.
    if (maxFile.file && s.stats)
        groups = MakeFileGroups(files, windows);

    const int total = static_cast<int>(files.size());
    const FileWork work(s, read);
    const std::vector<int> clashes = BatchStemClashes(files);
    auto processOne = [&](int i) {
        FileResult r;
        r.outcome.path = files[static_cast<std::size_t>(i)];
        // A file whose outputs would take an earlier file's names is skipped before it is read.
        if (const int other = clashes[static_cast<std::size_t>(i)]; other >= 0) {
            // Its peak list would replace the list of the earlier file.
            r.outcome.skipped = true;
            r.outcome.reason = BatchStemClashReason(files[static_cast<std::size_t>(other)]);
            return r;
        }
        if (s.kind == BATCH_KIND_XCALIBUR) {
            const int scans = GetNumberFilesinRaw(r.outcome.path);
            if (scans <= 0) {
                work.spectrum(r.outcome.path, 1, r); // the reader says why
                return r;
            }
            for (int scan = 1; scan <= scans; ++scan) {
                // Stop is checked between scans, so a stopped Xcalibur file keeps the scans
                // already done.
                if (hooks.stopRequested && hooks.stopRequested())
                    break;
                work.spectrum(r.outcome.path, scan, r);
                if (hooks.scanDone)
                    hooks.scanDone(scan, scans);
            }
            return r;
        }
        if (s.kind != BATCH_KIND_QUARN && s.kind != BATCH_KIND_ODYSSEY && s.kind != BATCH_KIND_WOX)
            return r; // other kinds: nothing is read
        work.spectrum(r.outcome.path, 0, r);
        return r;
    };
    // A file that cannot be processed at all (its arrays do not fit in memory) is skipped like
    // an unreadable one; the run goes on.
    auto processFile = [&](int i) {
        // Any std::exception from reading, processing or writing becomes a skip with its message,
        // so one file cannot end the run.
        try {
            return processOne(i);
        } catch (const std::exception& e) {
            FileResult r;
            r.outcome.path = files[static_cast<std::size_t>(i)];
            r.outcome.skipped = true;
            r.outcome.reason = std::string("The file could not be processed: ") + e.what();
            return r;
        }
    };

    std::atomic<int> ended{0};
    auto processEnding = [&](int i) {
        FileResult r = processFile(i);
        // Counts files in the order they finish, which differs from list order in parallel runs.
        // There fileEnded is called from worker threads.
        const int n = ended.fetch_add(1) + 1;
        if (hooks.fileEnded)
            hooks.fileEnded(n, total);
        return r;
    };

    const auto started = std::chrono::steady_clock::now();
    auto consume = [&](int i, FileResult& r) {
        // While the max-peak CSV is open, each consumed file adds a row; one without maxima, such
        // as a skipped or Xcalibur file, gets empty windows. Only files with maxima join the
        // groups.
        if (r.hasMaxima || maxFile.file) {
            if (!r.hasMaxima)
                r.maxima = EmptyMaxPeaks(s.peaks.include); // no peak in any window
            maxFile.write(MaxPeakRow(r.outcome.path, r.maxima, s.peaks.snMode, s.freq));
            if (!groups.empty() && r.hasMaxima) {
                const int g = FileGroupIndex(groups, r.outcome.path);
                if (g >= 0)
                    AddGroupMember(groups[static_cast<std::size_t>(g)], r.maxima);
            }
        }
        if (!r.summaryRows.empty())
            for (std::size_t k = 0; k < summaries.size(); ++k)
                summaries[k].write(r.summaryRows[k]);
        report.files.push_back(r.outcome);
        BatchProgress p;
        p.done = i + 1;
        p.total = total;
        p.name = fileName(r.outcome.path);
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // The time left assumes each remaining file takes the mean so far: 20 s for 4 of 10 files
        // gives 5 s × 6 = 30 s.
        p.secondsLeft = elapsed / p.done * (total - p.done);
        if (hooks.fileDone)
            hooks.fileDone(report.files.back(), p);
    };

    // Only Quarn and Odyssey files go in parallel. Xcalibur files, which report scan progress, are
    // read in turn, as are all files when the caller reads on its own thread.
    const bool parallel =
        !hooks.readOnCaller && (s.kind == BATCH_KIND_QUARN || s.kind == BATCH_KIND_ODYSSEY) && total > 1;
    const int workers = parallel ? std::min(workerCount(files, s, hooks.workers), total) : 1;
    auto stopAsked = [&] { return hooks.stopRequested && hooks.stopRequested(); };

    if (workers <= 1) {
        for (int i = 0; i < total; ++i) {
            if (hooks.idle)
                hooks.idle();
            // Stop is checked before each file, so a file already under way always completes.
            if (stopAsked()) {
                report.stopped = true;
                break;
            }
            FileResult r = processEnding(i);
            consume(i, r);
        }
    } else {
        // Workers take files in list order; the calling thread writes the rows in that order
        // as the files come in, and stops handing out files once Stop is asked.
        std::vector<std::optional<FileResult>> results(static_cast<std::size_t>(total));
        // m guards the result slots, consumed and finished; next and stop are atomics read without
        // it.
        std::mutex m;
        std::condition_variable cv;
        std::atomic<int> next{0};
        std::atomic<bool> stop{false};
        bool finished = false;
        // Workers run at most this many files ahead of the rows written, so that a question
        // on the screen (a Stop to confirm, a message) holds the run back and Stop ends it
        // within a few files.
        const int lookAhead = 2 * workers;
        int consumed = 0; // guarded by m
        // The pool runs on a driver thread so the calling thread stays free to consume results,
        // call idle and watch for Stop. finished is raised once runTasks returns.
        std::thread driver([&] {
            passes::runTasks(workers, [&](int) {
                for (;;) {
                    if (stop.load())
                        return;
                    // Indexes are handed out in list order, each exactly once.
                    const int i = next.fetch_add(1);
                    if (i >= total)
                        return;
                    {
                        // A question on the screen (Stop to confirm) holds back every file not
                        // yet started; its answer comes within a poll.
                        auto paused = [&] { return hooks.paused && hooks.paused->load(); };
                        std::unique_lock<std::mutex> lock(m);
                        // The pause flag lives outside the mutex and nothing notifies when it
                        // changes, so the wait polls every 20 ms.
                        while (!stop.load() && !(i < consumed + lookAhead && !paused()))
                            cv.wait_for(lock, std::chrono::milliseconds(20));
                    }
                    // Its slot stays empty, and the consumer takes that as the end of the run.
                    if (stop.load())
                        return; // not started: the run was stopped
                    FileResult r = processEnding(i);
                    std::lock_guard<std::mutex> lock(m);
                    // The slot is filled under the lock, so the consumer never sees a half-written
                    // result.
                    results[static_cast<std::size_t>(i)] = std::move(r);
                    cv.notify_all();
                }
            });
            std::lock_guard<std::mutex> lock(m);
            finished = true;
            cv.notify_all();
        });
        int i = 0;
        for (; i < total; ++i) {
            if (stopAsked()) {
                report.stopped = true;
                break;
            }
            std::optional<FileResult> r;
            for (;;) {
                {
                    std::unique_lock<std::mutex> lock(m);
                    // Waits for slot i in 50 ms steps, so idle runs and Stop is noticed while a
                    // slow file is under way.
                    cv.wait_for(lock, std::chrono::milliseconds(50),
                                [&] { return results[static_cast<std::size_t>(i)].has_value() || finished; });
                    if (results[static_cast<std::size_t>(i)]) {
                        r = std::move(results[static_cast<std::size_t>(i)]);
                        results[static_cast<std::size_t>(i)].reset();
                        break;
                    }
                    if (finished)
                        break;
                }
                if (hooks.idle)
                    hooks.idle();
                // Stop only ends the handing out of files. File i may already be under way, so its
                // slot is still awaited.
                if (!report.stopped && stopAsked()) {
                    report.stopped = true;
                    std::lock_guard<std::mutex> lock(m);
                    stop = true;
                    cv.notify_all();
                }
            }
            if (!r)
                break; // not started: the run was stopped
            consume(i, *r);
            std::lock_guard<std::mutex> lock(m);
            // Advancing consumed lets the workers start files further on.
            consumed = i + 1;
            cv.notify_all();
        }
        {
            std::lock_guard<std::mutex> lock(m);
            // Stop is raised in every case, so workers held in the look-ahead wait return and the
            // join below can end.
            stop = true;
            cv.notify_all();
        }
        // After the join no slot changes. Files that finished after the consumer stopped are
        // consumed next, in order, up to the first empty slot.
        driver.join();
        // Files that were under way when Stop came are complete: their rows belong in the CSVs.
        for (; i < total && results[static_cast<std::size_t>(i)]; ++i)
            consume(i, *results[static_cast<std::size_t>(i)]);
        // Any file left unconsumed marks the run stopped.
        if (i < total)
            report.stopped = true;
    }

    if (maxFile.file) {
        // The group block is written after every file row.
        if (!groups.empty())
            maxFile.write(FileGroupBlock(groups, windows, s.freq));
        // A file with a failed write is not committed and is reported like a failed commit.
        if (maxFile.failed || !maxFile.file->commit())
            report.messages.push_back(
                {"File Output Error", "Could not write the file " + s.maxPeakPath + "."});
        else
            report.outputs.push_back(s.maxPeakPath);
    }
    for (RunFile& f : summaries) {
        const std::string target = f.file->target();
        if (f.failed || !f.file->commit())
            report.messages.push_back({"File Output Error", "Could not write the file " + target + "."});
        else
            report.outputs.push_back(target);
    }
    return report;
}

std::string BatchFinishedText(const BatchReport& report, const std::vector<std::string>& files) {
    std::string text = "Batch File Processing Finished.";
    if (!report.stopped)
        return text;
    // Skipped files are in the report too, so only files never reached count as not processed.
    std::unordered_set<std::string> done;
    for (const BatchFileOutcome& o : report.files)
        done.insert(o.path);
    std::vector<std::string> left;
    for (const std::string& f : files)
        if (!done.count(f))
            left.push_back(f);
    text += "\nThe run was stopped: " + std::to_string(left.size()) + " of " + std::to_string(files.size()) +
            " files were not processed.";
    // At most 20 names are listed: 25 left gives 20 names and "... and 5 more".
    constexpr std::size_t kListed = 20;
    for (std::size_t k = 0; k < left.size() && k < kListed; ++k)
        text += "\n" + left[k];
    if (left.size() > kListed)
        text += "\n... and " + std::to_string(left.size() - kListed) + " more.";
    return text;
}

/*
 * Handles one file of an HDX batch. ProcessHDFile reads a Quarn file, optionally replaces its
 * calibration and processes a transient or mass list. When picking is on and the processed record
 * is no longer a transient, it picks peaks and writes the ".pks" list. HdxRunFiles works out the
 * list-name clashes once when built and refuses a clashing file before ProcessHDFile runs. Each
 * outcome comes back in an HdxStepResult: status -1 with a message for a skipped file, status 0
 * with an optional note otherwise.
 */
#include "analysis/batch/hdx_file_step.h"

#include "analysis/batch/batch_peak_list.h"
#include "analysis/batch/batch_peak_picker.h"
#include "analysis/data/quarn_reader.h"
#include "analysis/data/spectrum_record.h"
#include "analysis/workbench/processing/processing_chain.h"
#include "platform/text/replacing_file.h"

#include <filesystem>

std::string HdxPeakListPath(const std::string& dataPath) {
    return BatchOutputStem(dataPath) + ".pks";
}

namespace {

std::string lastMessage(const ReadReport& report, const std::string& fallback) {
    // The report's latest message is the reason shown; the fallback covers a report with none.
    return report.messages.empty() ? fallback : report.messages.back().text;
}

// The batch picker's settings for an HDX run: the one search window of the panel (an HDX run
// has no include or exclude tables), thresholds relative or absolute, no S/N mode.
BatchPeakSettings pickerSettings(const HdxStepSettings& s) {
    BatchPeakSettings p;
    p.searchLowMz = s.search.SearchLowMz;
    p.searchHighMz = s.search.SearchHighMz;
    p.minPeakWidth = s.search.MinPeakWidth;
    p.peakThreshold = s.search.PeakThreshold;
    p.noiseThreshold = s.search.NoiseThreshold;
    // Any nonzero flag means relative thresholds.
    p.relative = s.search.RelativeThresholdFlag != 0;
    p.snMode = false;
    p.scale = s.scale;
    return p;
}

} // namespace

HdxStepResult ProcessHDFile(const std::string& path, const HdxStepSettings& settings) {
    HdxStepResult out;
    // Any source kind but SOURCE_QUARN is refused here, before any file access.
    if (settings.sourceKind != SOURCE_QUARN) {
        // Xcalibur raw files have no reader on this system.
        out.status = -1;
        out.message = "\"" + path + "\": Xcalibur raw files cannot be read on this system.";
        return out;
    }
    SpectrumRecord record;
    QuarnRead read = ReadQuarnFile(path, record, false);
    if (read.status != 0) {
        out.status = -1;
        out.message = "\"" + path + "\": " + lastMessage(read.report, "the file cannot be read.");
        return out;
    }
    record.source_kind = SOURCE_QUARN;
    // Set before Process_Data runs, so any use it makes of cal_a and cal_b sees the new values.
    if (settings.recalibrate) {
        record.cal_a = settings.a;
        record.cal_b = settings.b;
    }
    // Only a transient or an unprocessed mass list goes on.
    if (record.domain != DOMAIN_TRANSIENT && record.domain != DOMAIN_MASS_LIST) {
        out.message = "\"" + path + "\" holds neither a transient nor a mass list; it was left alone.";
        return out;
    }
    ReadReport processing;
    if (Process_Data(record, processing) != 0) {
        out.status = -1;
        out.message = "\"" + path + "\": " + lastMessage(processing, "the data cannot be processed.");
        return out;
    }
    // The domain is checked again after processing: a record still a transient, or a run without
    // picking, ends here with status 0 and no list.
    if (!settings.pick || record.domain == DOMAIN_TRANSIENT)
        return out;

    const BatchPeakSettings picker = pickerSettings(settings);
    // A mass list goes to the profile picker; any other processed domain goes to BatchFindPeaks.
    const BatchPickResult pick = record.domain == DOMAIN_MASS_LIST ? BatchFindPeaksProfile(record, picker)
                                                                   : BatchFindPeaks(record, picker);
    // Status stays 0 here, and the list below is still written.
    if (pick.badRange) {
        // The list is still written: it says that no peak was found in the range.
        out.message = "\"" + path + "\": Incorrect Mass Range";
    }
    StoreBatchPeaks(record, pick.peaks);
    out.peaks = static_cast<int>(pick.peaks.size());
    const BatchListHeader header{picker.searchLowMz, picker.searchHighMz, picker.noiseThreshold,
                                 picker.peakThreshold};
    const std::string listPath = HdxPeakListPath(path);
    text::ReplacingFile file(listPath);
    // The conditions short-circuit: nothing is written if the file did not open, and nothing is
    // committed if the write failed.
    if (!file.ok() ||
        !file.write(FormatBatchPeakList(record, pick.peaks, header, pick.maximum, picker.scale,
                                        settings.mzDecimals, false)) ||
        !file.commit()) {
        out.status = -1;
        out.message = "The peak list \"" + listPath + "\" cannot be written.";
        return out;
    }
    // Set only after a successful commit, so an empty path means no list was written.
    out.peakListPath = listPath;
    return out;
}

HdxRunFiles::HdxRunFiles(std::vector<std::string> files)
    : files_(std::move(files)), clashes_(BatchStemClashes(files_)) {}

HdxStepResult HdxRunFiles::process(std::size_t i, const HdxStepSettings& settings) const {
    // clashes_[i] holds the index of the earlier file whose list name this one shares, or a
    // negative value for none; i must be below size().
    if (const int earlier = clashes_[i]; earlier >= 0) {
        HdxStepResult out;
        out.status = -1;
        out.message =
            "\"" + files_[i] + "\": " + BatchStemClashReason(files_[static_cast<std::size_t>(earlier)]);
        return out;
    }
    return ProcessHDFile(files_[i], settings);
}

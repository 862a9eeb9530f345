#include "analysis/batch/hdx_file_step.h"

#include "analysis/data/quarn_reader.h"
#include "analysis/data/spectrum_record.h"
#include "analysis/workbench/peaks/peak_list_file.h"
#include "analysis/workbench/peaks/peak_picking.h"
#include "analysis/workbench/processing/processing_chain.h"
#include "platform/text/replacing_file.h"

#include <algorithm>
#include <filesystem>

std::string HdxPeakListPath(const std::string& dataPath) {
    const std::filesystem::path p(dataPath);
    std::string name = p.filename().string();
    const auto dot = name.rfind('.');
    if (dot != std::string::npos)
        name[dot] = '_';
    return (p.parent_path() / (name + ".pks")).string();
}

namespace {

std::string lastMessage(const ReadReport& report, const std::string& fallback) {
    return report.messages.empty() ? fallback : report.messages.back().text;
}

} // namespace

HdxStepResult ProcessHDFile(const std::string& path, const HdxStepSettings& settings) {
    HdxStepResult out;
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
    if (!settings.pick || record.domain == DOMAIN_TRANSIENT)
        return out;

    PeakSearchOutcome found;
    double spectrumMax = 0;
    for (float v : record.data)
        spectrumMax = std::max(spectrumMax, static_cast<double>(v));
    if (record.domain == DOMAIN_MASS_LIST)
        found = SearchPeaksProfile(record, settings.search, spectrumMax);
    else
        found = SearchPeaks(record, settings.search, NotchTable{});
    if (found.badRange || found.result < 0) {
        out.status = -1;
        out.message = "\"" + path + "\": " +
                      (found.badRange
                           ? std::string("Incorrect Mass Range")
                           : std::string("the noise lies above the peak threshold; no peaks were searched."));
        return out;
    }
    record.peaks.clear();
    for (const FoundPeak& p : found.peaks)
        record.peaks.push_back(p.entry);
    record.peak_count = static_cast<int>(record.peaks.size());
    out.peaks = record.peak_count;

    PeakListFileSettings list;
    list.searchLowMz = settings.search.SearchLowMz;
    list.searchHighMz = settings.search.SearchHighMz;
    list.noiseThreshold = settings.search.NoiseThreshold;
    list.peakThreshold = settings.search.PeakThreshold;
    list.mzDecimals = settings.mzDecimals;
    list.scale = settings.scale;
    list.percentBase = spectrumMax / 100.0;
    const std::string listPath = HdxPeakListPath(path);
    text::ReplacingFile file(listPath);
    if (!file.ok() || !file.write(FormatPeakListFile(record, list, false)) || !file.commit()) {
        out.status = -1;
        out.message = "The peak list \"" + listPath + "\" cannot be written.";
        return out;
    }
    out.peakListPath = listPath;
    return out;
}

/*
 * Wraps the Wox and Brunto readers with the UPDATECAL prompt. The Wox path reads the first file's
 * header to preset the point count and the column, while the Brunto path checks the file and opens
 * the panel without presets. Both pass the reader's status through ShowReadReport, so its messages
 * appear before returning.
 */
#include "analysis/gui/data/converted_binary_open.h"

#include "analysis/data/brunto_reader.h"
#include "analysis/gui/data/reader_messages.h"
#include "analysis/data/wox_reader.h"
#include "analysis/gui/data/calibration_input_panel.h"

#include <algorithm>

namespace {

// The waits check the panel this often (seconds).
constexpr double kWoxPause = 0.3;
constexpr double kBruntoPause = 0.1;

// The panel, preset from the first file's header, then the files averaged.
int readWox(const std::vector<std::string>& paths, SpectrumRecord& record) {
    ReadReport report;
    WoxHeader header;
    if (paths.empty())
        return -1;
    if (ReadWoxHeader(paths.front(), header, report) != 0)
        return ShowReadReport(report, -1);
    // Only the first file's header is read; the answers apply to every file that is averaged.
    const auto input = AskCalibrationInput(header.pointCount(), DISPLAY_WOX_SAMPLES, kWoxPause);
    if (!input)
        return -1;
    return ShowReadReport(report, ReadWoxFiles(paths, *input, record, report));
}

} // namespace

int Get_Wox_Data(const std::string& path, SpectrumRecord& record) {
    return readWox({path}, record);
}

int Coadd_Wox_Data(const std::vector<std::string>& paths, int count, SpectrumRecord& record) {
    // The count is clamped to 0..paths.size(): count 5 with 3 paths takes all 3, and a negative
    // count takes none, which readWox then turns into -1 without a message.
    const auto n = static_cast<std::size_t>(std::clamp<int>(count, 0, static_cast<int>(paths.size())));
    return readWox(std::vector<std::string>(paths.begin(), paths.begin() + static_cast<std::ptrdiff_t>(n)),
                   record);
}

int Get_Brunto_Data(const std::string& path, SpectrumRecord& record) {
    ReadReport report;
    if (CheckBruntoFile(path, report) != 0)
        return ShowReadReport(report, -1);
    const auto input = AskCalibrationInput(0, std::nullopt, kBruntoPause);
    if (!input)
        return -1;
    return ShowReadReport(report, ReadBruntoRecords(path, *input, record, report));
}

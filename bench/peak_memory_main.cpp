// Reads a 2^25-point float32 transient from a Quarn data file and processes it (mean, Hann,
// one zero-fill, FFT magnitude), then prints the process's peak resident memory, the size of
// the zero-filled spectrum (2^26 floats) and the resident memory once the command has ended.
// Run on its own so that nothing else has touched memory before.
#include "bench/process_memory.h"
#include "analysis/data/quarn_reader.h"
#include "analysis/workbench/processing/processing_chain.h"
#include "analysis/workbench/processing/processing_settings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kPoints = std::size_t(1) << 25;

// The file is written a slice at a time, so writing it leaves no mark on the peak.
fs::path writeTransient(const fs::path& dir) {
    const fs::path p = dir / "transient.dat";
    std::ofstream out(p, std::ios::binary);
    out << "Vantorix Data File v4.00\r\nData Points: " << kPoints
        << "\r\nStorage Type: float\r\nBandwidth: 2000000\r\nData:\r\n";
    std::vector<float> slice(1 << 16);
    for (std::size_t i0 = 0; i0 < kPoints; i0 += slice.size()) {
        for (std::size_t j = 0; j < slice.size(); ++j) {
            const double t = double(i0 + j);
            slice[j] = static_cast<float>(std::sin(0.0123 * t) * std::exp(-t / double(kPoints)) + 3.0);
        }
        out.write(reinterpret_cast<const char*>(slice.data()), std::streamsize(slice.size() * sizeof(float)));
    }
    return p;
}

} // namespace

int main() {
    std::string pattern = (fs::temp_directory_path() / "vantorix-peak-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 1;
    const fs::path dir = pattern;
    const fs::path file = writeTransient(dir);

    processingSettings.ApodizationSetting = APODIZE_HANNING;
    processingSettings.ZeroFillCount = 1;
    processingSettings.TransformModeSetting = TRANSFORM_FFT_MAGNITUDE;
    SpectrumRecord record;
    const QuarnRead read = ReadQuarnFile(file.string(), record, false);
    ReadReport report;
    const int status = read.status == 0 ? Process_Data(record, report) : -1;
    std::error_code ec;
    fs::remove_all(dir, ec);
    if (status != 0 || record.data.size() != kPoints)
        return 1;

    const double spectrumMiB = double(2 * kPoints * sizeof(float)) / double(1 << 20);
    std::printf("peak_mib=%.1f spectrum_mib=%.1f after_mib=%.1f\n", statusMiB("VmHWM:"), spectrumMiB,
                statusMiB("VmRSS:"));
    return 0;
}

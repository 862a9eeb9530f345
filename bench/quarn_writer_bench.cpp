// Saving a 2^25-point float32 transient as a Quarn data file (header copied from its source,
// written beside the target and renamed), next to writing the same bytes with one write call.
#include "analysis/data/quarn_writer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kPoints = 1 << 25;

struct SaveSetup {
    fs::path dir, source, target;
    SpectrumRecord record;
    SaveSetup() {
        std::string pattern = (fs::temp_directory_path() / "vantorix-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        dir = pattern;
        source = dir / "source.dat";
        target = dir / "saved.dat";
        std::ofstream(source, std::ios::binary)
            << "Vantorix Data File v4.00\r\nData Points: " << kPoints
            << "\r\nStorage Type: int\r\nBandwidth: 2000000\r\nSource Coeff0: 1e8\r\nData:\r\n";
        record.point_count = kPoints;
        record.data.resize(kPoints);
        for (int i = 0; i < kPoints; ++i)
            record.data[static_cast<std::size_t>(i)] = static_cast<float>(i % 977) * 0.25f;
    }
    ~SaveSetup() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

SaveSetup& setup() {
    static SaveSetup s;
    return s;
}

// `overwrite` 0: each save makes a new file, deleted again inside the timing as the plain
// write's is; 1: each save replaces the file of the previous one, as saving over an existing
// file does (ext4 then starts writing the new data out at the replacement, for both forms).
void BM_SaveQuarnFloat32(benchmark::State& state) {
    SaveSetup& s = setup();
    const bool overwrite = state.range(0) != 0;
    for (auto _ : state) {
        if (!SaveQuarnData(s.source.string(), s.target.string(), s.record).ok())
            state.SkipWithError("save failed");
        if (!overwrite)
            ::unlink(s.target.c_str());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kPoints) * 4);
}

// The floor: the samples written with a single write call, into a new file (deleted again) or
// over the file of the previous iteration.
void BM_WriteSameBytesOnce(benchmark::State& state) {
    SaveSetup& s = setup();
    const bool overwrite = state.range(0) != 0;
    const std::string plain = (s.dir / "plain.bin").string();
    for (auto _ : state) {
        const int fd = ::open(plain.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::size_t bytes = static_cast<std::size_t>(kPoints) * 4;
        if (fd < 0 || ::write(fd, s.record.data.data(), bytes) != static_cast<ssize_t>(bytes))
            state.SkipWithError("write failed");
        ::close(fd);
        if (!overwrite)
            ::unlink(plain.c_str());
    }
    ::unlink(plain.c_str());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kPoints) * 4);
}

} // namespace

BENCHMARK(BM_WriteSameBytesOnce)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveQuarnFloat32)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading a 2^25-point transient from a Quarn data file (int16 and float32 storage), next to a
// plain read of the same file's bytes into memory.
#include "analysis/data/quarn_reader.h"
#include "analysis/gui/data/quarn_open.h"
#include "bench/bench_support.h"
#include "platform/signal/large_buffers.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kPoints = 1 << 25;

struct BenchFiles {
    fs::path dir, int16File, float32File;
    BenchFiles() {
        std::string pattern = (fs::temp_directory_path() / "vantorix-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        dir = pattern;
        int16File = write("int16.dat", "int", 2);
        float32File = write("float32.dat", "float", 4);
    }
    ~BenchFiles() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path write(const std::string& name, const std::string& storage, int size) {
        fs::path p = dir / name;
        std::ofstream out(p, std::ios::binary);
        out << "Vantorix Data File v4.00\r\nData Points: " << kPoints << "\r\nStorage Type: " << storage
            << "\r\nBandwidth: 2000000\r\nData:\r\n";
        std::vector<char> bytes(static_cast<std::size_t>(kPoints) * size);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>((i * 7919) >> 3);
        if (size == 4) // keep the float samples finite
            for (std::size_t i = 3; i < bytes.size(); i += 4)
                bytes[i] = 0x3f;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return p;
    }
};

BenchFiles& files() {
    static BenchFiles f;
    return f;
}

void readWithReader(benchmark::State& state, const fs::path& path) {
    for (auto _ : state) {
        SpectrumRecord record;
        if (Get_Quarn_Data(path.string(), record) != 0)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(record.data.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(path)));
}

// A plain read of the file into a fresh array; with `hugePages` the array is prepared as the
// reader prepares its own (huge pages asked for before the first touch), which isolates the
// reader's parsing and conversion cost from the system's page-fault cost.
void readPlain(benchmark::State& state, const fs::path& path, bool hugePages) {
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::vector<char> bytes;
        const std::size_t n = fs::file_size(path);
        bytes.reserve(n);
        if (hugePages)
            sig::adviseHugePages(bytes.data(), n);
        bytes.resize(n);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(path)));
}

void BM_QuarnReadInt16(benchmark::State& s) {
    readWithReader(s, files().int16File);
}
void BM_QuarnPlainReadInt16Bytes(benchmark::State& s) {
    readPlain(s, files().int16File, false);
}
void BM_QuarnPlainReadInt16BytesHugePages(benchmark::State& s) {
    readPlain(s, files().int16File, true);
}
void BM_QuarnReadFloat32(benchmark::State& s) {
    readWithReader(s, files().float32File);
}
void BM_QuarnPlainReadFloat32Bytes(benchmark::State& s) {
    readPlain(s, files().float32File, false);
}
void BM_QuarnPlainReadFloat32BytesHugePages(benchmark::State& s) {
    readPlain(s, files().float32File, true);
}

// Goal: the reader within 2x a plain read of the same bytes into a buffer already touched, timed
// in turn within each iteration; reports the median ratio. As in a batch, each read's array
// reuses the memory of the one before; with `freshMemory` the kept arrays are given back first,
// so that every read pays for faulting in fresh pages (a first read).
void ratioToTouchedRead(benchmark::State& state, const fs::path& path, bool freshMemory = false) {
    std::vector<char> touched(fs::file_size(path), 1);
    bench_support::pairedRatio(
        state,
        [&] {
            if (freshMemory)
                ReleaseCachedSamples();
        },
        [&] {
            SpectrumRecord record;
            if (ReadQuarnFile(path.string(), record, false).status != 0)
                state.SkipWithError("read failed");
            benchmark::DoNotOptimize(record.data.data());
        },
        [&] {
            std::ifstream in(path, std::ios::binary);
            in.read(touched.data(), static_cast<std::streamsize>(touched.size()));
            benchmark::DoNotOptimize(touched.data());
        },
        "reader_ms", "plain_touched_ms");
}

void BM_QuarnRatioInt16(benchmark::State& s) {
    ratioToTouchedRead(s, files().int16File);
}
void BM_QuarnRatioFloat32(benchmark::State& s) {
    ratioToTouchedRead(s, files().float32File);
}
void BM_QuarnRatioInt16FreshMemory(benchmark::State& s) {
    ratioToTouchedRead(s, files().int16File, true);
}
void BM_QuarnRatioFloat32FreshMemory(benchmark::State& s) {
    ratioToTouchedRead(s, files().float32File, true);
}

} // namespace

BENCHMARK(BM_QuarnRatioInt16)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK(BM_QuarnRatioFloat32)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK(BM_QuarnRatioInt16FreshMemory)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK(BM_QuarnRatioFloat32FreshMemory)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK(BM_QuarnReadInt16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuarnPlainReadInt16Bytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuarnPlainReadInt16BytesHugePages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuarnReadFloat32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuarnPlainReadFloat32Bytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuarnPlainReadFloat32BytesHugePages)->Unit(benchmark::kMillisecond);

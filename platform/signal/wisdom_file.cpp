#include "platform/signal/wisdom_file.h"

#include "platform/signal/fft_wisdom.h"
#include "platform/text/file_output.h"

#include <fftw3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace sig {
namespace {

// The processor's model name as the system reports it.
std::string processorName() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line))
        if (line.rfind("model name", 0) == 0) {
            const auto value = line.find_first_not_of(" \t", line.find(':') + 1);
            if (line.find(':') != std::string::npos && value != std::string::npos)
                return line.substr(value);
        }
    return "unknown processor";
}

} // namespace

std::string defaultWisdomPath() {
    std::filesystem::path folder;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        folder = config;
    else if (const char* home = std::getenv("HOME"); home && *home)
        folder = std::filesystem::path(home) / ".config";
    else
        return {};
    return (folder / "vantorix-analysis" / "fftw-wisdom").string();
}

std::string wisdomHeader() {
    // The build and the machine do not change while the program runs: read the processor once.
    static const std::string header = [] {
        std::ostringstream text;
        text << "Vantorix Analysis FFTW wisdom; " << fftwf_version << "; " << processorName() << "; "
             << std::thread::hardware_concurrency() << " threads";
        return text.str();
    }();
    return header;
}

namespace detail {

std::optional<std::string> readWisdomFile(const std::string& path) {
    if (path.empty())
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string header;
    if (!in || !std::getline(in, header) || header != wisdomHeader())
        return std::nullopt;
    std::string wisdom((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return wisdom;
}

bool writeWisdomFile(const std::string& path, const std::string& wisdom) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::string error; // a wisdom file that cannot be written is simply measured again next time
    return text::writeTextFile(path, wisdomHeader() + "\n" + wisdom, error) == 0;
}

} // namespace detail
} // namespace sig

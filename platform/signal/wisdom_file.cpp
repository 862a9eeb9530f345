#include "platform/signal/wisdom_file.h"

#include "platform/signal/fft_wisdom.h"
#include "platform/text/file_output.h"
#include "platform/text/paths.h"

#include <fftw3.h>

#include <cerrno>
#include <csignal>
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
    const std::filesystem::path folder = text::userSettingsFolder();
    return folder.empty() ? std::string() : (folder / "fftw-wisdom").string();
}

std::string wisdomHeader() {
    // The build and the machine do not change while the program runs: read the processor once.
    // Never destroyed: a measurement left running at exit may still read it.
    static const std::string* header = [] {
        std::ostringstream text;
        text << "Vantorix Analysis FFTW wisdom; " << fftwf_version << "; " << processorName() << "; "
             << std::thread::hardware_concurrency() << " threads";
        return new std::string(text.str());
    }();
    return *header;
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

void removeStaleTemporaries(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path file(path);
    const std::string prefix = file.filename().string() + ".part";
    std::error_code ec;
    for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0)
            continue;
        // The temporary's name carries the writer's process id; a writer still alive keeps its own.
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM))
            continue;
        std::error_code ignored;
        fs::remove(it->path(), ignored);
    }
}

bool writeWisdomFile(const std::string& path, const std::string& wisdom) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::string error; // a wisdom file that cannot be written is simply measured again next time
    return text::writeTextFile(path, wisdomHeader() + "\n" + wisdom, error) == 0;
}

} // namespace detail
} // namespace sig

// vantorix-xls-read: reads one worksheet of an ".xls" workbook stream with FreeXL and writes the
// report that xls_report.h describes on standard output. The program starts it for every ".xls"
// read, so that the library, which trusts the files it reads, runs in a process of its own,
// started afresh, with limits on its memory and time.
//
//   vantorix-xls-read SHEET MEMORY_BYTES CPU_SECONDS PARENT_PID  < workbook stream
//
// SHEET is the worksheet's 0-based index; PARENT_PID the pid of the program that asks for the
// reading, which ends it when it is no longer its parent. Exit status 0 with the report; 2 when the arguments or
// the stream are wrong; 120 when memory ran out; 121 on any other failure.
#include "platform/workbook/compound_file.h"
#include "platform/workbook/xls_report.h"

#include <charconv>
#include <csignal>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// The sanitizers map terabytes of shadow memory, which an address-space limit forbids: a
// sanitizer build keeps the time limit only.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VANTORIX_XLS_READ_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VANTORIX_XLS_READ_SANITIZED 1
#endif

#ifdef VANTORIX_XLS_READ_SANITIZED
// LeakSanitizer's report at the end of this program names leaks of this program's own code, never
// those inside FreeXL: on some damaged files the library loses a block it allocated, which ends
// with this short-lived program and says nothing about the reading. A leak of our own still ends
// the program with the report, as a crash does.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfreexl.so\n";
}
#endif

namespace {

std::optional<unsigned long long> number(std::string_view text) {
    unsigned long long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return v;
}

// The whole of standard input, at most the largest workbook stream read.
bool readInput(std::string& bytes) {
    for (char buffer[1 << 16];;) {
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n == 0)
            return true;
        if (n < 0)
            return false;
        if (bytes.size() + static_cast<std::size_t>(n) > workbook::kMaxWorkbookStream)
            return false;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace

int main(int argc, char** argv) {
    // The reading is wanted only by the program that asked for it: should that program end
    // without ending this one, this one ends too. The program names itself, so that one that
    // ended before this one first looked is not taken for the parent it was.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (argc != 5) {
        std::fprintf(stderr, "usage: vantorix-xls-read SHEET MEMORY_BYTES CPU_SECONDS PARENT_PID < stream\n");
        return 2;
    }
    const auto parent = number(argv[4]);
    if (!parent || static_cast<unsigned long long>(getppid()) != *parent)
        return 2;
    const auto sheet = number(argv[1]), memory = number(argv[2]), seconds = number(argv[3]);
    if (!sheet || *sheet > 0xFFFF || !memory || !seconds || *seconds == 0) {
        std::fprintf(stderr, "vantorix-xls-read: invalid arguments\n");
        return 2;
    }
    std::signal(SIGPIPE, SIG_DFL);
#ifndef VANTORIX_XLS_READ_SANITIZED
    if (*memory > 0) {
        const rlimit as{static_cast<rlim_t>(*memory), static_cast<rlim_t>(*memory)};
        setrlimit(RLIMIT_AS, &as);
    }
#endif
    const rlimit cpu{static_cast<rlim_t>(*seconds), static_cast<rlim_t>(*seconds + 1)};
    setrlimit(RLIMIT_CPU, &cpu);
    try {
        std::string stream;
        if (!readInput(stream))
            return 2;
        return workbook::WriteXlsReport(std::move(stream), static_cast<std::size_t>(*sheet), STDOUT_FILENO);
    } catch (const std::bad_alloc&) {
        return 120;
    } catch (...) {
        return 121;
    }
}

// vantorix-fft-measure: measures the best FFTW plan for one single-precision transform and prints
// the wisdom on standard output. The program's background planner runs it, so that the seconds
// of measuring never hold the planner of the program itself.
//
//   vantorix-fft-measure KIND POINTS IN_PLACE ALIGNED
//
// KIND is the transform kind's number, IN_PLACE and ALIGNED 0 or 1. Exit status 0 with the
// wisdom, 1 when the arguments are wrong or the transform cannot be planned.
#include "platform/signal/fft_plans.h"

#include <charconv>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

std::optional<unsigned long> number(std::string_view text, unsigned long max) {
    unsigned long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v > max)
        return std::nullopt;
    return v;
}

} // namespace

int main(int argc, char** argv) {
    using sig::detail::FftKind;
    // A measurement is only wanted by the program that asked for it: should that program end
    // without ending this one (a crash), this one ends too instead of keeping every core busy.
    const pid_t parent = ::getppid();
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        return 1;
    if (argc != 5) {
        std::fprintf(stderr, "usage: vantorix-fft-measure KIND POINTS IN_PLACE ALIGNED\n");
        return 1;
    }
    const auto kind = number(argv[1], static_cast<unsigned long>(FftKind::SplitForward));
    const auto points = number(argv[2], 0x7fffffffUL);
    const auto inPlace = number(argv[3], 1), aligned = number(argv[4], 1);
    if (!kind || !points || *points == 0 || !inPlace || !aligned) {
        std::fprintf(stderr, "vantorix-fft-measure: invalid arguments\n");
        return 1;
    }
    const std::optional<std::string> wisdom =
        sig::detail::measureWisdom(static_cast<FftKind>(*kind), *points, *inPlace == 1, *aligned == 1);
    if (!wisdom || wisdom->empty())
        return 1;
    return std::fwrite(wisdom->data(), 1, wisdom->size(), stdout) == wisdom->size() &&
                   std::fflush(stdout) == 0
               ? 0
               : 1;
}

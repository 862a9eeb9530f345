// plan_store_peer <wisdom file> <measuring program> <pid file> finish|return
//
// A program's life with the plan store, for the tests of its end: measures one size with the
// real measuring program, removes the wisdom file, starts a second measurement with the given
// stand-in (which writes its process id into <pid file> and then runs for a long time), and once
// that runs, ends as the analysis program does ("finish") or just returns from main ("return").
// Exit status 0; 2 when the first measurement or the stand-in's start did not happen.
#include "platform/signal/fft.h"
#include "platform/signal/fft_plans.h"
#include "platform/signal/fft_wisdom.h"

#include <chrono>
#include <complex>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 5)
        return 1;
    const std::string wisdom = argv[1], stand_in = argv[2], pidFile = argv[3], mode = argv[4];
    sig::usePlanStore(wisdom, true);
    std::vector<std::complex<float>> x(64, {1.0f, 0.0f});
    sig::complexForward(x.data(), x.data(), x.size());
    if (!sig::waitForImprovedPlans(std::chrono::seconds(120)))
        return 2;
    std::filesystem::remove(wisdom);

    sig::detail::setMeasuringProgram(stand_in);
    std::vector<std::complex<float>> y(96, {1.0f, 0.0f});
    sig::complexForward(y.data(), y.data(), y.size());
    for (int i = 0; i < 3000 && !std::filesystem::exists(pidFile); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!std::filesystem::exists(pidFile))
        return 2;
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the id is written whole
    if (mode == "finish")
        return sig::finishPlanStore() ? 0 : 3;
    return 0;
}

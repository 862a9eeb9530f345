// The plan store: the background planner measures the sizes met and stores its wisdom under a
// header naming the FFTW build and machine; a later session plans from it at once; wisdom from
// elsewhere, or that FFTW refuses, is ignored. Every test stops the store, so the other tests
// keep their estimated plans.
#include "platform/process/launch.h"
#include "platform/signal/fft.h"
#include "platform/signal/fft_plans.h"
#include "platform/signal/fft_wisdom.h"

#include <gtest/gtest.h>

#include <chrono>
#include <complex>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using sig::detail::FftKind;
using sig::detail::floatPlanMeasured;

constexpr std::size_t kSize = 256;

class PlanStore : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vantorix-wisdom-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        file = (dir / "sub" / "fftw-wisdom").string();
    }
    void TearDown() override {
        sig::stopPlanStore();
        fs::remove_all(dir);
    }

    // A complex transform of kSize points in place; its spectrum.
    static std::vector<std::complex<float>> transform() {
        std::vector<std::complex<float>> x(kSize);
        for (std::size_t t = 0; t < kSize; ++t)
            x[t] = {static_cast<float>(std::cos(0.3 * double(t))),
                    static_cast<float>(std::sin(0.01 * double(t * t)))};
        sig::complexForward(x.data(), x.data(), kSize);
        return x;
    }
    static bool measured() { return floatPlanMeasured(FftKind::ComplexForward, kSize, true); }

    static void writeFile(const std::string& path, const std::string& text) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir;
    std::string file;
};

TEST_F(PlanStore, BackgroundPlannerMeasuresTheSizeMetAndALaterSessionUsesIt) {
    const auto estimated = transform(); // before any store: an estimated plan
    EXPECT_FALSE(measured());

    sig::usePlanStore(file, true);
    const auto first = transform(); // starts on the estimated plan
    ASSERT_TRUE(sig::waitForImprovedPlans(std::chrono::seconds(120)));
    EXPECT_TRUE(measured());
    const std::string stored = readFile(file);
    EXPECT_EQ(stored.rfind(sig::wisdomHeader() + "\n", 0), 0u) << stored.substr(0, 200);
    EXPECT_NE(stored.find("fftwf_wisdom"), std::string::npos);

    const auto improved = transform();
    for (std::size_t k = 0; k < kSize; ++k) {
        ASSERT_EQ(first[k], estimated[k]) << k; // the same plan kind gives the same bits
        ASSERT_NEAR(std::abs(improved[k] - estimated[k]), 0.0, 1e-4 * (1 + std::abs(estimated[k]))) << k;
    }

    sig::stopPlanStore(); // a new session, without the background planner
    EXPECT_FALSE(measured());
    sig::usePlanStore(file, false);
    transform();
    EXPECT_TRUE(measured()); // straight from the stored wisdom
}

TEST_F(PlanStore, WisdomFromElsewhereOrUnreadableIsIgnored) {
    sig::usePlanStore(file, true);
    transform();
    ASSERT_TRUE(sig::waitForImprovedPlans(std::chrono::seconds(120)));
    const std::string good = readFile(file);
    const std::string wisdom = good.substr(good.find('\n') + 1);
    sig::stopPlanStore();

    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"another FFTW build or machine",
         "Vantorix Analysis FFTW wisdom; fftw-3.3.1-sse2; Other CPU; 64 threads\n" + wisdom},
        {"no header", wisdom},
        {"our header, damaged wisdom", sig::wisdomHeader() + "\n(fftw-3.3.10 fftwf_wisdom #x1234 (garbage"},
        {"empty file", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(file, c.text);
        sig::usePlanStore(file, false);
        const auto x = transform(); // plans afresh and works
        EXPECT_FALSE(measured());
        EXPECT_GT(std::abs(x[0]), 0.0f);
        sig::stopPlanStore();
    }
    sig::usePlanStore((dir / "missing" / "fftw-wisdom").string(), false); // no file at all
    transform();
    EXPECT_FALSE(measured());
}

// The measurement runs in the measuring program; without it, or when it fails, in this process.
TEST_F(PlanStore, MeasuresWithOrWithoutTheMeasuringProgram) {
    const struct {
        const char* name;
        std::optional<std::string> program;
    } cases[] = {{"the measuring program", std::nullopt},
                 {"in this process", std::string()},
                 {"a program that fails", std::string("/bin/false")},
                 {"a missing program", (dir / "no-such-program").string()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sig::detail::setMeasuringProgram(c.program);
        sig::usePlanStore(file, true);
        transform();
        ASSERT_TRUE(sig::waitForImprovedPlans(std::chrono::seconds(120)));
        EXPECT_TRUE(measured());
        sig::stopPlanStore();
        fs::remove(file);
    }
    sig::detail::setMeasuringProgram(std::nullopt);
}

// While the measuring program runs, a transform of another size is planned and run at once: the
// planner is not held for the measurement. The stand-in program waits for a gate file and then
// fails, after which the size is measured in this process.
TEST_F(PlanStore, ATransformOfAnotherSizeNeedNotWaitForAMeasurement) {
    const fs::path gate = dir / "gate", program = dir / "slow-measure";
    std::ofstream(program) << "#!/bin/sh\nwhile [ ! -e '" << gate.string()
                           << "' ]; do sleep 0.05; done\nexit 1\n";
    fs::permissions(program, fs::perms::owner_all);
    sig::detail::setMeasuringProgram(program.string());
    sig::usePlanStore(file, true);
    transform(); // starts the measurement of kSize points
    auto other = std::async(std::launch::async, [] {
        std::vector<std::complex<float>> x(3 * kSize, {1.0f, 0.0f});
        sig::complexForward(x.data(), x.data(), x.size());
        return x[0];
    });
    // A hang guard only: held by the measurement, the plan would wait until the gate opens.
    const bool done = other.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    std::ofstream(gate.string()) << "open";
    ASSERT_TRUE(done);
    EXPECT_EQ(other.get(), std::complex<float>(3.0f * kSize, 0.0f));
    ASSERT_TRUE(sig::waitForImprovedPlans(std::chrono::seconds(120)));
    EXPECT_TRUE(measured());
    sig::detail::setMeasuringProgram(std::nullopt);
}

// True while the process runs (a process that ended but was not yet reaped counts as ended).
bool processRuns(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text))
        return false;
    const auto close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

std::vector<std::string> wisdomTemporaries(const fs::path& folder) {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().filename().string().rfind("fftw-wisdom.part", 0) == 0)
            found.push_back(e.path().filename().string());
    return found;
}

// The program's end, whether through its shutdown or by just returning from main, ends a
// measurement in progress: the measuring program is killed (not left to keep the processors
// busy), no temporary of the wisdom file stays behind, and with the shutdown the wisdom measured
// in the session is written.
TEST_F(PlanStore, ProgramEndEndsTheMeasuringProgramAndKeepsTheWisdom) {
    const fs::path standIn = dir / "long-measure";
    for (const char* mode : {"finish", "return"}) {
        SCOPED_TRACE(mode);
        const fs::path pidFile = dir / (std::string(mode) + ".pid");
        std::ofstream(standIn, std::ios::trunc)
            << "#!/bin/sh\necho $$ > '" << pidFile.string() << "'\nexec sleep 300\n";
        fs::permissions(standIn, fs::perms::owner_all);
        fs::create_directories(fs::path(file).parent_path());
        const fs::path stale = fs::path(file).parent_path() / "fftw-wisdom.part2147483000-0";
        std::ofstream(stale) << "left by a crash";

        const auto started = std::chrono::steady_clock::now();
        const launch::RunResult run =
            launch::runAndWait(VANTORIX_BINARY_DIR "/tests/plan_store_peer",
                               {file, standIn.string(), pidFile.string(), mode}, 120000);
        ASSERT_TRUE(run.finished);
        ASSERT_EQ(run.exitCode, 0);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(100)); // hang guard
        pid_t child = 0;
        std::ifstream(pidFile) >> child;
        ASSERT_GT(child, 0);
        EXPECT_FALSE(processRuns(child));
        if (processRuns(child))
            ::kill(child, SIGKILL);
        EXPECT_TRUE(wisdomTemporaries(fs::path(file).parent_path()).empty());
        if (std::string(mode) == "finish") {
            const std::string stored = readFile(file);
            EXPECT_EQ(stored.rfind(sig::wisdomHeader() + "\n", 0), 0u);
            EXPECT_NE(stored.find("fftwf_wisdom"), std::string::npos);
        }
    }
}

TEST(PlanStorePath, ConfigurationFolderOfTheUser) {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    const std::string savedXdg = xdg ? xdg : "", savedHome = home ? home : "";

    ::setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(sig::defaultWisdomPath(), "/tmp/cfg/vantorix-analysis/fftw-wisdom");
    ::setenv("XDG_CONFIG_HOME", "", 1);
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(sig::defaultWisdomPath(), "/home/someone/.config/vantorix-analysis/fftw-wisdom");
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("HOME");
    EXPECT_EQ(sig::defaultWisdomPath(), "");

    if (xdg)
        ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
    if (home)
        ::setenv("HOME", savedHome.c_str(), 1);
}

} // namespace

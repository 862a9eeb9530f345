// Plans are kept per (kind, size, in-place, aligned). A plan made for SIMD-aligned arrays may
// only run on aligned arrays, so buffers that are not aligned get their own FFTW_UNALIGNED plan.
// Plans are made with FFTW_ESTIMATE (instant, and the arrays are left untouched) unless the
// plan store (fft_wisdom.h) holds wisdom for the transform; single-precision plans are then
// measured again on a background thread and replace the estimated ones.
//
// The FFTW planner is not thread-safe: every planner call (making and destroying plans,
// wisdom) happens under one lock. Running a plan with the new-array execute functions is
// thread-safe and happens outside it, on a shared handle that keeps the plan alive.
#include "platform/signal/fft_plans.h"

#include "platform/process/helper_program.h"
#include "platform/process/launch.h"
#include "platform/signal/fft_wisdom.h"
#include "platform/signal/wisdom_file.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace sig::detail {
namespace {

// Sizes from which a transform is split over all hardware threads.
constexpr std::size_t kThreadedSize = std::size_t(1) << 18;

std::atomic<bool> planningFails{false};

std::mutex& plannerMutex() {
    static auto* m = new std::mutex; // never destroyed: a background measurement may outlive exit
    return *m;
}

// Plans whose last user let go while another thread held the planner; destroyed by the next
// holder of the planner lock, so that finishing a transform never waits for a measurement.
struct Graveyard {
    std::mutex m;
    std::vector<std::pair<void (*)(void*), void*>> plans;
};
Graveyard& graveyard() {
    static auto* g = new Graveyard;
    return *g;
}

// The planner lock; on release it destroys the plans left in the graveyard.
class PlannerLock {
public:
    PlannerLock() : lock_(plannerMutex()) {}
    explicit PlannerLock(std::try_to_lock_t) : lock_(plannerMutex(), std::try_to_lock) {}
    ~PlannerLock() {
        if (!lock_)
            return;
        std::vector<std::pair<void (*)(void*), void*>> dead;
        {
            std::lock_guard g(graveyard().m);
            dead.swap(graveyard().plans);
        }
        for (auto& [destroy, plan] : dead)
            destroy(plan);
    }
    explicit operator bool() const { return lock_.owns_lock(); }

private:
    std::unique_lock<std::mutex> lock_;
};

struct Key {
    FftKind kind;
    std::size_t n;
    bool inPlace;
    bool aligned;
    bool operator<(const Key& o) const {
        return std::tie(kind, n, inPlace, aligned) < std::tie(o.kind, o.n, o.inPlace, o.aligned);
    }
};

struct FloatApi {
    using Plan = fftwf_plan;
    using Real = float;
    static constexpr bool kStored = true;
    static int alignmentOf(void* p) { return fftwf_alignment_of(static_cast<float*>(p)); }
    static void initThreads() { fftwf_init_threads(); }
    static void planWithThreads(int k) { fftwf_plan_with_nthreads(k); }
    static void destroy(void* p) { fftwf_destroy_plan(static_cast<Plan>(p)); }
    static void* alloc(std::size_t bytes) { return fftwf_malloc(bytes); }
    static void release(void* p) { fftwf_free(p); }
    static Plan make(FftKind kind, int n, void* a, void* b, void* c, void* d, unsigned flags) {
        auto* ra = static_cast<float*>(a);
        auto* rb = static_cast<float*>(b);
        auto* ca = static_cast<fftwf_complex*>(a);
        auto* cb = static_cast<fftwf_complex*>(b);
        switch (kind) {
        case FftKind::RealForward:
            return fftwf_plan_dft_r2c_1d(n, ra, cb, flags);
        case FftKind::RealInverse:
            return fftwf_plan_dft_c2r_1d(n, ca, rb, flags);
        case FftKind::ComplexForward:
            return fftwf_plan_dft_1d(n, ca, cb, FFTW_FORWARD, flags);
        case FftKind::ComplexInverse:
            return fftwf_plan_dft_1d(n, ca, cb, FFTW_BACKWARD, flags);
        case FftKind::SplitForward: {
            fftwf_iodim dim{n, 1, 1};
            return fftwf_plan_guru_split_dft(1, &dim, 0, nullptr, ra, static_cast<float*>(c), rb,
                                             static_cast<float*>(d), flags);
        }
        }
        return nullptr;
    }
};

struct DoubleApi {
    using Plan = fftw_plan;
    using Real = double;
    static constexpr bool kStored = false;
    static int alignmentOf(void* p) { return fftw_alignment_of(static_cast<double*>(p)); }
    static void initThreads() { fftw_init_threads(); }
    static void planWithThreads(int k) { fftw_plan_with_nthreads(k); }
    static void destroy(void* p) { fftw_destroy_plan(static_cast<Plan>(p)); }
    static void* alloc(std::size_t bytes) { return fftw_malloc(bytes); }
    static void release(void* p) { fftw_free(p); }
    static Plan make(FftKind kind, int n, void* a, void* b, void*, void*, unsigned flags) {
        auto* ca = static_cast<fftw_complex*>(a);
        auto* cb = static_cast<fftw_complex*>(b);
        switch (kind) {
        case FftKind::RealForward:
            return fftw_plan_dft_r2c_1d(n, static_cast<double*>(a), cb, flags);
        case FftKind::RealInverse:
            return fftw_plan_dft_c2r_1d(n, ca, static_cast<double*>(b), flags);
        case FftKind::ComplexForward:
            return fftw_plan_dft_1d(n, ca, cb, FFTW_FORWARD, flags);
        case FftKind::ComplexInverse:
            return fftw_plan_dft_1d(n, ca, cb, FFTW_BACKWARD, flags);
        case FftKind::SplitForward:
            break;
        }
        return nullptr;
    }
};

// Arrays of their own for planning a transform without touching the caller's data. They are
// only written by a measurement; untouched, they cost address space only.
template <typename Api> class ProblemArrays {
public:
    void *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    explicit ProblemArrays(const Key& key) {
        const std::size_t bytes = (2 * key.n + 4) * sizeof(typename Api::Real);
        a = take(bytes);
        b = key.inPlace ? a : take(bytes);
        if (key.kind == FftKind::SplitForward) {
            c = take(bytes);
            d = key.inPlace ? c : take(bytes);
        }
    }
    ~ProblemArrays() {
        for (void* p : owned_)
            Api::release(p);
    }
    ProblemArrays(const ProblemArrays&) = delete;
    ProblemArrays& operator=(const ProblemArrays&) = delete;

private:
    void* take(std::size_t bytes) {
        void* p = Api::alloc(bytes);
        if (!p)
            throw std::bad_alloc();
        owned_.push_back(p);
        return p;
    }
    std::vector<void*> owned_;
};

// Makes a plan; the planner lock is held.
template <typename Api>
typename Api::Plan makeLocked(const Key& key, void* a, void* b, void* c, void* d, unsigned flags) {
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    Api::planWithThreads(key.n >= kThreadedSize ? int(threads) : 1);
    return Api::make(key.kind, int(key.n), a, b, c, d, flags | (key.aligned ? 0u : unsigned(FFTW_UNALIGNED)));
}

template <typename Api> std::shared_ptr<std::remove_pointer_t<typename Api::Plan>> own(typename Api::Plan p) {
    return {p, [](typename Api::Plan plan) {
                PlannerLock lock(std::try_to_lock);
                if (lock) {
                    Api::destroy(plan);
                    return;
                }
                std::lock_guard g(graveyard().m);
                graveyard().plans.emplace_back(&Api::destroy, plan);
            }};
}

// The background planner's state (single precision only).
struct Store {
    std::mutex m;
    std::condition_variable wake, idle;
    std::string path;
    bool active = false, improving = false, stop = false, working = false;
    bool measuredAny = false;         // some plan was measured this session: the wisdom is worth writing
    bool inProcess = false;           // a measurement runs in this process and cannot be interrupted
    bool left = false;                // the thread was left running at exit
    std::atomic<bool> abandon{false}; // ends the measuring program of a measurement in progress
    std::deque<Key> queue;
    std::set<Key> queued;
    std::thread thread;
};

// Ends the background planner: the measuring program of a measurement in progress is killed,
// and the thread is joined so that nothing it uses is destroyed under it. At exit (`exiting`),
// a measurement running in this process (no measuring program), which cannot be cut short, is
// not waited for: its thread is left to end with the process, and false says that the store
// must then stay in place.
bool endPlanner(Store& s, bool exiting) {
    bool leave;
    {
        std::lock_guard g(s.m);
        s.stop = true;
        leave = s.left || (exiting && s.working && s.inProcess);
    }
    s.abandon = true;
    s.wake.notify_all();
    if (s.thread.joinable()) {
        if (leave) {
            s.thread.detach();
            std::lock_guard g(s.m);
            s.left = true;
            return false;
        }
        s.thread.join();
    }
    s.abandon = false;
    return !leave;
}

template <typename Api> class PlanCache {
public:
    using Plan = typename Api::Plan;
    using Handle = std::shared_ptr<std::remove_pointer_t<Plan>>;

    PlanCache() {
        PlannerLock lock;
        Api::initThreads();
    }
    ~PlanCache() {
        std::map<Key, Entry> plans;
        {
            std::lock_guard g(mapMutex_);
            plans.swap(plans_);
        }
    }
    PlanCache(const PlanCache&) = delete;
    PlanCache& operator=(const PlanCache&) = delete;

    Handle get(FftKind kind, std::size_t n, void* a, void* b, void* c, void* d) {
        if (n > std::size_t(INT_MAX))
            throw std::length_error("FFT size too large");
        bool aligned = true;
        for (void* p : {a, b, c, d})
            if (p && Api::alignmentOf(p) != 0)
                aligned = false;
        const Key key{kind, n, a == b, aligned};
        if (Handle found = find(key))
            return found;
        if (planningFails.load(std::memory_order_relaxed))
            throw std::runtime_error("FFTW could not plan the transform");
        Handle made;
        bool measured = false;
        {
            PlannerLock lock;
            if (Handle found = find(key)) // made by another thread meanwhile
                return found;
            Plan plan = nullptr;
            if constexpr (Api::kStored) {
                // Planning from wisdom alone leaves the arrays untouched, like FFTW_ESTIMATE, so
                // the caller's arrays serve and nothing is allocated for it.
                if (storeActive()) {
                    plan = makeLocked<Api>(key, a, b, c, d, FFTW_MEASURE | FFTW_WISDOM_ONLY);
                    measured = plan != nullptr;
                }
            }
            if (!plan)
                plan = makeLocked<Api>(key, a, b, c, d, FFTW_ESTIMATE);
            if (!plan)
                throw std::runtime_error("FFTW could not plan the transform");
            made = own<Api>(plan);
            std::lock_guard g(mapMutex_);
            plans_[key] = Entry{made, measured};
        }
        if constexpr (Api::kStored)
            if (!measured)
                enqueue(key);
        return made;
    }

    bool measured(const Key& key) {
        std::lock_guard g(mapMutex_);
        auto it = plans_.find(key);
        return it != plans_.end() && it->second.measured;
    }

    // Puts a measured plan in place of the cached one; the old one lives on while in use.
    void replace(const Key& key, Handle plan) {
        Handle old;
        std::lock_guard g(mapMutex_);
        Entry& e = plans_[key];
        old = std::exchange(e.plan, std::move(plan));
        e.measured = true;
    }

    void clear() {
        std::map<Key, Entry> plans;
        std::lock_guard g(mapMutex_);
        plans.swap(plans_);
    }

    Store store;

private:
    struct Entry {
        Handle plan;
        bool measured = false;
    };

    Handle find(const Key& key) {
        std::lock_guard g(mapMutex_);
        auto it = plans_.find(key);
        return it == plans_.end() ? Handle() : it->second.plan;
    }
    bool storeActive() {
        std::lock_guard g(store.m);
        return store.active;
    }
    void enqueue(const Key& key) {
        {
            std::lock_guard g(store.m);
            if (!store.improving || !store.queued.insert(key).second)
                return;
            store.queue.push_back(key);
        }
        store.wake.notify_all();
    }

    std::mutex mapMutex_;
    std::map<Key, Entry> plans_;
};

// The single-precision cache lives until exit. Programs end the planner before that
// (sig::finishPlanStore); should one not, it is ended here, and when a measurement in this
// process is still running the cache is left in place rather than pulled from under it.
PlanCache<FloatApi>& floatCache() {
    struct Owner {
        PlanCache<FloatApi>* cache = new PlanCache<FloatApi>;
        ~Owner() {
            if (endPlanner(cache->store, true))
                delete cache;
        }
    };
    static Owner owner;
    return *owner.cache;
}

std::string exportedWisdom() {
    std::string wisdom;
    if (char* text = fftwf_export_wisdom_to_string()) {
        wisdom = text;
        std::free(text);
    }
    return wisdom;
}

std::mutex helperMutex;
std::optional<std::string> helperOverride;

// The measuring program: beside this program's own executable, else, for a program run from
// the build folder (the tests, the benchmarks), where the build put it. A program installed
// elsewhere never runs a program from a build folder that may since belong to anybody.
std::string helperProgram() {
    {
        std::lock_guard g(helperMutex);
        if (helperOverride)
            return *helperOverride;
    }
#if defined(VANTORIX_FFT_MEASURE_PROGRAM) && defined(VANTORIX_BUILD_FOLDER)
    return launch::helperProgram("vantorix-fft-measure", VANTORIX_FFT_MEASURE_PROGRAM, VANTORIX_BUILD_FOLDER);
#else
    return launch::helperProgram("vantorix-fft-measure");
#endif
}

// FFTW_MEASURE planning runs the candidate transforms for seconds (about 15 s for 2^24 complex
// points) under the planner lock, and FFTW's planner is global to the process: every other
// thread that needs a new plan meanwhile would wait. So the measurement runs in a program of its
// own, which hands back the wisdom; turning that wisdom into the plan here takes a moment.
// Returns the plan, or null when the program is missing or fails.
fftwf_plan measureInHelper(const Key& key, ProblemArrays<FloatApi>& arrays, std::string& wisdom) {
    const std::string program = helperProgram();
    if (program.empty())
        return nullptr;
    const launch::CapturedRun run =
        launch::runAndCapture(program,
                              {std::to_string(int(key.kind)), std::to_string(key.n), key.inPlace ? "1" : "0",
                               key.aligned ? "1" : "0"},
                              60 * 60 * 1000, &floatCache().store.abandon);
    if (!run.finished || run.exitCode != 0 || run.output.empty())
        return nullptr;
    PlannerLock lock;
    if (!fftwf_import_wisdom_from_string(run.output.c_str()))
        return nullptr;
    fftwf_plan plan =
        makeLocked<FloatApi>(key, arrays.a, arrays.b, arrays.c, arrays.d, FFTW_MEASURE | FFTW_WISDOM_ONLY);
    if (plan)
        wisdom = exportedWisdom();
    return plan;
}

// One measurement: plans `key` with FFTW_MEASURE on arrays of its own (in the measuring program
// when there is one, else here under the planner lock), puts the plan in the cache and stores
// the wisdom.
void improve(const Key& key) {
    PlanCache<FloatApi>& cache = floatCache();
    Store& s = cache.store;
    ProblemArrays<FloatApi> arrays(key);
    std::string wisdom;
    fftwf_plan plan = measureInHelper(key, arrays, wisdom);
    if (!plan) {
        {
            std::lock_guard g(s.m);
            if (s.stop) // ending: the measuring program was stopped, not failed
                return;
            s.inProcess = true;
        }
        PlannerLock lock;
        plan = makeLocked<FloatApi>(key, arrays.a, arrays.b, arrays.c, arrays.d, FFTW_MEASURE);
        if (plan)
            wisdom = exportedWisdom();
    }
    if (!plan)
        return;
    FloatPlan measured = own<FloatApi>(plan);
    std::string path;
    {
        std::lock_guard g(s.m);
        s.measuredAny = true; // its wisdom is FFTW's now and is written at the end in any case
        if (s.stop)           // stopping: the plan is not wanted any more
            return;
        path = s.path;
    }
    cache.replace(key, std::move(measured));
    if (!path.empty() && !wisdom.empty())
        writeWisdomFile(path, wisdom);
}

void serve(Store& s) {
    for (;;) {
        Key key;
        {
            std::unique_lock l(s.m);
            s.wake.wait(l, [&] { return s.stop || !s.queue.empty(); });
            if (s.stop)
                return;
            key = s.queue.front();
            s.queue.pop_front();
            s.working = true;
        }
        try {
            improve(key);
        } catch (...) { // no memory for the measurement: the estimated plan stays
        }
        std::lock_guard g(s.m);
        s.working = s.inProcess = false;
        if (s.queue.empty())
            s.idle.notify_all();
    }
}

} // namespace

std::optional<std::string> measureWisdom(FftKind kind, std::size_t n, bool inPlace, bool aligned) {
    if (n == 0 || n > std::size_t(INT_MAX))
        return std::nullopt;
    floatCache(); // FFTW's threads set up
    const Key key{kind, n, inPlace, aligned};
    ProblemArrays<FloatApi> arrays(key);
    PlannerLock lock;
    fftwf_plan plan = makeLocked<FloatApi>(key, arrays.a, arrays.b, arrays.c, arrays.d, FFTW_MEASURE);
    if (!plan)
        return std::nullopt;
    fftwf_destroy_plan(plan);
    return exportedWisdom();
}

void setPlanningFailsForTesting(bool fails) {
    planningFails.store(fails);
}

void setMeasuringProgram(std::optional<std::string> program) {
    std::lock_guard g(helperMutex);
    helperOverride = std::move(program);
}

FloatPlan planFloat(FftKind kind, std::size_t n, void* a, void* b, void* c, void* d) {
    return floatCache().get(kind, n, a, b, c, d);
}

DoublePlan planDouble(FftKind kind, std::size_t n, void* a, void* b) {
    static PlanCache<DoubleApi> cache;
    return cache.get(kind, n, a, b, nullptr, nullptr);
}

bool floatPlanMeasured(FftKind kind, std::size_t n, bool inPlace) {
    return floatCache().measured(Key{kind, n, inPlace, true}) ||
           floatCache().measured(Key{kind, n, inPlace, false});
}

} // namespace sig::detail

namespace sig {

using namespace detail;

void stopPlanStore() {
    PlanCache<FloatApi>& cache = floatCache();
    Store& s = cache.store;
    endPlanner(s, false);
    {
        std::lock_guard g(s.m);
        s.stop = s.active = s.improving = s.measuredAny = false;
        s.queue.clear();
        s.queued.clear();
        s.path.clear();
    }
    {
        PlannerLock lock;
        fftwf_forget_wisdom();
    }
    cache.clear();
}

bool finishPlanStore() {
    PlanCache<FloatApi>& cache = floatCache();
    Store& s = cache.store;
    if (!endPlanner(s, true))
        return false;
    std::string path;
    {
        std::lock_guard g(s.m);
        if (!s.measuredAny)
            return true;
        path = s.path;
        s.measuredAny = false;
    }
    std::string wisdom;
    {
        PlannerLock lock;
        wisdom = exportedWisdom();
    }
    return path.empty() || wisdom.empty() || writeWisdomFile(path, wisdom);
}

void usePlanStore(const std::string& path, bool improveInBackground) {
    stopPlanStore();
    PlanCache<FloatApi>& cache = floatCache();
    Store& s = cache.store;
    if (!path.empty() && improveInBackground)
        removeStaleTemporaries(path);
    if (std::optional<std::string> wisdom = readWisdomFile(path)) {
        PlannerLock lock;
        if (!fftwf_import_wisdom_from_string(wisdom->c_str()))
            fftwf_forget_wisdom(); // not FFTW's wisdom after all: plan as if there were none
    }
    std::lock_guard g(s.m);
    s.path = path;
    s.active = true;
    s.improving = improveInBackground;
    if (improveInBackground)
        s.thread = std::thread([&s] { serve(s); });
}

bool waitForImprovedPlans(std::chrono::milliseconds limit) {
    Store& s = floatCache().store;
    std::unique_lock l(s.m);
    if (!s.improving)
        return false;
    return s.idle.wait_for(l, limit, [&] { return s.queue.empty() && !s.working; });
}

} // namespace sig

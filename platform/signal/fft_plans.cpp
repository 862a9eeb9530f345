// Plans are made with FFTW_ESTIMATE (instant, and the arrays are left untouched) and kept per
// (kind, size, in-place, aligned). A plan made for SIMD-aligned arrays may only run on aligned
// arrays, so buffers that are not aligned get their own FFTW_UNALIGNED plan. The FFTW planner
// is not thread-safe, so planning happens under one lock per precision; running a plan with
// the new-array execute functions is thread-safe and happens outside it.
#include "platform/signal/fft_plans.h"

#include <climits>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <tuple>

namespace sig::detail {
namespace {

// Sizes from which a transform is split over all hardware threads.
constexpr std::size_t kThreadedSize = std::size_t(1) << 18;

struct FloatApi {
    using Plan = fftwf_plan;
    static int alignmentOf(void* p) { return fftwf_alignment_of(static_cast<float*>(p)); }
    static void initThreads() { fftwf_init_threads(); }
    static void planWithThreads(int k) { fftwf_plan_with_nthreads(k); }
    static void destroy(Plan p) { fftwf_destroy_plan(p); }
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
    static int alignmentOf(void* p) { return fftw_alignment_of(static_cast<double*>(p)); }
    static void initThreads() { fftw_init_threads(); }
    static void planWithThreads(int k) { fftw_plan_with_nthreads(k); }
    static void destroy(Plan p) { fftw_destroy_plan(p); }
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

template <typename Api> class PlanCache {
public:
    using Plan = typename Api::Plan;

    PlanCache() { Api::initThreads(); }
    ~PlanCache() {
        for (auto& entry : plans_)
            Api::destroy(entry.second);
    }
    PlanCache(const PlanCache&) = delete;
    PlanCache& operator=(const PlanCache&) = delete;

    Plan get(FftKind kind, std::size_t n, void* a, void* b, void* c, void* d) {
        if (n > std::size_t(INT_MAX))
            throw std::length_error("FFT size too large");
        bool aligned = true;
        for (void* p : {a, b, c, d})
            if (p && Api::alignmentOf(p) != 0)
                aligned = false;
        const Key key{kind, n, a == b, aligned};
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = plans_.find(key);
        if (it != plans_.end())
            return it->second;
        const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
        Api::planWithThreads(n >= kThreadedSize ? int(threads) : 1);
        const unsigned flags = FFTW_ESTIMATE | (aligned ? 0u : unsigned(FFTW_UNALIGNED));
        Plan plan = Api::make(kind, int(n), a, b, c, d, flags);
        if (!plan)
            throw std::runtime_error("FFTW could not plan the transform");
        plans_.emplace(key, plan);
        return plan;
    }

private:
    struct Key {
        FftKind kind;
        std::size_t n;
        bool inPlace;
        bool aligned;
        bool operator<(const Key& o) const {
            return std::tie(kind, n, inPlace, aligned) < std::tie(o.kind, o.n, o.inPlace, o.aligned);
        }
    };
    std::mutex mutex_;
    std::map<Key, Plan> plans_;
};

} // namespace

fftwf_plan planFloat(FftKind kind, std::size_t n, void* a, void* b, void* c, void* d) {
    static PlanCache<FloatApi> cache;
    return cache.get(kind, n, a, b, c, d);
}

fftw_plan planDouble(FftKind kind, std::size_t n, void* a, void* b) {
    static PlanCache<DoubleApi> cache;
    return cache.get(kind, n, a, b, nullptr, nullptr);
}

} // namespace sig::detail

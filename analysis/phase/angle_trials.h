// The bookkeeping shared by the searches of a whole-degree phase angle: the angles of one pass,
// and the scores of the angles tried so far, fetched from a batch scorer several at a time.
#pragma once

#include <cmath>
#include <cstddef>
#include <functional>
#include <map>
#include <vector>

// The angles from `from` upward in steps of `step` while not above `to` (empty when from > to).
inline std::vector<int> AngleSteps(int from, int to, int step) {
    std::vector<int> v;
    for (int a = from; a <= to; a += step)
        v.push_back(a);
    return v;
}

// The same angle in (-180, 180] degrees: a search may end a few degrees beyond either end of
// its coarse grid, and a stored constant may be any number of turns.
inline int WrappedDegrees(long long degrees) {
    long long a = degrees % 360;
    if (a > 180)
        a -= 360;
    else if (a <= -180)
        a += 360;
    return static_cast<int>(a);
}

// Degrees given as a real number, rounded to the whole degree and wrapped likewise; 0 for a value
// that is not finite.
inline int WrappedWholeDegrees(double degrees) {
    return std::isfinite(degrees) ? WrappedDegrees(std::llround(std::fmod(degrees, 360.0))) : 0;
}

// Scores by angle. A miss scores the angle together with those of `ahead` not yet known (the
// angles the pass will probably need next), in one call of the batch scorer.
template <class Score> class AngleScoreCache {
public:
    using BatchScorer = std::function<void(const std::vector<int>&, std::vector<Score>&)>;

    explicit AngleScoreCache(const BatchScorer& scorer) : scorer_(scorer) {}

    Score at(int angle, const std::vector<int>& ahead) {
        if (auto it = known_.find(angle); it != known_.end())
            return it->second;
        std::vector<int> batch{angle};
        for (int a : ahead)
            if (a != angle && !known_.count(a))
                batch.push_back(a);
        std::vector<Score> scores;
        scorer_(batch, scores);
        for (std::size_t i = 0; i < batch.size(); ++i)
            known_[batch[i]] = scores[i];
        return known_[angle];
    }

private:
    BatchScorer scorer_; // a copy: a scorer passed as a lambda would otherwise be a temporary
    std::map<int, Score> known_;
};

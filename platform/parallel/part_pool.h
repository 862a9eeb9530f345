// A few long-lived worker threads for passes that are split into a handful of parts many times
// over (the noise estimates of the peak search): starting threads for every pass costs more
// than a mid-sized pass itself.
#pragma once

#include <functional>

namespace passes {

// Calls part(p) for every p in [0, parts), on the pool's workers and the calling thread, and
// returns once all are done. Only one caller uses the workers at a time; a caller that finds
// them busy runs all its parts itself: the parts are the same whichever thread runs them.
void runParts(int parts, const std::function<void(int)>& part);

} // namespace passes

/*
 * Turns rows of the C distribution table into a carbon-by-DBE grid of summed abundance and a
 * colour scale for it. FirstClassRows or ClassRows pick one contiguous run of a class to pass to
 * BuildInkBlotMap. BuildInkBlotMap sizes the grid in one pass over the rows and fills it in a
 * second. DefineColormap takes the map's largest value to place its thresholds.
 */
#include "analysis/petro/ink_blot.h"

#include <algorithm>
#include <cmath>

std::span<const InkBlotRow> FirstClassRows(std::span<const InkBlotRow> rows) {
    if (rows.empty())
        return rows;
    std::size_t end = 1;
    // Only the leading run counts: for groups A, A, B, A the result is the first two rows.
    while (end < rows.size() && rows[end].group == rows[0].group)
        ++end;
    return rows.first(end);
}

std::optional<std::span<const InkBlotRow>> ClassRows(std::span<const InkBlotRow> rows,
                                                     const std::string& classText) {
    auto first =
        std::find_if(rows.begin(), rows.end(), [&](const InkBlotRow& r) { return r.group == classText; });
    if (first == rows.end())
        return std::nullopt;
    // The end is searched from the first match, so rows of the same class that come after another
    // class are left out.
    auto last = std::find_if(first, rows.end(), [&](const InkBlotRow& r) { return r.group != classText; });
    return rows.subspan(static_cast<std::size_t>(first - rows.begin()),
                        static_cast<std::size_t>(last - first));
}

InkBlotMap BuildInkBlotMap(std::span<const InkBlotRow> rows, int dbeLimit) {
    InkBlotMap map;
    for (const InkBlotRow& r : rows) {
        map.maxCarbon = std::max(map.maxCarbon, r.carbon);
        const double d = std::floor(r.dbe);
        // DBE is floored before the limit test, and a negative DBE is clamped to 0, so maxDbe
        // never drops below 0. With limit 6, a DBE of 7.5 floors to 7 and does not widen the grid.
        if (d <= dbeLimit)
            map.maxDbe = std::max(map.maxDbe, static_cast<int>(std::max(d, 0.0)));
        map.largest = std::max(map.largest, r.abundance);
    }
    map.grid.assign(static_cast<std::size_t>(map.maxCarbon + 1) * static_cast<std::size_t>(map.maxDbe + 1),
                    0.0);
    for (const InkBlotRow& r : rows) {
        if (r.carbon <= 0)
            continue;
        const double d = std::floor(r.dbe);
        // The test is written as a negation so that a NaN DBE also counts as outside.
        if (!(d >= 0 && d <= map.maxDbe)) {
            ++map.outside;
            continue;
        }
        double& cell = map.grid[static_cast<std::size_t>(d) * static_cast<std::size_t>(map.maxCarbon + 1) +
                                static_cast<std::size_t>(r.carbon)];
        cell += r.abundance;
        map.largest = std::max(map.largest, cell);
    }
    return map;
}

std::array<ColorMapEntry, 14> DefineColormap(double largest) {
    static constexpr std::array<int, 14> colors = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x000000, 0x000080,
                                                   0x0000FF, 0x00FFFF, 0x00FF00, 0x00FF00, 0x008000,
                                                   0x008000, 0xFFFF00, 0x808000, 0xFF0000};
    std::array<ColorMapEntry, 14> map{};
    for (std::size_t k = 0; k < map.size(); ++k)
        map[k] = {static_cast<double>(k) * largest / 14.0, colors[k]};
    return map;
}

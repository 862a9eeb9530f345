#include "analysis/petro/halvorn_filter.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>

namespace {

struct Count {
    bool present = false;
    bool readable = false;
    int value = 0;
};

// Whether the digits right before position `at` are a mass number ("34" of "S1 34S1 ", "13" of
// "HC13C1 ") rather than the count of the element before them ("4" of "N4V1O4"): a mass
// number stands at the start of the text, after a separator, or after the hydrocarbon mark.
bool IsotopeLabelBefore(const std::string& text, std::size_t at) {
    std::size_t begin = at;
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(text[begin - 1])))
        --begin;
    if (begin == at)
        return false;
    if (begin == 0 || !std::isalnum(static_cast<unsigned char>(text[begin - 1])))
        return true;
    return begin >= 2 && text.compare(begin - 2, 2, "HC") == 0;
}

// The first whole occurrence of `symbol` in `text` with the number after it.
Count FindElement(const std::string& text, const std::string& symbol) {
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        if (!std::isupper(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        if (end < size && std::islower(static_cast<unsigned char>(text[end])))
            ++end;
        const bool isotopeLabel = IsotopeLabelBefore(text, i);
        if (text.compare(i, end - i, symbol) != 0 || isotopeLabel) {
            i = end;
            continue;
        }
        Count c;
        c.present = true;
        std::size_t digits = end;
        if (digits < size && (text[digits] == '+' || text[digits] == '-'))
            ++digits;
        const std::size_t firstDigit = digits;
        while (digits < size && std::isdigit(static_cast<unsigned char>(text[digits])))
            ++digits;
        if (digits > firstDigit) {
            const long value = std::strtol(text.c_str() + end, nullptr, 10);
            c.value = static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
            c.readable = true;
        }
        return c;
    }
    return {};
}

} // namespace

int ParseClass(const std::string& text, int* n, int* o, int* s, int* v, int* ni) {
    *n = *o = *s = *v = *ni = 0;
    const Count cn = FindElement(text, "N");
    if (cn.readable)
        *n = cn.value;
    struct {
        const char* symbol;
        int* out;
        int failure;
    } const rest[] = {{"O", o, -4}, {"S", s, -6}, {"V", v, -8}, {"Ni", ni, -10}};
    for (const auto& e : rest) {
        const Count c = FindElement(text, e.symbol);
        if (c.present && !c.readable)
            return e.failure;
        *e.out = c.value;
    }
    return 0;
}

HalvornFilterLimits HalvornLimitsFor(const HalvornControls& k, const std::string* referenceClass) {
    int n = 0, o = 0, s = 0, v = 0, ni = 0;
    if (referenceClass)
        ParseClass(*referenceClass, &n, &o, &s, &v, &ni);
    auto limit = [](int min, int max, int count) {
        return max > 0 ? std::min(std::max(min, count), max) : 0;
    };
    return {limit(k.nMin, k.nMax, n), limit(k.oMin, k.oMax, o), limit(k.sMin, k.sMax, s)};
}

namespace {

// One element against its minimum, maximum and current limit, with the class's slack.
// Returns true when the count is acceptable.
bool WithinLimits(int count, int min, int max, int limit, int& slack) {
    if (count < min)
        return false;
    if (max <= 0)
        return true; // no maximum: the element is not limited
    if (count > max)
        return false;
    if (count <= limit)
        return true;
    if (count > limit + slack)
        return false;
    --slack;
    return true;
}

} // namespace

int UseHalvornFilter(const std::string* classText, const HalvornControls& k, HalvornFilterLimits& limits) {
    if (!classText)
        return -8;
    if (*classText == "HC")
        return 1;
    const int nl = k.nMax > 0 ? limits.n : 0;
    const int ol = k.oMax > 0 ? limits.o : 0;
    const int sl = k.sMax > 0 ? limits.s : 0;
    int n = 0, o = 0, s = 0, v = 0, ni = 0;
    ParseClass(*classText, &n, &o, &s, &v, &ni);
    int slack = 1;

    if (!k.vanadium && v != 0)
        return -16;
    if (!k.nickel && ni != 0)
        return -17;
    const int va = k.vanadium ? 1 : 0, nia = k.nickel ? 1 : 0;

    // A metal porphyrin carries four N atoms of its own (and the vanadyl type four O atoms)
    // beyond the element limits.
    if (k.vanadium && v > 0) {
        if (v > 1)
            return -10;
        if (n < 4 || n > nl + 4 + slack)
            return -11;
        if (n > nl + 4)
            --slack;
        if (o < 4 || o > ol + 4 + slack)
            return -12;
        if (o > ol + 4)
            --slack;
    }
    if (k.nickel && ni > 0) {
        if (ni > 1)
            return -14;
        if (n < 4 || n > nl + 4)
            return -15;
    }

    if (v == 0 && ni == 0 && !WithinLimits(n, k.nMin, k.nMax, nl, slack))
        return -2;
    if (v == 0 && !WithinLimits(o, k.oMin, k.oMax, ol, slack))
        return -3;
    if (!WithinLimits(s, k.sMin, k.sMax, sl, slack))
        return -4;
    if (v > va)
        return -5;
    if (ni > nia)
        return -6;

    // A passing class that holds fewer atoms of an element than its limit lets that limit grow
    // by one, up to the element's maximum.
    if (n < nl && nl < k.nMax)
        limits.n = nl + 1;
    if (o < ol && ol < k.oMax)
        limits.o = ol + 1;
    if (s < sl && sl < k.sMax)
        limits.s = sl + 1;
    return 1;
}

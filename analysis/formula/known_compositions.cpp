/*
 * Keeps the isotope-composition probabilities already computed on each thread, keyed by an
 * abundance-table number and the counts N, n1 ... nk. Tables are numbered by their place in a
 * small array of 16. Probabilities live in an open-addressing hash table whose slots count as
 * filled only while they carry the current generation. Forgetting only advances that generation. A
 * seventeenth table restarts the numbering at 0 and forgets every probability.
 */
#include "analysis/formula/known_compositions.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kTables = 16;
constexpr std::size_t kRemembered = 1 << 14; // forgotten all at once beyond this
constexpr std::size_t kFirstSlots = 1 << 10; // grows to twice the remembered values

// Open addressing with linear probing; a slot holds a value of the current generation only, so
// forgetting everything is one step.
struct Slot {
    // Fresh slots hold 0 and the current generation starts at 1, so a slot never filled always
    // reads as empty.
    std::uint32_t generation = 0;
    int table = 0;
    int counts[5] = {};
    double value = 0;
};

struct Known {
    double abundances[kTables][4] = {};
    int isotopes[kTables] = {};
    int tables = 0;
    std::vector<Slot> slots;
    std::size_t used = 0;
    std::uint32_t generation = 1;

    void Forget() {
        used = 0;
        if (++generation == 0) { // wrapped: no slot may still carry it
            for (Slot& s : slots) {
                s.generation = 0;
            }
            generation = 1;
        }
    }
};

// thread_local gives each thread its own cache, so calls need no locking and values are not shared
// between threads.
Known& Remembered() {
    thread_local Known known;
    return known;
}

// The final shift folds high bits into the low ones, which are the only bits the callers keep
// through the mask.
std::size_t Hash(int table, const int* counts, int isotopes) {
    std::uint64_t h = static_cast<std::uint64_t>(table) * 0x9e3779b97f4a7c15ull;
    for (int j = 0; j <= isotopes; ++j) {
        h = (h ^ static_cast<std::uint32_t>(counts[j])) * 0xff51afd7ed558ccdull;
    }
    return static_cast<std::size_t>(h ^ (h >> 29));
}

bool Same(const Slot& s, int table, const int* counts, int isotopes) {
    if (s.table != table) {
        return false;
    }
    for (int j = 0; j <= isotopes; ++j) {
        if (s.counts[j] != counts[j]) {
            return false;
        }
    }
    return true;
}

void Grow(Known& k) {
    // Sizes start at 1024 and double, so they stay powers of two, which the masking needs.
    std::vector<Slot> old(k.slots.empty() ? kFirstSlots : k.slots.size() * 2);
    old.swap(k.slots);
    const std::size_t mask = k.slots.size() - 1;
    for (const Slot& s : old) {
        // Slots of older generations are dropped rather than copied, so growing also clears what
        // Forget left behind.
        if (s.generation != k.generation) {
            continue;
        }
        std::size_t at = Hash(s.table, s.counts, k.isotopes[s.table]) & mask;
        while (k.slots[at].generation == k.generation) {
            at = (at + 1) & mask;
        }
        k.slots[at] = s;
    }
}

} // namespace

int KnownAbundanceTable(int isotopes, const double* abundances) {
    Known& k = Remembered();
    double row[4] = {};
    std::memcpy(row, abundances, sizeof(double) * static_cast<std::size_t>(isotopes));
    for (int t = 0; t < k.tables; ++t) {
        if (k.isotopes[t] == isotopes && std::memcmp(k.abundances[t], row, sizeof row) == 0) {
            return t;
        }
    }
    // Reused numbers could otherwise match probabilities stored for a different table, so those
    // are forgotten too.
    if (k.tables == kTables) {
        k.tables = 0;
        k.Forget();
    }
    std::memcpy(k.abundances[k.tables], row, sizeof row);
    k.isotopes[k.tables] = isotopes;
    return k.tables++;
}

bool KnownProbability(int table, int isotopes, const int* counts, double& value) {
    Known& k = Remembered();
    if (k.slots.empty()) {
        return false;
    }
    const std::size_t mask = k.slots.size() - 1;
    // Load stays at or below one half, so an empty slot always ends the probe.
    for (std::size_t at = Hash(table, counts, isotopes) & mask; k.slots[at].generation == k.generation;
         at = (at + 1) & mask) {
        if (Same(k.slots[at], table, counts, isotopes)) {
            value = k.slots[at].value;
            return true;
        }
    }
    return false;
}

void RememberProbability(int table, int isotopes, const int* counts, double value) {
    Known& k = Remembered();
    if (k.used >= kRemembered) {
        k.Forget();
    }
    // Grows before inserting; for example, the 513th value doubles 1024 slots to 2048. The check
    // runs even when the key turns out to be present.
    if (2 * (k.used + 1) > k.slots.size()) {
        Grow(k);
    }
    const std::size_t mask = k.slots.size() - 1;
    std::size_t at = Hash(table, counts, isotopes) & mask;
    for (; k.slots[at].generation == k.generation; at = (at + 1) & mask) {
        if (Same(k.slots[at], table, counts, isotopes)) {
            k.slots[at].value = value;
            return;
        }
    }
    Slot& s = k.slots[at];
    s.generation = k.generation;
    s.table = table;
    std::memcpy(s.counts, counts, sizeof(int) * static_cast<std::size_t>(isotopes + 1));
    s.value = value;
    ++k.used;
}

void ForgetKnownCompositions() {
    Remembered().Forget();
}

// The texts a phasing leaves on the phased slot's plot window: the zero-order constant ("C Term"
// or "C Shift"), the scores of the absorption shown ("PhaseScore", "Drop") and the chirp's sweep
// rate and delay ("A", "B").
#pragma once

#include <optional>

struct PhaseResultTexts {
    // None after a phase that turns each point by its own angle: no one constant describes it,
    // and the constant's text is hidden (the run's constant no longer describes the spectrum).
    std::optional<int> c_degrees = 0;
    bool c_shift = false; // "C Shift" rather than "C Term"
    double score = 0, drop = 0;
    double sweep_rate = 0, delay = 0;
};

// Writes the texts on the slot's plot window and shows them.
void ShowPhaseResultTexts(int slot, const PhaseResultTexts& t);
// Hides them: the window no longer shows an absorption they describe.
void HidePhaseResultTexts(int slot);

// The transient splitter ("Wox Special"): cuts the current transient into segments of equal
// length taken at a fixed step, each shown (and optionally processed and saved) as a
// transient of its own.
#pragma once

// Batch ▸ Wox Special: opens the WOX panel for the current transient.
void ShowWoxSpecial();

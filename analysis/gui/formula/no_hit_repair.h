// The no-hit repair of the PETRO panel: by hand, series after series in the single-peak
// calculator, or by the batch calculator's no-hit pass; and the PETRO panel's layout.
#pragma once

// Opens the single-peak calculator for the peak of the Kendrick table's active cell. 0.
int FixNoHit();
// "Fix No Hits Manual": every no-hit series of at least "Min Number" rows in turn, until none
// is left or the single-peak calculator is closed. Holds the busy state meanwhile.
int FixNoHitManual();
// "Fix No Hits Auto": the batch calculator with its no-hit pass.
int FixNoHitAuto();
// Width kPetroPanelWidth, height at least kPetroPanelLeastHeight; the buttons follow the bottom, the
// tables the height.
void PetroLayout(int panel);

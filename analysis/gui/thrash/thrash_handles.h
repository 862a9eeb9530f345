// Handles of the "thrashpanels.uir" panels that start-up loads once (-1 when not loaded), and
// of the silent-run panel that each silent run loads.
#pragma once

extern int ChooseSeqPanelHandle, SpecPropsPanelHandle, ThrashMassPanelHandle, NewmatchPanelHandle,
    NewokPanelHandle, ThrashPeakPanelHandle, ThrashPanelHandle, ChargePanelHandle;
extern int SilentPanelHandle;

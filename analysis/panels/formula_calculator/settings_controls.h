// The settings controls both formula calculator panels carry: element ranges, valences,
// exact masses, user elements, tolerance, ion mode, limits, options and scoring constants.
#pragma once

#include "platform/ui/resources.h"

// Appends the shared controls to `panel`; `batch` adds the natural abundances and the
// top-down switch of the batch calculator. Ion-mode switches call `ionModeCallback`.
void AddFormulaSettingsControls(ui::PanelDef& panel, bool batch, ui::CtrlCallback ionModeCallback);

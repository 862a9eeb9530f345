// The noise the isotope rules read around a member: the noise estimate of the spectrum over a
// window of 100 m/z centred on the member.
#pragma once

#include "analysis/data/spectrum_record.h"
#include "analysis/formula/formula_workspace.h"

// The record must outlive the returned function.
NoiseAt SpectrumNoise(const SpectrumRecord& record);

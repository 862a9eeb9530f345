// The block readers of the experiment-script parser, called in this order on the open script.
// Each returns a count, -1 when its opening line is missing (the caller names the block), or
// kScriptStopped when the script ended inside the block or a value did not fit (the message has
// been shown).
#pragma once

#include "analysis/data/experiment_script.h"
#include "analysis/data/script_line_reader.h"

constexpr int kScriptStopped = -2;

int Read_Sequence(ScriptLineReader& file, ExperimentRecord& root);
int Read_Loops(ScriptLineReader& file, ExperimentRecord& root);
int Read_Tables(ScriptLineReader& file, ExperimentRecord& root);
int Read_Events(ScriptLineReader& file, ExperimentRecord& root);

// Reads one line of an event block into `state`: -1 at "endevent:", 0 for any other line,
// kScriptStopped at the end of the script or on a value that does not fit.
int Evaluate_Event_Line(ScriptLineReader& file, EventRecord& state);

// The voltage and trigger label sections (and the trap-DAC line) of a version-4 data file.
// 0, or -1 after the "Bad INI" message; the labels read so far are kept.
int Read_Ini_Data(ScriptLineReader& file, ExperimentRecord& root);

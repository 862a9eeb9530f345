// File > Export to Tracepad: after a confirmation, starts the plot assistant named by the
// preferences (TOOL of "preference.ini"), without arguments and without waiting for it.
#pragma once

void ExportToTracepad();

// The trace service "VIDO Rivevuve": other programs of the same user (the plot assistant
// tracepad) ask it for the trace the plot window shows, over a local socket. Requests are
// answered on the interface thread between events.
#pragma once

#include <string>

extern const char* const kTraceServiceName; // "VIDO Rivevuve"

// Starts serving under `serviceName`; false when the name is taken by a running program or
// the socket cannot be made (the program then runs without the service).
bool StartTraceServer(const std::string& serviceName = kTraceServiceName);
void StopTraceServer();

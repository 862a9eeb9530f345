// Shows a writer's failure message; nothing for a success.
#pragma once

#include "analysis/data/write_result.h"

// Returns the result's status.
int ShowWriteResult(const WriteResult& result);

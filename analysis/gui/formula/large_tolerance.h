// The question before a formula search whose tolerance reaches 1 Da.
#pragma once

// Asks whether to quit; on No, notes that the search will be slow. True to go on.
// `singlePanel` selects the single-peak calculator's wording.
bool AskLargeTolerance(bool singlePanel);

// The question before a search whose tolerance reaches 1 Da.
#pragma once

// -1 when the user quits; 0 to go on (after the note that the search will be slow).
// `singlePanel` selects the single-peak calculator's wording.
int AskLargeTolerance(bool singlePanel);

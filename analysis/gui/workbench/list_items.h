// Reading numbers back from list items: the peak-search lists keep a number in each item's
// value and its text, and the commands that work on the lists read either.
#pragma once

// The item's value as a number; 0 when there is no such item or its value is text.
double ListItemValue(int panel, int control, int index);
// The item's label read as a number; 0 when there is no such item.
double ListItemNumber(int panel, int control, int index);
// Number of items; 0 for a stale handle.
int ListItemCount(int panel, int control);

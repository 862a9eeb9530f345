// The replies of the trace service, which hands the displayed trace to the plot assistant:
// plain ASCII text of values, each followed by exactly one blank (integers as "%i", reals
// narrowed to single precision and written with six digits after the point), ended by one NUL
// byte that counts in the reply's size. There are no other separators, no line ends and no
// count in the value replies.
#pragma once

#include <cstddef>
#include <string>

// Each appends to `reply`, which grows as needed (a reply of 2^16 points does not fit a fixed
// buffer of that many bytes). Call FinishReply once the values are in.
// n integers, the last first.
void DDE_Send_Int(std::string& reply, const int* values, std::size_t n);
// n values as reals, index 0 first when `forward`, else the last first.
void DDE_Send_Data_Single(std::string& reply, const float* values, std::size_t n, bool forward);
void DDE_Send_Data_Double(std::string& reply, const double* values, std::size_t n, bool forward);
// n values as percent of the largest of them and 0, the last first. When no value is above 0
// there is no scale, and every value is sent as 0.
void DDE_Send_Relative(std::string& reply, const float* values, std::size_t n);

// Terminates the reply with its NUL byte.
void FinishReply(std::string& reply);

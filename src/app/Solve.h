#pragma once
// trijump --solve: the start position solved, as text for standard output.
// Needs no World and opens no window.

#include <string>

namespace tj {

// Three lines: the start position; its counts of won and lost complete
// games; one winning line as from->to hole ids.
std::string solveReport();

}  // namespace tj

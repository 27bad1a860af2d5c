#pragma once
// Number conversions with the run-time library's atoi / atof / "%f" meaning, always in the C
// locale: data files and VORN.ini write "0.5" whatever language the user's system speaks.

#include <string>

// Leading blanks, an optional sign and decimal digits; anything after them is ignored; no
// digits give 0. Values beyond the int range stop at its ends.
int CAtoi(const char* text);
// Leading blanks and the longest number the C library reads there (decimal or hexadecimal,
// exponent, inf, nan); no number gives 0.
double CAtof(const char* text);
// The value as "%f" prints it: fixed point with six decimals.
std::string CFormatFixed(double value);

#pragma once
// Number and text conversions with the run-time library's atoi / atof / "%f" / strnicmp
// meaning, always in the C locale: data files and VORN.ini write "0.5" and "True" whatever
// language the user's system speaks.

#include <cstddef>
#include <string>

// Leading blanks, an optional sign and decimal digits; anything after them is ignored; no
// digits give 0. Values beyond the int range stop at its ends.
int CAtoi(const char* text);
// Leading blanks and the longest number the C library reads there (decimal or hexadecimal,
// exponent, inf, nan); no number gives 0.
double CAtof(const char* text);
// The value as "%f" prints it: fixed point with six decimals.
std::string CFormatFixed(double value);
// Compares at most `count` characters, ASCII letters in any case; true when they are equal
// (both texts ending at the same place within the count counts as equal).
bool CEqualNoCase(const char* a, const char* b, size_t count = static_cast<size_t>(-1));

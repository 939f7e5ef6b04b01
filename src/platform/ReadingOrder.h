#pragma once

#include <string_view>

// The order a person reads names and codes in: letters without case, and runs
// of digits by their value, so 5160 comes before 25160 and ABP-99 before
// ABP-100. Names equal that way keep a fixed order by their bytes. Works on
// UTF-8 text; letters outside ASCII compare by their bytes.
int CompareForReading(std::string_view Left, std::string_view Right);

#pragma once
// Numbers as text and back, always with "." and no grouping, whatever the process locale.

#include <optional>
#include <string>
#include <string_view>

namespace engine::io {

// At most 15 significant digits, plain for exponents -5 < e < 15 and "1.5E-07" style otherwise;
// the form hash keys are built from. NaN and infinities print as "NaN", "Infinity", "-Infinity".
std::string formatGeneral15(double value);
// The shortest text that reads back to the same float, always with a "." or an exponent.
std::string formatFloatShortest(float value);
// The shortest text that reads back to the same double, always with a "." or an exponent.
std::string formatDoubleShortest(double value);
// The whole text as a decimal or scientific number ("inf", "nan" included); nullopt on anything else.
std::optional<double> parseDouble(std::string_view text);
// The whole text as a base-10 integer; nullopt on anything else or when out of range.
std::optional<long long> parseInt(std::string_view text);

} // namespace engine::io

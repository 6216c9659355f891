#pragma once
// Small text helpers that ignore the locale: ASCII case folding.

#include <string>
#include <string_view>

namespace engine::text {

// The text with ASCII letters in lower case.
std::string toLower(std::string_view s);
// Whether the texts are equal when ASCII letter case is ignored (ordinal otherwise).
bool equalsIgnoreCase(std::string_view a, std::string_view b);

} // namespace engine::text

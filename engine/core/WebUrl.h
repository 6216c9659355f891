#pragma once
// The one check of a web address that the engine hands to the outside (an HTTP request, a link opened
// in the browser): text from data or a server must not reach another scheme or carry hidden bytes.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The longest address accepted.
inline constexpr std::size_t maxWebUrlLength = 2048;

// Empty when `url` is an http or https address with a host, no control character or space and at most
// maxWebUrlLength bytes; otherwise what is wrong with it (without the address itself).
std::string webUrlProblem(std::string_view url);

} // namespace engine

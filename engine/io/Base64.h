#pragma once
// Base64 (the standard alphabet with padding, no line breaks), through libcrypto.

#include <optional>
#include <string>
#include <string_view>

namespace engine::io {

std::string base64Encode(std::string_view bytes);
// The bytes, or nullopt when the text is not padded Base64.
std::optional<std::string> base64Decode(std::string_view text);

} // namespace engine::io

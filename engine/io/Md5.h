#pragma once
// MD5 digests, for save-file checksums and hash keys.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::io {

// The MD5 digest of the bytes (via libcrypto); all zeros in the unlikely case libcrypto fails.
std::array<std::uint8_t, 16> md5(std::string_view bytes);
// The MD5 digest as 32 hex digits, lower case unless upperCase is set.
std::string md5Hex(std::string_view bytes, bool upperCase = false);

} // namespace engine::io

/*
 * Hashes a byte string through OpenSSL's EVP interface and spells the digest out as hex text, the
 * second function building on the first.
 */
#include "engine/io/Md5.h"

#include <memory>

#include <openssl/evp.h>

namespace engine::io {

std::array<std::uint8_t, 16> md5(std::string_view bytes) {
    std::array<std::uint8_t, 16> digest{};
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned int length = 0;
    // The chain stops at its first failing step, a null context included, so no EVP call runs on a
    // context that was not set up.
    const bool ok = context && EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) == 1 &&
                    EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) == 1 &&
                    EVP_DigestFinal_ex(context.get(), digest.data(), &length) == 1 && length == digest.size();
    if (!ok) digest.fill(0);
    return digest;
}

std::string md5Hex(std::string_view bytes, bool upperCase) {
    const char* const digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string hex;
    hex.reserve(32);
    for (const std::uint8_t byte : md5(bytes)) {
        // High half first: byte 0x3A gives "3", then "a" or "A".
        hex += digits[byte >> 4];
        hex += digits[byte & 0x0F];
    }
    return hex;
}

} // namespace engine::io

/*
 * Turns floating-point numbers into text with std::to_chars and reads numbers back with
 * std::from_chars, neither of which consults the locale. The formatters first divert NaN and
 * infinities to fixed words; then one rearranges a 15-digit scientific rendering while the others
 * keep the library's shortest form. The parsers accept a text only when the conversion succeeds
 * and ends exactly at its last character.
 */
#include "engine/io/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace engine::io {
namespace {

constexpr int generalDigits = 15;
constexpr int smallestPlainExponent = -4;

std::optional<std::string> nonFinite(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    return std::nullopt;
}

// to_chars picks fixed or scientific by length; an integral result still has to read as a real number.
template <typename Real>
std::string shortest(Real value) {
    if (auto special = nonFinite(value)) return *special;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // "3" becomes "3.0", while "0.5" and "1e+20" already read as real numbers and stay as they
    // are.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

} // namespace

std::string formatGeneral15(double value) {
    if (auto special = nonFinite(value)) return *special;

    // Scientific with 14 decimals rounds correctly to 15 digits and yields the exponent of the rounded value.
    char buffer[64];
    // Taking the exponent after rounding matters at the edges: 999999999999999.9 rounds up to
    // 1.00000000000000e+15, so it prints as "1E+15".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                                      generalDigits - 1);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));

    std::string out;
    if (text.front() == '-') {
        out += '-';
        text.remove_prefix(1);
    }
    const std::size_t ePos = text.find('e');
    std::string digits(1, text[0]);
    digits.append(text.substr(2, ePos - 2));
    // Drops trailing zeros but keeps the first digit: for zero the search finds nothing, npos + 1
    // wraps to 0, and max leaves "0".
    digits.erase(std::max<std::size_t>(1, digits.find_last_not_of('0') + 1));

    const bool negativeExponent = text[ePos + 1] == '-';
    int exponent = 0;
    // Starts past the sign because from_chars refuses a leading "+"; the sign is put back below.
    std::from_chars(text.data() + ePos + 2, text.data() + text.size(), exponent);
    if (negativeExponent) exponent = -exponent;

    if (exponent >= smallestPlainExponent && exponent < generalDigits) {
        if (exponent < 0) {
            out += "0.";
            // 0.00123 has digits "123" and exponent -3, so two zeros follow the point.
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            // With exponent 3, digits "12" are padded to "1200"; with exponent 1, digits "125"
            // split into "12.5".
            const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= integerDigits) {
                out += digits;
                out.append(integerDigits - digits.size(), '0');
            } else {
                out.append(digits, 0, integerDigits);
                out += '.';
                out.append(digits, integerDigits);
            }
        }
        return out;
    }

    out += digits[0];
    if (digits.size() > 1) {
        out += '.';
        out.append(digits, 1);
    }
    out += negativeExponent ? "E-" : "E+";
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) out += '0';
    char exponentText[8];
    out.append(exponentText, std::to_chars(exponentText, exponentText + sizeof exponentText, magnitude).ptr);
    return out;
}

std::string formatFloatShortest(float value) { return shortest(value); }

std::string formatDoubleShortest(double value) { return shortest(value); }

std::optional<double> parseDouble(std::string_view text) {
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character it cannot use, so the end check is what
    // refuses "12x". An empty text already fails with an error code.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<long long> parseInt(std::string_view text) {
    long long value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace engine::io

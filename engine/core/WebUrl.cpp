/*
 * Checks an address in order of emptiness, length, forbidden bytes, scheme and host, and reports
 * the first problem found.
 */
#include "engine/core/WebUrl.h"

namespace engine {
namespace {

// Only text is lowered, and only for ASCII letters, so prefix must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

} // namespace

std::string webUrlProblem(std::string_view url) {
    if (url.empty()) return "empty address";
    if (url.size() > maxWebUrlLength)
        return "address longer than " + std::to_string(maxWebUrlLength) + " bytes";
    for (char c : url) {
        // Where char is signed, bytes from 0x80 up would be negative and wrongly count as control
        // characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) return "control character or space in the address";
    }
    std::size_t rest = 0;
    if (startsWithNoCase(url, "https://"))
        rest = 8;
    else if (startsWithNoCase(url, "http://"))
        rest = 7;
    else
        return "not an http or https address";
    if (rest == url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return "no host";
    return {};
}

} // namespace engine

#include "engine/io/JsonFile.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/OrderedJson.h"

#include <cmath>
#include <limits>

namespace engine::io {
namespace {

using nlohmann::json;

// The library's DOM builder, kept quiet: it records where the first error is instead of throwing,
// whatever kind the error is (syntax, or a number beyond double range).
template <class Json>
class QuietBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    explicit QuietBuilder(Json& root) : nlohmann::detail::json_sax_dom_parser<Json>(root, false) {}

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        failed = true;
        byte = position;
        message = e.what();
        // what() starts with the library's own tag and, for syntax errors, its own place; the line and
        // column are given once, by parseJson.
        if (const auto end = message.find("] ");
            message.starts_with("[json.exception") && end != std::string::npos)
            message.erase(0, end + 2);
        if (const auto end = message.find(": ");
            message.starts_with("parse error") && end != std::string::npos)
            message.erase(0, end + 2);
        return false;
    }

    bool failed = false;
    std::size_t byte = 0;
    std::string message;
};

// Line and column (from 1) of the byte the parser stopped at (counted from 1).
std::string lineAndColumn(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Parses into either kind of document (plain, or keeping field order).
template <class Json>
std::optional<Json> parseQuietly(std::string_view text, std::string& error) {
    Json root;
    QuietBuilder<Json> builder(root);
    const bool ok = Json::sax_parse(text.begin(), text.end(), &builder,
                                    nlohmann::detail::input_format_t::json, true, false);
    if (ok && !builder.failed) return root;
    error =
        lineAndColumn(text, builder.byte) + ": " + (builder.message.empty() ? "not JSON" : builder.message);
    return std::nullopt;
}

} // namespace

void refuseValue(std::string place, std::string message) {
    throw JsonError{std::move(place), std::move(message)};
}

std::string at(std::string_view place, std::string_view key) {
    return place.empty() ? std::string(key) : std::string(place) + "." + std::string(key);
}

std::string at(std::string_view place, std::size_t index) {
    return std::string(place) + "[" + std::to_string(index) + "]";
}

std::optional<float> asFloat(const json& value) {
    if (!value.is_number()) return std::nullopt;
    const double v = value.get<double>();
    if (!(std::abs(v) <= std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(v);
}

void warnRefused(std::string_view service, std::string_view file, const JsonError& error) {
    Log::warning("[" + std::string(service) + "] " + std::string(file) + ": " +
                 (error.place.empty() ? std::string("top level") : error.place) + ": " + error.message);
}

std::optional<json> parseJson(std::string_view text, std::string& error) {
    return parseQuietly<json>(text, error);
}

bool parseOrderedJson(std::string_view text, OrderedJson& out, std::string& error) {
    auto parsed = parseQuietly<OrderedJson>(text, error);
    if (parsed) out = std::move(*parsed);
    return parsed.has_value();
}

std::optional<json> readJsonFile(const std::string& path, std::string& error) {
    // readFile, not readText: the one warning of a file that is not read is the caller's.
    const ReadResult read = readFile(path);
    if (read.status != ReadStatus::Ok) {
        error = path + (read.status == ReadStatus::Missing ? ": the file is missing"
                                                           : ": the file cannot be read: " + read.problem);
        return std::nullopt;
    }
    std::string where;
    auto parsed = parseJson(read.content, where);
    if (!parsed) error = path + ": malformed JSON at " + where;
    return parsed;
}

std::optional<json> readJsonFile(std::string_view service, const std::string& path) {
    std::string error;
    auto parsed = readJsonFile(path, error);
    if (!parsed) Log::warning("[" + std::string(service) + "] " + error);
    return parsed;
}

} // namespace engine::io

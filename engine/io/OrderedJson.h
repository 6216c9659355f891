#pragma once
// JSON that keeps the order of an object's fields as written (a server's answer written back, a record
// built field by field), read without exceptions: a wrong type is reported, never thrown.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine::io {

using OrderedJson = nlohmann::ordered_json;

// Parses text; on failure false and `error` = "line L, column C: what is wrong".
bool parseOrderedJson(std::string_view text, OrderedJson& out, std::string& error);

// Reads the field `key` of an object into `out`. A missing field (or a non-object) leaves `out` as it
// is and gives true, with `present` (when given) false; a field of another type gives false and `error` =
// "key: expected ...". An integer field does not take a fraction or a number beyond int.
bool readField(const OrderedJson& object, std::string_view key, std::string& out, std::string& error,
               bool* present = nullptr);
bool readField(const OrderedJson& object, std::string_view key, bool& out, std::string& error,
               bool* present = nullptr);
bool readField(const OrderedJson& object, std::string_view key, int& out, std::string& error,
               bool* present = nullptr);
bool readField(const OrderedJson& object, std::string_view key, double& out, std::string& error,
               bool* present = nullptr);

} // namespace engine::io

/*
 * Wraps nlohmann::json behind an immutable shared value, so tests read the builder's JSON output
 * without including the JSON library. Each accessor copies the chosen sub-value into a new shared
 * Value. A missing member or an out-of-range index gives a default Json, which holds null, so
 * lookups can be chained without checks. json_object builds a value from members that are already
 * encoded as JSON text, and the regex helpers compile their pattern on every call.
 */
#include "test_support/json_view.h"

#include <nlohmann/json.hpp>
#include <ostream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace thv::testing {

struct Json::Value {
  nlohmann::json j;
};

// A default Value holds a default nlohmann::json, which is null; every missing member or element
// reads as this.
Json::Json() : v_(std::make_shared<const Value>()) {}
Json::Json(std::shared_ptr<const Value> v) : v_(std::move(v)) {}

Json Json::parse(std::string_view text) {
  try {
    return Json(std::make_shared<const Value>(Value{nlohmann::json::parse(text)}));
  } catch (const nlohmann::json::exception& e) {
    // The whole input is appended to the message, so a failing test shows which text did not
    // parse.
    throw std::invalid_argument(std::string(e.what()) + ": " + std::string(text));
  }
}

Json Json::operator[](const std::string& key) const {
  // has() checks that the value is an object first, so a key on an array or a string also reads as
  // null.
  if (!has(key)) return Json();
  return Json(std::make_shared<const Value>(Value{v_->j.at(key)}));
}

Json Json::operator[](int index) const {
  // For example, index 3 on an array of 3 elements, index -1, or any index on a non-array gives
  // null.
  if (!v_->j.is_array() || index < 0 || static_cast<size_t>(index) >= v_->j.size()) return Json();
  return Json(std::make_shared<const Value>(Value{v_->j.at(static_cast<size_t>(index))}));
}

bool Json::has(const std::string& key) const { return v_->j.is_object() && v_->j.contains(key); }
size_t Json::size() const { return v_->j.is_object() || v_->j.is_array() ? v_->j.size() : 0; }
bool Json::is_null() const { return v_->j.is_null(); }
std::string Json::str() const { return v_->j.get<std::string>(); }

long long Json::integer() const {
  if (!v_->j.is_number_integer()) throw std::invalid_argument("not a whole number: " + dump());
  return v_->j.get<long long>();
}

std::string Json::dump() const { return v_->j.dump(); }

std::ostream& operator<<(std::ostream& out, const Json& j) { return out << j.dump(); }

std::string json_quoted(const std::string& s) { return nlohmann::json(s).dump(); }

std::vector<Json> json_lines(const std::string& text) {
  std::vector<Json> v;
  std::istringstream in(text);
  // Each line must hold exactly one JSON value: an empty line in the middle makes parse throw. A
  // final newline adds no extra line.
  for (std::string line; std::getline(in, line);) v.push_back(Json::parse(line));
  return v;
}

JsonMember::JsonMember(std::string k, const std::string& text) : key(std::move(k)), encoded(nlohmann::json(text).dump()) {}
JsonMember::JsonMember(std::string k, const char* text) : JsonMember(std::move(k), std::string(text)) {}
JsonMember::JsonMember(std::string k, long long number) : key(std::move(k)), encoded(std::to_string(number)) {}
JsonMember::JsonMember(std::string k, std::nullptr_t) : key(std::move(k)), encoded("null") {}

Json json_object(std::initializer_list<JsonMember> members) {
  nlohmann::json o = nlohmann::json::object();
  // Each member's text is parsed back into a value; a repeated key overwrites the earlier one, so
  // the last one wins.
  for (const JsonMember& m : members) o[m.key] = nlohmann::json::parse(m.encoded);
  // The Json(Value) constructor is private, so the object reaches a Json through text and parse.
  return Json::parse(o.dump());
}

bool full_match(const std::string& text, const std::string& pattern) {
  return std::regex_match(text, std::regex(pattern));
}

std::string replace_all(const std::string& text, const std::string& pattern, const std::string& with) {
  return std::regex_replace(text, std::regex(pattern), with);
}

}  // namespace thv::testing

// JSON output of the builder as tests read it, and the regular expressions
// they match lines with. Compiled once in its own library: this header pulls
// neither the JSON library nor <regex> into the tests that include it.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace thv::testing {

// One parsed JSON value. A missing member or element reads as null.
class Json {
 public:
  // Throws std::invalid_argument when text is not one JSON value.
  static Json parse(std::string_view text);

  Json();
  Json operator[](const std::string& key) const;
  Json operator[](int index) const;
  bool has(const std::string& key) const;
  // Members of an object, elements of an array, 0 for anything else.
  size_t size() const;
  bool is_null() const;
  // A string's text, a whole number's value; both throw on another kind.
  std::string str() const;
  long long integer() const;
  // Compact text with sorted keys: equal values print equal.
  std::string dump() const;

  friend bool operator==(const Json& a, const Json& b) { return a.dump() == b.dump(); }

 private:
  struct Value;
  explicit Json(std::shared_ptr<const Value> v);
  std::shared_ptr<const Value> v_;
};

std::ostream& operator<<(std::ostream& out, const Json& j);

// s as a JSON string, with its quotes.
std::string json_quoted(const std::string& s);

// Each line of text as one value.
std::vector<Json> json_lines(const std::string& text);

// One member of an object written in a test: a string, a whole number or
// null.
struct JsonMember {
  JsonMember(std::string name, const std::string& text);
  JsonMember(std::string name, const char* text);
  JsonMember(std::string name, long long number);
  JsonMember(std::string name, int number) : JsonMember(std::move(name), static_cast<long long>(number)) {}
  JsonMember(std::string name, std::nullptr_t);
  std::string key;
  std::string encoded;
};
Json json_object(std::initializer_list<JsonMember> members);

// ECMAScript regular expressions over the whole text, and every match
// replaced ("$1" names a group).
bool full_match(const std::string& text, const std::string& pattern);
std::string replace_all(const std::string& text, const std::string& pattern, const std::string& with);

}  // namespace thv::testing

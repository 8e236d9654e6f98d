// A JSON text as a compact tree of values, parsed by nlohmann-json's own
// parser (its lexer, its exact conversion of numbers, its checks of UTF-8
// and its messages) for a reader that walks the tree once. The tree is
// plain arrays, built in one pass without a container per value, so that a
// model file of a hundred thousand nodes reads in a fraction of a second.
//
// What a JSON document itself cannot hold is a fault of the text here: a
// key given twice in one object, and a number beyond the range of a double.
// A fault is named by its path in the document, as the model file's
// refusals are: "members[3].section", `combinations[0].factors["1.2D"]`.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <string_view>
#include <vector>

namespace planeframe {

// Paths into a document: KeyPath("members[3]", "releases") is
// "members[3].releases"; a key that is not a plain name is quoted,
// `factors["1.2D+1.6L"]`; at the top the path is the key alone.
std::string KeyPath(const std::string& path, std::string_view key);
std::string IndexPath(const std::string& path, std::size_t index);

// A text as a JSON string literal: "H-300" with its quotes, escaped.
std::string JsonQuoted(std::string_view text);

class JsonDocument;

// One value of a document (or none: a key that an object lacks). Cheap to
// copy; valid while its document lives.
class JsonValue {
 public:
  enum class Kind : std::uint8_t { None, Null, Boolean, Number, String, Array, Object };

  JsonValue() = default;
  explicit operator bool() const { return kind() != Kind::None; }
  Kind kind() const;
  bool IsNull() const { return kind() == Kind::Null; }
  bool IsBoolean() const { return kind() == Kind::Boolean; }
  bool IsNumber() const { return kind() == Kind::Number; }
  bool IsString() const { return kind() == Kind::String; }
  bool IsArray() const { return kind() == Kind::Array; }
  bool IsObject() const { return kind() == Kind::Object; }

  double Number() const;          // a number, as the parser converted it
  bool Boolean() const;           // true or false
  std::string_view String() const;  // a string's text, UTF-8
  bool Is(std::string_view text) const { return IsString() && String() == text; }

  // An array's elements or an object's members, in the document's order,
  // and their count.
  std::size_t Size() const;
  bool Empty() const { return Size() == 0; }
  class Iterator;
  Iterator begin() const;
  Iterator end() const;
  // The key of an object's member.
  std::string_view Key() const;
  // An object's member of that key, or none.
  JsonValue Find(std::string_view key) const;

 private:
  friend class JsonDocument;
  JsonValue(const JsonDocument* document, std::uint32_t index) : document_(document), index_(index) {}
  const JsonDocument* document_ = nullptr;
  std::uint32_t index_ = 0;
};

class JsonValue::Iterator {
 public:
  JsonValue operator*() const { return value_; }
  Iterator& operator++();
  bool operator!=(const Iterator& other) const { return value_.index_ != other.value_.index_; }

 private:
  friend class JsonValue;
  explicit Iterator(JsonValue value) : value_(value) {}
  JsonValue value_;
};

// A fault of the text: not JSON, a key given twice, a number that
// overflows. path is empty for the text as a whole.
struct JsonFault {
  std::string path;
  std::string what;
};

class JsonDocument {
 public:
  // Parses the whole text (one value, blanks around it). Returns false with
  // the first fault: `not JSON: line 4, column 9: syntax error while
  // parsing object - unexpected string literal; expected '}'`, `duplicated
  // key`, `not a finite number`.
  bool Parse(std::string_view text, JsonFault& fault);

  // The document's value (none before a successful Parse).
  JsonValue Root() const { return values_.empty() ? JsonValue() : JsonValue(this, 0); }

 private:
  friend class JsonValue;
  friend class JsonTreeBuilder;
  static constexpr std::uint32_t NoValue = 0xFFFFFFFFu;

  // 24 bytes a value: a model file of 100,000 nodes holds about two million.
  struct Value {
    double number = 0.0;                  // a number; a boolean as 0 or 1
    std::uint32_t firstChild = NoValue;   // a container's first element; a string's text
    std::uint32_t nextSibling = NoValue;  // the next element of its container
    std::uint32_t key = NoValue;          // the key of an object's member
    JsonValue::Kind kind = JsonValue::Kind::Null;
  };

  // Keys and strings, each text once: a model file repeats few of them.
  std::uint32_t Intern(std::string_view text);
  std::string_view Text(std::uint32_t id) const { return texts_[id]; }

  std::vector<Value> values_;
  std::deque<std::string> texts_;  // by id; a deque, so that the views below stay valid
  std::unordered_map<std::string_view, std::uint32_t> textIds_;
};

}  // namespace planeframe

#include "model_file/json_document.h"

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <utility>

#include <nlohmann/json.hpp>

namespace planeframe {
namespace {

using Json = nlohmann::json;

bool IsPlainKey(std::string_view key) {
  if (key.empty() || (key[0] >= '0' && key[0] <= '9')) return false;
  return std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// "not JSON: line 3, column 5: syntax error while parsing ..." from the
// parser's own message.
std::string SyntaxFault(const char* message) {
  std::string_view text = message;
  const std::string_view mark = "parse error at ";
  const std::size_t at = text.find(mark);
  if (at != std::string_view::npos) text.remove_prefix(at + mark.size());
  return "not JSON: " + std::string(text);
}

}  // namespace

std::string JsonQuoted(std::string_view text) {
  return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string KeyPath(const std::string& path, std::string_view key) {
  if (!IsPlainKey(key)) return path + "[" + JsonQuoted(key) + "]";
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string IndexPath(const std::string& path, std::size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

// --- The values ---------------------------------------------------------

JsonValue::Kind JsonValue::kind() const {
  return document_ == nullptr ? Kind::None : document_->values_[index_].kind;
}

double JsonValue::Number() const { return document_->values_[index_].number; }

bool JsonValue::Boolean() const { return document_->values_[index_].number != 0.0; }

std::string_view JsonValue::String() const { return document_->Text(document_->values_[index_].firstChild); }

std::size_t JsonValue::Size() const {
  std::size_t size = 0;
  for (auto k = begin(); k != end(); ++k) ++size;
  return size;
}

std::string_view JsonValue::Key() const { return document_->Text(document_->values_[index_].key); }

JsonValue::Iterator JsonValue::begin() const {
  if (!IsArray() && !IsObject()) return Iterator(JsonValue());
  const std::uint32_t first = document_->values_[index_].firstChild;
  return Iterator(first == JsonDocument::NoValue ? JsonValue() : JsonValue(document_, first));
}

JsonValue::Iterator JsonValue::end() const { return Iterator(JsonValue()); }

JsonValue::Iterator& JsonValue::Iterator::operator++() {
  const std::uint32_t next = value_.document_->values_[value_.index_].nextSibling;
  value_ = next == JsonDocument::NoValue ? JsonValue() : JsonValue(value_.document_, next);
  return *this;
}

JsonValue JsonValue::Find(std::string_view key) const {
  if (!IsObject()) return {};
  for (JsonValue member : *this) {
    if (member.Key() == key) return member;
  }
  return {};
}

// --- The parse ------------------------------------------------------------

// Builds the tree from the parser's events, and keeps what a document
// forgets: a key given twice, and where in the document the parse is, for
// a fault's path.
class JsonTreeBuilder final : public nlohmann::json_sax<Json> {
 public:
  explicit JsonTreeBuilder(JsonDocument& document) : document_(document) {}

  bool null() override { return Put(JsonValue::Kind::Null, 0.0); }
  bool boolean(bool value) override { return Put(JsonValue::Kind::Boolean, value ? 1.0 : 0.0); }
  bool number_integer(number_integer_t value) override {
    return Put(JsonValue::Kind::Number, static_cast<double>(value));
  }
  bool number_unsigned(number_unsigned_t value) override {
    return Put(JsonValue::Kind::Number, static_cast<double>(value));
  }
  bool number_float(number_float_t value, const string_t&) override { return Put(JsonValue::Kind::Number, value); }
  bool string(string_t& value) override {
    const std::uint32_t text = document_.Intern(value);
    Place(JsonValue::Kind::String, 0.0).firstChild = text;
    return true;
  }
  bool binary(binary_t&) override { return Put(JsonValue::Kind::Null, 0.0); }  // never in a JSON text
  bool start_object(std::size_t) override { return Open(JsonValue::Kind::Object); }
  bool start_array(std::size_t) override { return Open(JsonValue::Kind::Array); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  bool key(string_t& key) override {
    Level& level = levels_.back();
    level.key = document_.Intern(key);
    if (IsDuplicate(level) && !fault_) {
      fault_ = JsonFault{KeyPath(PathOf(levels_.size() - 1), key), "duplicated key"};
    }
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    if (fault_) return false;
    if (e.id == 406 && levels_.empty()) {
      fault_ = JsonFault{"", "not a finite number"};
    } else if (e.id == 406) {
      // A number beyond the range of a double, refused by the parser before
      // it hands the value over: the place is the one being filled.
      const Level& level = levels_.back();
      const std::string path = PathOf(levels_.size() - 1);
      const bool array = document_.values_[level.value].kind == JsonValue::Kind::Array;
      fault_ = JsonFault{array ? IndexPath(path, level.count) : KeyPath(path, document_.Text(level.key)),
                         "not a finite number"};
    } else {
      fault_ = JsonFault{"", SyntaxFault(e.what())};
    }
    return false;
  }

  const std::optional<JsonFault>& fault() const { return fault_; }

 private:
  struct Level {
    std::uint32_t value;                 // the container
    std::uint32_t last;                  // its last element so far
    std::uint32_t count;                 // its elements so far
    std::uint32_t key;                   // the key being read, in an object
    std::unordered_set<std::uint32_t> keys;  // its keys, once it has many
  };

  // Objects of a few keys are searched; a large one keeps a set.
  static constexpr std::uint32_t SearchedKeys = 16;

  // Whether the key being read is one the object has already.
  bool IsDuplicate(Level& level) {
    if (level.count < SearchedKeys) {
      for (std::uint32_t k = document_.values_[level.value].firstChild; k != JsonDocument::NoValue;
           k = document_.values_[k].nextSibling) {
        if (document_.values_[k].key == level.key) return true;
      }
      return false;
    }
    if (level.keys.empty()) {
      for (std::uint32_t k = document_.values_[level.value].firstChild; k != JsonDocument::NoValue;
           k = document_.values_[k].nextSibling) {
        level.keys.insert(document_.values_[k].key);
      }
    }
    return !level.keys.insert(level.key).second;
  }

  // A new value where the parse is: the document's value, or the next
  // element of the open container, linked after the one before.
  JsonDocument::Value& Place(JsonValue::Kind kind, double number) {
    const auto index = static_cast<std::uint32_t>(document_.values_.size());
    JsonDocument::Value value;
    value.kind = kind;
    value.number = number;
    if (!levels_.empty()) {
      Level& level = levels_.back();
      if (document_.values_[level.value].kind == JsonValue::Kind::Object) value.key = level.key;
      if (level.count == 0) {
        document_.values_[level.value].firstChild = index;
      } else {
        document_.values_[level.last].nextSibling = index;
      }
      level.last = index;
      ++level.count;
    }
    document_.values_.push_back(value);
    return document_.values_.back();
  }

  bool Put(JsonValue::Kind kind, double number) {
    Place(kind, number);
    return true;
  }

  bool Open(JsonValue::Kind kind) {
    Place(kind, 0.0);
    levels_.push_back({static_cast<std::uint32_t>(document_.values_.size() - 1), 0, 0, JsonDocument::NoValue, {}});
    return true;
  }

  bool Close() {
    levels_.pop_back();
    return true;
  }

  // The path of the container open at levels_[depth].
  std::string PathOf(std::size_t depth) const {
    std::string path;
    for (std::size_t k = 0; k < depth; ++k) {
      const Level& level = levels_[k];
      path = document_.values_[level.value].kind == JsonValue::Kind::Array ? IndexPath(path, level.count - 1)
                                                                          : KeyPath(path, document_.Text(level.key));
    }
    return path;
  }

  JsonDocument& document_;
  std::vector<Level> levels_;
  std::optional<JsonFault> fault_;
};

std::uint32_t JsonDocument::Intern(std::string_view text) {
  const auto found = textIds_.find(text);
  if (found != textIds_.end()) return found->second;
  const auto id = static_cast<std::uint32_t>(texts_.size());
  texts_.emplace_back(text);
  textIds_.emplace(texts_.back(), id);
  return id;
}

bool JsonDocument::Parse(std::string_view text, JsonFault& fault) {
  values_.clear();
  texts_.clear();
  textIds_.clear();
  // Every value but the first follows a "[", a "," or a ":": room for them
  // all at once, so that the values are never moved while they are read.
  const auto marks = std::count_if(text.begin(), text.end(), [](char c) { return c == '[' || c == ',' || c == ':'; });
  values_.reserve(static_cast<std::size_t>(marks) + 1);
  JsonTreeBuilder builder(*this);
  Json::sax_parse(text.begin(), text.end(), &builder);
  if (builder.fault()) {
    fault = *builder.fault();
    values_.clear();
    return false;
  }
  return true;
}

}  // namespace planeframe

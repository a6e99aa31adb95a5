/*
 * Turns the text of a data file into a JSON document and then reads its objects field by field,
 * reporting a fault as a thrown `DataFault` with one line of text. Parsing runs through `PathSax`,
 * which mirrors the open arrays and objects in a stack of frames so that an overflowing number can
 * be traced to its field. After that, a `JsonReader` wraps one object by reference, so the
 * document must outlive its readers. Each lookup goes through `find`, which notes the field's
 * name, and `refuseOthers` compares the object with those notes, so it has to come after the last
 * read.
 */
#include "content/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace content {
namespace {

using nlohmann::json;

// Builds the document like the library's own parser and keeps the path of the value being read,
// so that a number too large for a double is reported at its field.
class PathSax final : public json::json_sax_t {
 public:
  explicit PathSax(json& root) : dom_(root, false) {}

  // `value()` returns true in every case; the `&&` is there to count the value in its array before
  // it is handed on to `dom_`.
  bool null() override { return value() && dom_.null(); }
  bool boolean(bool v) override { return value() && dom_.boolean(v); }
  bool number_integer(number_integer_t v) override { return value() && dom_.number_integer(v); }
  bool number_unsigned(number_unsigned_t v) override { return value() && dom_.number_unsigned(v); }
  bool number_float(number_float_t v, const string_t& s) override {
    return value() && dom_.number_float(v, s);
  }
  bool string(string_t& v) override { return value() && dom_.string(v); }
  bool binary(binary_t& v) override { return value() && dom_.binary(v); }
  bool start_object(std::size_t n) override {
    // The new object is itself a value of the enclosing array, so it is counted before its own
    // frame goes on the stack.
    value();
    frames_.push_back({});
    return dom_.start_object(n);
  }
  bool key(string_t& k) override {
    // The key stays in the frame until the next one replaces it, so it names the field all through
    // the reading of its value, nested containers included.
    frames_.back().key = k;
    return dom_.key(k);
  }
  bool end_object() override {
    frames_.pop_back();
    return dom_.end_object();
  }
  bool start_array(std::size_t n) override {
    value();
    // The index starts at -1 because `value()` raises it before each element: the first element
    // makes it 0.
    frames_.push_back({.array = true, .index = -1, .key = {}});
    return dom_.start_array(n);
  }
  bool end_array() override {
    frames_.pop_back();
    return dom_.end_array();
  }
  bool parse_error(std::size_t /*position*/, const std::string& token,
                   const nlohmann::detail::exception& fault) override {
    constexpr int kNumberOverflow = 406;
    if (fault.id == kNumberOverflow) {
      // The number that overflowed was not passed to `number_float`, so it has not been counted
      // yet. Without this call the third element of an array would be reported as [1] instead of
      // [2].
      value();
      overflow_ = token;
    } else {
      // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." reads better
      // without the library's own prefix.
      std::string_view what = fault.what();
      if (auto end = what.find("] "); end != std::string_view::npos) what.remove_prefix(end + 2);
      syntax_ = what;
    }
    // Returning false ends the parse with the frames still open, which leaves `message` the exact
    // path to the fault.
    return false;
  }

  // The one line for the fault met, in the grammar of `JsonReader`.
  std::string message(std::string_view file, JsonEntries entries) const {
    // `overflow_` is set for an overflowing number alone, so when it is empty the fault is one of
    // syntax.
    if (overflow_.empty()) return fmt::format("{}: not valid JSON: {}", file, syntax_);
    std::string what = fmt::format("{} is out of range", overflow_);
    if (frames_.empty()) return fmt::format("{}: {}", file, what);
    std::string entry;
    size_t first = 1;
    // With the list "levels" and the word "entry", an overflow in the second level's start
    // distance has the frames levels, [1], start, distance. The first two become "entry 1" and the
    // rest "start.distance".
    if (!entries.list.empty() && frames_[0].key == entries.list && frames_.size() > 1) {
      entry = fmt::format("{} {}", entries.word, frames_[1].index);
      first = 2;
    } else if (entries.list.empty() && frames_.size() > 1) {
      // Without a list the outermost key is the entry: the path flight, mass gives the entry
      // "flight" and the field "mass".
      entry = frames_[0].key;
    } else {
      // A number directly in the top-level object, or outside the named list, belongs to no entry,
      // so the whole path is kept as the field.
      entry = "top level";
      first = 0;
    }
    std::string field;
    for (size_t i = first; i < frames_.size(); ++i) {
      if (frames_[i].array)
        field += fmt::format("[{}]", frames_[i].index);
      else
        field += (field.empty() ? "" : ".") + frames_[i].key;
    }
    // No field is left when the number stands where an entry should be, as in {"levels": [1e999]},
    // which is reported for "entry 0" itself.
    if (field.empty()) return fmt::format("{}: {}: {}", file, entry, what);
    return fmt::format("{}: {}: {}: {}", file, entry, field, what);
  }

 private:
  // One open container. Which of `index` and `key` is in use depends on `array`.
  struct Frame {
    bool array = false;
    long long index = -1;  // of the element being read, in an array
    std::string key;       // of the field being read, in an object
  };

  bool value() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    return true;
  }

  nlohmann::detail::json_sax_dom_parser<json> dom_;
  std::vector<Frame> frames_;
  std::string overflow_;
  std::string syntax_;
};

// A bound left at its default is not mentioned: a minimum of 0, excluded, with a maximum of 1e6
// gives "must be > 0 and <= 1000000". With both bounds at their defaults there would be nothing to
// say, but `number` refuses values beyond a float before it gets here.
std::string rangeText(const NumberRange& r) {
  const NumberRange all;
  std::string low = r.min == all.min && r.minIncluded
                        ? ""
                        : fmt::format("{} {}", r.minIncluded ? ">=" : ">", r.min);
  std::string high = r.max == all.max ? "" : fmt::format("<= {}", r.max);
  if (low.empty()) return "must be " + high;
  if (high.empty()) return "must be " + low;
  return fmt::format("must be {} and {}", low, high);
}

}  // namespace

JsonReader::JsonReader(const json& object, std::string file, std::string entry, std::string prefix)
    : object_(object),
      file_(std::move(file)),
      entry_(std::move(entry)),
      prefix_(std::move(prefix)) {
  // This check sits in the body because `fail` needs the file, entry and prefix already set. The
  // empty field name makes the fault point at the object's own path.
  if (!object_.is_object()) fail("", fmt::format("must be an object, got {}", typeName(object_)));
}

json JsonReader::parse(std::string_view text, std::string_view file, JsonEntries entries) {
  // Text of nothing but white space is caught first, so that it is called empty rather than a
  // syntax error.
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
    throw DataFault{fmt::format("{}: is empty", file)};
  json document;
  PathSax sax(document);
  if (!json::sax_parse(text, &sax)) throw DataFault{oneLine(sax.message(file, entries))};
  return document;
}

std::string JsonReader::fieldName(std::string_view field) const {
  std::string name = prefix_ + std::string(field);
  // With an empty `field` the prefix alone is left, and its closing point is dropped: "wheels[1]."
  // becomes "wheels[1]".
  if (!name.empty() && name.back() == '.') name.pop_back();
  return name;
}

void JsonReader::fail(std::string_view field, std::string_view what) const {
  std::string name = fieldName(field);
  // An empty name means the entry's own object is at fault. `failEntry` throws, so the line below
  // is not reached with an empty name.
  if (name.empty()) failEntry(what);
  throw DataFault{oneLine(fmt::format("{}: {}: {}: {}", file_, entry_, name, what))};
}

void JsonReader::failEntry(std::string_view what) const {
  throw DataFault{oneLine(fmt::format("{}: {}: {}", file_, entry_, what))};
}

std::string JsonReader::oneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // As an unsigned value, a byte of a multi-byte UTF-8 character is 0x80 or more and passes
    // unchanged; a signed char would be negative and be taken for a control character.
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += fmt::format("\\u{:04x}", byte);
    }
  }
  return out;
}

const json* JsonReader::find(std::string_view field) {
  // The name is noted even when the field is absent, so an optional field that was looked for
  // appears among the expected ones in `refuseOthers`.
  if (std::find(seen_.begin(), seen_.end(), field) == seen_.end()) seen_.emplace_back(field);
  auto it = object_.find(field);
  return it == object_.end() ? nullptr : &*it;
}

const json& JsonReader::require(std::string_view field) {
  const json* value = find(field);
  if (!value) fail(field, "missing");
  return *value;
}

float JsonReader::number(std::string_view field, NumberRange range) {
  return number(require(field), field, range);
}

float JsonReader::number(const json& value, std::string_view field, NumberRange range) const {
  if (!value.is_number()) fail(field, fmt::format("must be a number, got {}", typeName(value)));
  auto v = value.get<double>();
  // The limit is checked on the double, before the cast at the end: converting a double beyond a
  // float's range is undefined behaviour.
  if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max())
    fail(field, fmt::format("{} is out of range", value.dump()));
  bool low = range.minIncluded ? v >= range.min : v > range.min;
  if (!low || v > range.max) fail(field, fmt::format("{}, got {}", rangeText(range), value.dump()));
  return static_cast<float>(v);
}

int JsonReader::integer(std::string_view field, int min, int max) {
  const json& value = require(field);
  if (!value.is_number())
    fail(field, fmt::format("must be a whole number, got {}", typeName(value)));
  bool below = false;
  bool above = false;
  // The library stores whole numbers without a minus sign as unsigned, so they are compared as
  // 64-bit unsigned values. A huge one such as 18446744073709551615 is then seen as above `max`
  // instead of wrapping to -1. `min` is cast only when positive, since a negative one would wrap.
  if (value.is_number_unsigned()) {
    above = value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::max(max, 0));
    below = min > 0 && value.get<std::uint64_t>() < static_cast<std::uint64_t>(min);
  } else if (value.is_number_integer()) {
    below = value.get<std::int64_t>() < min;
    above = value.get<std::int64_t>() > max;
  } else {
    auto v = value.get<double>();
    // 4.0 equals its floor and is accepted as 4; 4.5 is refused.
    if (v != std::floor(v)) fail(field, "must be a whole number, got " + value.dump());
    below = v < min;
    above = v > max;
  }
  if (below) fail(field, fmt::format("must be >= {}, got {}", min, value.dump()));
  if (above) fail(field, fmt::format("must be <= {}, got {}", max, value.dump()));
  // The value now lies between two ints, and a double holds each int exactly, so nothing is lost
  // on this way.
  return static_cast<int>(value.get<double>());
}

std::string JsonReader::text(std::string_view field) {
  const json& value = require(field);
  if (!value.is_string()) fail(field, fmt::format("must be a string, got {}", typeName(value)));
  auto out = value.get<std::string>();
  if (out.empty()) fail(field, "must not be empty");
  return out;
}

engine::Vector3 JsonReader::vector(std::string_view field, NumberRange range) {
  return vector(require(field), field, range);
}

engine::Vector3 JsonReader::vector(const json& value, std::string_view field,
                                   NumberRange range) const {
  if (!value.is_array() || value.size() != 3)
    fail(field, fmt::format("must be an array of 3 numbers [x, y, z], got {}",
                            value.is_array() ? fmt::format("{} values", value.size())
                                             : std::string(typeName(value))));
  float xyz[3];
  for (size_t i = 0; i < 3; ++i)
    xyz[i] = number(value[i], fmt::format("{}[{}]", field, i), range);
  return {xyz[0], xyz[1], xyz[2]};
}

const json& JsonReader::array(std::string_view field, std::string_view what) {
  const json& value = require(field);
  if (!value.is_array()) fail(field, fmt::format("must be {}, got {}", what, typeName(value)));
  return value;
}

JsonReader JsonReader::object(std::string_view field) {
  // The nested reader starts with no fields noted, so it needs a `refuseOthers` of its own; this
  // reader's covers only the name `field`.
  return JsonReader(require(field), file_, entry_, fmt::format("{}{}.", prefix_, field));
}

JsonReader JsonReader::element(const json& array, std::string_view field, size_t index) const {
  // `at` throws the library's exception for an index past the end, which `readJson` also turns
  // into an error line.
  return JsonReader(array.at(index), file_, entry_,
                    fmt::format("{}{}[{}].", prefix_, field, index));
}

JsonReader JsonReader::entry(const json& object, std::string name) const {
  // The prefix is left out, so field paths start afresh under the new entry name.
  return JsonReader(object, file_, std::move(name));
}

void JsonReader::refuseOthers() const {
  for (auto it = object_.begin(); it != object_.end(); ++it) {
    if (std::find(seen_.begin(), seen_.end(), it.key()) != seen_.end()) continue;
    std::string known;
    for (const std::string& name : seen_)
      known += (known.empty() ? "" : ", ") + name;
    // The first unknown field ends the check. The names listed as expected are those looked up so
    // far, in the order of their first lookup.
    fail(it.key(), fmt::format("unknown field (expected: {})", known));
  }
}

std::string_view JsonReader::typeName(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a boolean";
    case json::value_t::string:
      return "a string";
    case json::value_t::array:
      return "an array";
    case json::value_t::object:
      return "an object";
    case json::value_t::binary:
    case json::value_t::discarded:
      return "not a value";
    // The library's signed, unsigned and floating types all end here, as a data file makes no
    // difference between them.
    default:
      return "a number";
  }
}

}  // namespace content

#pragma once

#include <fmt/format.h>

#include <cstddef>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"

namespace content {

/// A fault in a data file, as its one line: "<file>: <entry>: <field>: <what>", e.g.
/// "levels.json: level 4, checkpoint 2: tag: unknown tag \"Chekpoint\" (expected one of: ...)".
/// Thrown inside the readers only; `readJson` turns it into the load's error.
struct DataFault {
  std::string message;
};

/// The values a number field allows: min < v (or min <= v) and v <= max. The default allows
/// every value a float holds.
struct NumberRange {
  double min = -static_cast<double>(std::numeric_limits<float>::max());
  bool minIncluded = true;
  double max = std::numeric_limits<float>::max();
};

/// How a file's entries are named in faults found while its text is parsed, before any reader
/// has seen it: the elements of the top-level array `list` are "<word> <index>"; without a
/// list, each top-level field is an entry of its own.
struct JsonEntries {
  std::string_view list;
  std::string_view word;
};

/// Reads one JSON object of a data file and names the file, the entry and the field in every
/// fault it throws. Fields read are remembered, so that `refuseOthers` can refuse the rest.
class JsonReader {
 public:
  /// `object` must be a JSON object, else the fault is about the entry itself. `prefix` is the
  /// path of this object inside the entry ("flight.", "wheels[1]." or "").
  JsonReader(const nlohmann::json& object, std::string file, std::string entry,
             std::string prefix = "");

  /// The document in `text`, the contents of the file called `file`. An empty file, text that is
  /// not JSON and a number beyond what a double holds are faults.
  static nlohmann::json parse(std::string_view text, std::string_view file,
                              JsonEntries entries = {});

  [[noreturn]] void fail(std::string_view field, std::string_view what) const;
  /// A fault about the entry as a whole.
  [[noreturn]] void failEntry(std::string_view what) const;

  /// The value of `field`, which must be there.
  const nlohmann::json& require(std::string_view field);
  /// The value of `field`, or null when the object has none.
  const nlohmann::json* find(std::string_view field);

  /// A number within `range` (and within a float) of `field`, or of `value` named `field`.
  float number(std::string_view field, NumberRange range = {});
  float number(const nlohmann::json& value, std::string_view field, NumberRange range = {}) const;
  /// A whole number from `min` to `max`; a number written with a point but no fraction counts.
  int integer(std::string_view field, int min, int max);
  /// A string that is not empty.
  std::string text(std::string_view field);
  /// Three numbers [x, y, z], each within `range`.
  engine::Vector3 vector(std::string_view field, NumberRange range = {});
  engine::Vector3 vector(const nlohmann::json& value, std::string_view field,
                         NumberRange range = {}) const;
  /// An array, reported as `what` ("an array of wheels") when it is something else.
  const nlohmann::json& array(std::string_view field, std::string_view what = "an array");
  /// The object of `field`, read in the same entry.
  JsonReader object(std::string_view field);
  /// Element `index` of the array `field`, as an object of the same entry.
  JsonReader element(const nlohmann::json& array, std::string_view field, size_t index) const;
  /// Another entry of the same file.
  JsonReader entry(const nlohmann::json& object, std::string name) const;

  /// Refuses every field not read so far: a misspelt field would otherwise leave its value at a
  /// default without a word.
  void refuseOthers() const;
  /// Renames the entry, once the field that names it has been read.
  void setEntry(std::string name) { entry_ = std::move(name); }

  const std::string& file() const { return file_; }

  /// `text` with its line breaks and other control characters written as escapes ("\\n"), so
  /// that a name or value taken from the file cannot break a fault's one line.
  static std::string oneLine(std::string_view text);

  /// "a number", "a string", "an object", ... for faults.
  static std::string_view typeName(const nlohmann::json& value);

 private:
  std::string fieldName(std::string_view field) const;

  const nlohmann::json& object_;
  std::string file_;
  std::string entry_;
  std::string prefix_;
  std::vector<std::string> seen_;
};

/// Parses `text` (the file `file`) and reads it into a `Load` with `read(document, reader of the
/// top level, load)`. Every fault, a fault of the JSON library included, leaves a default `Load`
/// with only its `error` set.
template <class Load, class Read>
Load readJson(std::string_view text, std::string_view file, JsonEntries entries, Read read) {
  Load out;
  try {
    nlohmann::json document = JsonReader::parse(text, file, entries);
    read(document, out);
  } catch (const DataFault& fault) {
    out = Load{};
    out.error = fault.message;
  } catch (const nlohmann::json::exception& fault) {
    out = Load{};
    out.error = JsonReader::oneLine(fmt::format("{}: {}", file, fault.what()));
  }
  return out;
}

}  // namespace content

#include <gtest/gtest.h>

#include <string>

#include "content/JsonReader.h"

namespace {

using content::JsonReader;
using nlohmann::json;

struct Read {
  std::string value;
  std::string error;
};

// Reads the number, whole number or text at "v" of an object of the entry "thing 0".
Read readField(const std::string& text, char kind) {
  return content::readJson<Read>(
      text, "test.json", {.list = "things", .word = "thing"}, [&](const json& document, Read& out) {
        JsonReader top(document, "test.json", "top level");
        JsonReader entry = top.entry(document.at("things").at(0), "thing 0");
        if (kind == 'f') out.value = std::to_string(entry.number("v"));
        if (kind == 'i') out.value = std::to_string(entry.integer("v", -5, 16));
        if (kind == 's') out.value = entry.text("v");
      });
}

TEST(JsonReader, EveryFaultIsOneLineNamingFileEntryAndField) {
  struct Case {
    const char* text;
    char kind;
    const char* error;
  };
  const Case cases[] = {
      // Numbers beyond a double are found while parsing, and named by where they stand.
      {R"({"things": [{"v": 1e400}]})", 'f', "test.json: thing 0: v: 1e400 is out of range"},
      {R"({"things": [{"v": [1, -1e400]}]})", 'f',
       "test.json: thing 0: v[1]: -1e400 is out of range"},
      {R"({"things": [{}, {"w": {"v": 1e999}}]})", 'f',
       "test.json: thing 1: w.v: 1e999 is out of range"},
      {R"({"things": 1e400})", 'f', "test.json: top level: things: 1e400 is out of range"},
      {"1e400", 'f', "test.json: 1e400 is out of range"},
      // Beyond a float, or beyond the field's own bounds, once read.
      {R"({"things": [{"v": 3.5e38}]})", 'f', "test.json: thing 0: v: 3.5e+38 is out of range"},
      {R"({"things": [{"v": 17}]})", 'i', "test.json: thing 0: v: must be <= 16, got 17"},
      {R"({"things": [{"v": -6}]})", 'i', "test.json: thing 0: v: must be >= -5, got -6"},
      {R"({"things": [{"v": 18446744073709551615}]})", 'i',
       "test.json: thing 0: v: must be <= 16, got 18446744073709551615"},
      {R"({"things": [{"v": 1e30}]})", 'i', "test.json: thing 0: v: must be <= 16, got 1e+30"},
      {R"({"things": [{"v": 2.5}]})", 'i',
       "test.json: thing 0: v: must be a whole number, got 2.5"},
      {R"({"things": [{"v": true}]})", 'f',
       "test.json: thing 0: v: must be a number, got a boolean"},
      {R"({"things": [{"v": 4}]})", 's', "test.json: thing 0: v: must be a string, got a number"},
      {R"({"things": [{"v": ""}]})", 's', "test.json: thing 0: v: must not be empty"},
      {R"({"things": [{}]})", 's', "test.json: thing 0: v: missing"},
      {R"({"things": [7]})", 's', "test.json: thing 0: must be an object, got a number"},
      {" \n\t", 's', "test.json: is empty"},
      // A name or value from the file cannot break the line.
      {R"({"things": [{"v\nw": 1e400}]})", 'f',
       R"(test.json: thing 0: v\nw: 1e400 is out of range)"},
      // A fault of the JSON library itself (here, a missing array) is one line too.
      {R"({"things": []})", 's', "test.json: [json.exception.out_of_range.401]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Read read = readField(c.text, c.kind);
    EXPECT_EQ(read.value, "");
    EXPECT_EQ(read.error.substr(0, std::string(c.error).size()), c.error) << read.error;
    EXPECT_EQ(read.error.find('\n'), std::string::npos);
  }
  EXPECT_EQ(readField(R"({"things": [{"v": 16.0}]})", 'i').value, "16");
  EXPECT_EQ(readField(R"({"things": [{"v": -5}]})", 'i').value, "-5");
}

TEST(JsonReader, RefusesTheFieldsItDidNotRead) {
  Read read = content::readJson<Read>(R"({"a": 1, "b": 2, "co\nlour": 3})", "test.json", {},
                                      [](const json& document, Read&) {
                                        JsonReader top(document, "test.json", "top level");
                                        top.number("a");
                                        top.find("b");
                                        top.find("c");
                                        top.refuseOthers();
                                      });
  // The line break of the unknown name is written as an escape: the fault stays one line.
  EXPECT_EQ(read.error, R"(test.json: top level: co\nlour: unknown field (expected: a, b, c))");
}

}  // namespace

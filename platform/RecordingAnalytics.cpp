/*
 * Records what the game tells two analytics services in one shared list, in call order. Calls are
 * checked first, then pass through `add`, which stamps the record, stores it and, when a stream is
 * open, writes it out as one JSON line. `streamTo` can be called at any point in a run, because it
 * first writes the records already held. `toJsonLines` and `writeJsonLines` produce the same line
 * format from the list on demand.
 */
#include "platform/RecordingAnalytics.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace platform {

namespace {

// The fault in a mobile SDK event or parameter name, or none.
std::optional<std::string> nameFault(std::string_view name) {
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (name.empty()) return "is empty";
  // The size counts bytes: 40 pass, 41 do not.
  if (name.size() > 40) return fmt::format("has {} characters (at most 40)", name.size());
  if (!letter(name[0])) return "does not start with a letter";
  for (char c : name)
    if (!letter(c) && !digit(c) && c != '_')
      return fmt::format("has '{}' (only letters, digits and underscores)", c);
  return std::nullopt;
}

const char* serviceName(AnalyticsService service) {
  return service == AnalyticsService::Mobile ? "mobile" : "engine";
}

std::string jsonLine(const AnalyticsRecord& r) {
  // The ordered type keeps keys in the order they are set here, so lines have a stable layout.
  nlohmann::ordered_json line;
  if (r.stamp) {
    line["time"] = r.stamp->gameTime;
    line["mission"] = r.stamp->mission;
  }
  line["service"] = serviceName(r.service);
  if (r.kind == AnalyticsRecord::Kind::CollectionSwitch) {
    line["collection"] = r.collectionEnabled;
  } else {
    line["event"] = r.event;
    // Set even without parameters, so that every event line has the field, if only as `{}`.
    line["parameters"] = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& p : r.parameters)
      std::visit([&](const auto& v) { line["parameters"][p.name] = v; }, p.value);
  }
  // Text parameters come from outside the game's code; bytes that are not UTF-8 must not
  // stop the log from being written.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n';
}

}  // namespace

void RecordingAnalytics::setCollectionEnabled(bool enabled) {
  collectionEnabled_ = enabled;
  // The switch is recorded whichever way it goes, so the log shows where a gap in mobile events
  // begins and ends.
  add({.service = AnalyticsService::Mobile,
       .kind = AnalyticsRecord::Kind::CollectionSwitch,
       .collectionEnabled = enabled});
}

void RecordingAnalytics::logLoginEvent() {
  logEvent(kLoginEvent);
}

void RecordingAnalytics::logEvent(std::string_view name,
                                  std::vector<AnalyticsParameter> parameters) {
  // Names are checked before the collection switch, so a bad name is reported even while
  // collection is off. One bad parameter name drops the whole event.
  if (auto fault = nameFault(name)) {
    engine::log().error(fmt::format("analytics event \"{}\" not sent: its name {}", name, *fault));
    return;
  }
  for (const AnalyticsParameter& p : parameters) {
    if (auto fault = nameFault(p.name)) {
      engine::log().error(fmt::format("analytics event \"{}\" not sent: parameter \"{}\" {}", name,
                                      p.name, *fault));
      return;
    }
  }
  if (!collectionEnabled_) return;
  add({.service = AnalyticsService::Mobile,
       .event = std::string(name),
       .parameters = std::move(parameters)});
}

void RecordingAnalytics::customEvent(std::string_view name,
                                     const std::map<std::string, int>& parameters) {
  if (name.empty()) {
    engine::log().error("custom analytics event not sent: it has no name");
    return;
  }
  // `collectionEnabled_` is not consulted: the switch governs the mobile service only.
  AnalyticsRecord record{.service = AnalyticsService::Engine, .event = std::string(name)};
  // The map is walked in key order, so parameters are recorded sorted by name.
  for (const auto& [key, value] : parameters)
    record.parameters.push_back({key, int64_t{value}});
  add(std::move(record));
}

void RecordingAnalytics::add(AnalyticsRecord record) {
  // Stamped on arrival, so a record streamed or exported later still carries the moment it was
  // made.
  if (stamp_) record.stamp = stamp_();
  records_.push_back(std::move(record));
  if (stream_) writeLine(records_.back());
}

void RecordingAnalytics::writeLine(const AnalyticsRecord& r) {
  // After one failure nothing more is written until `streamTo` opens a file again; records still
  // gather in memory.
  if (streamFault_) return;
  std::string line = jsonLine(r);
  // Flushed line by line, so that finished lines do not wait in the stream's buffer and a write
  // error shows up at the record that met it.
  if (std::fwrite(line.data(), 1, line.size(), stream_.get()) != line.size() ||
      std::fflush(stream_.get()) != 0)
    streamFault_ = fmt::format("writing the analytics log {} failed: {}", streamFile_.string(),
                               std::strerror(errno));
}

std::optional<std::string> RecordingAnalytics::streamTo(const std::filesystem::path& file) {
  stream_.reset(std::fopen(file.c_str(), "wb"));
  // A failed open leaves no stream, so later records are only kept in memory.
  if (!stream_)
    return fmt::format("cannot write the analytics log {}: {}", file.string(),
                       std::strerror(errno));
  streamFile_ = file;
  streamFault_.reset();
  // Catches the file up with everything recorded so far; `add` appends from there.
  for (const AnalyticsRecord& r : records_)
    writeLine(r);
  return streamFault_;
}

std::vector<std::string> RecordingAnalytics::eventNames(AnalyticsService service) const {
  std::vector<std::string> names;
  for (const AnalyticsRecord& r : records_)
    if (r.service == service && r.kind == AnalyticsRecord::Kind::Event) names.push_back(r.event);
  return names;
}

std::string RecordingAnalytics::toJsonLines() const {
  std::string out;
  for (const AnalyticsRecord& r : records_)
    out += jsonLine(r);
  return out;
}

std::optional<std::string> RecordingAnalytics::writeJsonLines(
    const std::filesystem::path& file) const {
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  if (!stream)
    return fmt::format("cannot write the analytics log {}: {}", file.string(),
                       std::strerror(errno));
  std::string text = toJsonLines();
  stream.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing flushes what is still buffered, so the check has to come after it to notice a failed
  // write.
  stream.close();
  if (!stream)
    return fmt::format("writing the analytics log {} failed: {}", file.string(),
                       std::strerror(errno));
  return std::nullopt;
}

}  // namespace platform

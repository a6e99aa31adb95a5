#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/EngineAnalytics.h"
#include "platform/MobileAnalytics.h"

namespace platform {

enum class AnalyticsService { Mobile, Engine };

/// When a record was made: the game time and the mission the game had chosen.
struct AnalyticsStamp {
  double gameTime = 0;
  int mission = 0;
};

/// One thing an analytics service was told: an event, or a change of the collection switch.
struct AnalyticsRecord {
  enum class Kind { Event, CollectionSwitch };
  AnalyticsService service = AnalyticsService::Mobile;
  Kind kind = Kind::Event;
  std::string event{};  // the event's name
  std::vector<AnalyticsParameter> parameters{};
  bool collectionEnabled = false;         // for a collection switch
  std::optional<AnalyticsStamp> stamp{};  // when a stamp source was set
};

/// Both analytics services as they run here: what they are sent is kept in memory in the order
/// it came, and written as JSON lines when the host asks. One line per record:
///   {"service":"mobile","collection":true}
///   {"service":"mobile","event":"login","parameters":{}}
///   {"service":"engine","event":"level_start","parameters":{"level_index":3}}
/// With a stamp source set, each line starts with the record's game time and mission:
///   {"time":12.5,"mission":3,"service":"engine","event":"level_start",...}
/// A host may also stream the lines to a file as the records come, each line written whole and
/// flushed at once, so that a run stopped at any moment leaves only complete lines.
class RecordingAnalytics final : public MobileAnalytics, public EngineAnalytics {
 public:
  /// The name the mobile SDK gives its predefined login event.
  static constexpr std::string_view kLoginEvent = "login";

  /// `collectionEnabled`: the mobile SDK's switch before the game sets it.
  explicit RecordingAnalytics(bool collectionEnabled = true)
      : collectionEnabled_(collectionEnabled) {}

  void setCollectionEnabled(bool enabled) override;
  void logLoginEvent() override;
  void logEvent(std::string_view name, std::vector<AnalyticsParameter> parameters = {}) override;
  void customEvent(std::string_view name,
                   const std::map<std::string, int>& parameters = {}) override;

  bool collectionEnabled() const { return collectionEnabled_; }
  const std::vector<AnalyticsRecord>& records() const { return records_; }
  /// The names of the events `service` sent, in order.
  std::vector<std::string> eventNames(AnalyticsService service) const;
  void clear() { records_.clear(); }

  /// Every record as one JSON object per line, each line ending in a newline.
  std::string toJsonLines() const;
  /// Writes `toJsonLines()` to `file`, replacing it. Returns the fault, naming the file, or none.
  std::optional<std::string> writeJsonLines(const std::filesystem::path& file) const;

  /// Stamps every record from now on with what `stamp` returns.
  void setStamp(std::function<AnalyticsStamp()> stamp) { stamp_ = std::move(stamp); }
  /// Replaces `file` with the records so far and from then on appends each record as it comes,
  /// one flushed line at a time. Returns the fault, naming the file, or none.
  std::optional<std::string> streamTo(const std::filesystem::path& file);
  /// The first fault writing the stream met, naming the file; none while it goes well.
  const std::optional<std::string>& streamFault() const { return streamFault_; }

 private:
  struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  void add(AnalyticsRecord record);
  void writeLine(const AnalyticsRecord& r);

  std::vector<AnalyticsRecord> records_;
  std::function<AnalyticsStamp()> stamp_;
  std::unique_ptr<std::FILE, CloseFile> stream_;
  std::filesystem::path streamFile_;
  std::optional<std::string> streamFault_;
  bool collectionEnabled_;
};

}  // namespace platform

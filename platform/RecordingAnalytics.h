#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/EngineAnalytics.h"
#include "platform/MobileAnalytics.h"

namespace platform {

enum class AnalyticsService { Mobile, Engine };

/// One thing an analytics service was told: an event, or a change of the collection switch.
struct AnalyticsRecord {
  enum class Kind { Event, CollectionSwitch };
  AnalyticsService service = AnalyticsService::Mobile;
  Kind kind = Kind::Event;
  std::string event{};  // the event's name
  std::vector<AnalyticsParameter> parameters{};
  bool collectionEnabled = false;  // for a collection switch
};

/// Both analytics services as they run here: what they are sent is kept in memory in the order
/// it came, and written as JSON lines when the host asks. One line per record:
///   {"service":"mobile","collection":true}
///   {"service":"mobile","event":"login","parameters":{}}
///   {"service":"engine","event":"level_start","parameters":{"level_index":3}}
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

 private:
  std::vector<AnalyticsRecord> records_;
  bool collectionEnabled_;
};

}  // namespace platform

#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

/// Where log lines go. Sinks are called on the thread that logs.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void write(LogLevel level, std::string_view line) = 0;
};

/// Writes "info: ..." and "error: ..." lines to standard error.
class StderrSink final : public LogSink {
 public:
  void write(LogLevel level, std::string_view line) override;
};

/// Keeps every line in memory, for tests.
class MemorySink final : public LogSink {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  void write(LogLevel level, std::string_view line) override;
  const std::vector<Line>& lines() const { return lines_; }
  /// Lines of one level, in order.
  std::vector<std::string> texts(LogLevel level) const;
  /// Whether any line of `level` contains `part`.
  bool contains(LogLevel level, std::string_view part) const;
  void clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
};

/// The game's log: info and error lines, each passed to every sink.
class Log {
 public:
  Log();  // starts with a stderr sink
  explicit Log(std::shared_ptr<LogSink> sink);
  void info(std::string_view line);
  void error(std::string_view line);
  void write(LogLevel level, std::string_view line);
  void setSinks(std::vector<std::shared_ptr<LogSink>> sinks);
  void addSink(std::shared_ptr<LogSink> sink);

 private:
  std::mutex mutex_;  // the store's writer may log from a child thread of a test
  std::vector<std::shared_ptr<LogSink>> sinks_;
};

/// The log of the running engine, or a process-wide stderr log when no engine runs.
Log& log();

}  // namespace engine

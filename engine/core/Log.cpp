/*
 * Passes each log line to a list of shared sinks under one mutex, so lines from several threads
 * reach the sinks one at a time. Info and error lines both go through write, and the free log()
 * picks the running engine's log or a process-wide fallback.
 */
#include "engine/core/Log.h"

#include <cstdio>

#include "engine/core/Engine.h"

namespace engine {

void StderrSink::write(LogLevel level, std::string_view line) {
  // A string_view need not end in a null, so the precision carries its length.
  std::fprintf(stderr, "%s: %.*s\n", level == LogLevel::Error ? "error" : "info",
               static_cast<int>(line.size()), line.data());
}

void MemorySink::write(LogLevel level, std::string_view line) {
  lines_.push_back({level, std::string(line)});
}

std::vector<std::string> MemorySink::texts(LogLevel level) const {
  std::vector<std::string> out;
  for (const auto& l : lines_)
    if (l.level == level) out.push_back(l.text);
  return out;
}

bool MemorySink::contains(LogLevel level, std::string_view part) const {
  for (const auto& l : lines_)
    if (l.level == level && l.text.find(part) != std::string::npos) return true;
  return false;
}

Log::Log() : sinks_{std::make_shared<StderrSink>()} {}
Log::Log(std::shared_ptr<LogSink> sink) : sinks_{std::move(sink)} {}

void Log::info(std::string_view line) {
  write(LogLevel::Info, line);
}
void Log::error(std::string_view line) {
  write(LogLevel::Error, line);
}

void Log::write(LogLevel level, std::string_view line) {
  // The lock is held while the sinks run and is not recursive, so a sink must not log back into
  // this Log.
  std::lock_guard lock(mutex_);
  for (auto& sink : sinks_)
    sink->write(level, line);
}

void Log::setSinks(std::vector<std::shared_ptr<LogSink>> sinks) {
  std::lock_guard lock(mutex_);
  sinks_ = std::move(sinks);
}

void Log::addSink(std::shared_ptr<LogSink> sink) {
  std::lock_guard lock(mutex_);
  sinks_.push_back(std::move(sink));
}

Log& log() {
  if (Engine* engine = Engine::current()) return engine->log();
  static Log processLog;
  return processLog;
}

}  // namespace engine

#pragma once

// Two ways of doing the same work (our engine and a bare Bullet world, say), measured side by side
// in one process: short slices of steps, one of each per round, the order turning every round so
// that neither always runs on a warm or a cold cache. A shared machine slows both halves of a
// round alike, so the ratio of each round is steady where back-to-back timings swing by a third.
//
// Each side is a callable `void(int steps)` that runs that many steps of its world. The result
// gives the spread of the per-round ratios and of each side's time per step.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

/// Smallest, middle and largest of a set of figures.
struct Spread {
  double min = 0, median = 0, max = 0;
};

inline Spread spreadOf(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  double median = n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
  return {values.front(), median, values.back()};
}

struct InterleaveOptions {
  int slice = 100;  // steps per side per round
  int rounds = 100;
  int warmupRounds = 3;  // run, not counted: caches, lazy buffers, branch predictors
};

struct PairTimes {
  Spread ratio;     // ours / bare, per round
  Spread oursStep;  // nanoseconds per step
  Spread bareStep;
  int rounds = 0;
  double seconds = 0;  // wall time of the counted rounds, both sides
};

/// Rounds from FERNFLIGHT_BENCH_ROUNDS when set (a quick look, or a longer run on a busy
/// machine), else `fallback`.
inline int roundsFromEnvironment(int fallback) {
  if (const char* text = std::getenv("FERNFLIGHT_BENCH_ROUNDS")) {
    int rounds = std::atoi(text);
    if (rounds > 0) return rounds;
  }
  return fallback;
}

template <class Ours, class Bare>
PairTimes interleave(Ours&& ours, Bare&& bare, InterleaveOptions options = {}) {
  using Clock = std::chrono::steady_clock;
  auto timed = [](auto& side, int steps) {
    auto start = Clock::now();
    side(steps);
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  for (int r = 0; r < options.warmupRounds; ++r) {
    ours(options.slice);
    bare(options.slice);
  }
  std::vector<double> ratios, oursTimes, bareTimes;
  ratios.reserve(options.rounds);
  oursTimes.reserve(options.rounds);
  bareTimes.reserve(options.rounds);
  PairTimes result;
  for (int r = 0; r < options.rounds; ++r) {
    double o = 0, b = 0;
    if (r % 2 == 0) {
      o = timed(ours, options.slice);
      b = timed(bare, options.slice);
    } else {
      b = timed(bare, options.slice);
      o = timed(ours, options.slice);
    }
    ratios.push_back(o / b);
    oursTimes.push_back(o * 1e9 / options.slice);
    bareTimes.push_back(b * 1e9 / options.slice);
    result.seconds += o + b;
  }
  result.ratio = spreadOf(ratios);
  result.oursStep = spreadOf(oursTimes);
  result.bareStep = spreadOf(bareTimes);
  result.rounds = options.rounds;
  return result;
}

/// Puts a pair's figures on a benchmark's line: `ratio` is the median ratio of the rounds.
inline void report(benchmark::State& state, const PairTimes& times) {
  auto spread = [&](const std::string& name, const Spread& s) {
    state.counters[name] = s.median;
    state.counters[name + "_min"] = s.min;
    state.counters[name + "_max"] = s.max;
  };
  spread("ratio", times.ratio);
  spread("ours_ns", times.oursStep);
  spread("bare_ns", times.bareStep);
  state.counters["rounds"] = times.rounds;
}

/// The body of a benchmark that measures one pair: register it with `->Iterations(1)
/// ->UseManualTime()`, so Google Benchmark runs it once and shows the pair's own figures.
template <class Ours, class Bare>
void runPair(benchmark::State& state, Ours&& ours, Bare&& bare, InterleaveOptions options = {}) {
  options.rounds = roundsFromEnvironment(options.rounds);
  PairTimes times;
  for (auto _ : state) {
    times = interleave(ours, bare, options);
    state.SetIterationTime(times.seconds);
  }
  report(state, times);
}

}  // namespace bench

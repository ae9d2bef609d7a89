// brimstack-bench: every case beside its baseline, run in a working folder made by our resource
// and sample tools, then a summary of the ratios and of the goals each case must meet.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "bench_support.h"
#include "support/assets.h"

namespace brimstack::bench {

namespace {

struct Pair {
  std::string name;
  std::string baselineName;  // empty for a sum
  std::vector<std::string> parts;
  Goal goal;
};

std::vector<Pair>& pairs() {
  static std::vector<Pair> registered;
  return registered;
}

// Seconds per iteration of every repetition of each case, by benchmark name, in the order they
// ran (interleaved with the other cases'); google benchmark's own aggregates are left aside, as
// the summary takes its own medians.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations == 0 || run.run_type == Run::RT_Aggregate) {
        continue;
      }
      const std::string name = run.run_name.function_name;
      repetitions_[name].push_back(run.real_accumulated_time / static_cast<double>(run.iterations));
    }
    ConsoleReporter::ReportRuns(runs);
  }
  const std::map<std::string, std::vector<double>>& repetitions() const { return repetitions_; }

 private:
  std::map<std::string, std::vector<double>> repetitions_;
};

// The median of a case's repetitions and their spread, (slowest - fastest) / median.
struct Timing {
  double median = 0;
  double spread = 0;
  size_t repetitions = 0;
};
Timing timingOf(std::vector<double> seconds) {
  Timing timing;
  if (seconds.empty()) return timing;
  std::sort(seconds.begin(), seconds.end());
  const size_t n = seconds.size();
  timing.median = n % 2 == 1 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2;
  timing.spread = timing.median > 0 ? (seconds.back() - seconds.front()) / timing.median : 0;
  timing.repetitions = n;
  return timing;
}

std::string showTime(double seconds) {
  char text[32];
  if (seconds >= 1e-3) {
    std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
  } else {
    std::snprintf(text, sizeof text, "%.2f us", seconds * 1e6);
  }
  return text;
}

std::string showGoal(const Goal& goal) {
  char text[48];
  switch (goal.kind) {
    case Goal::Kind::None:
      return "-";
    case Goal::Kind::RatioAtMost:
      std::snprintf(text, sizeof text, "ratio <= %g", goal.limit);
      return text;
    case Goal::Kind::SecondsBelow:
      return "< " + showTime(goal.limit);
  }
  return "-";
}

void printSummary(const std::map<std::string, std::vector<double>>& repetitions) {
  std::map<std::string, Timing> timings;
  size_t fewest = 0;
  for (const auto& [name, seconds] : repetitions) {
    timings[name] = timingOf(seconds);
    fewest = fewest == 0 ? seconds.size() : std::min(fewest, seconds.size());
  }
  std::printf(
      "\nSummary (real time per iteration: the median of %zu or more interleaved repetitions, "
      "spread = (slowest - fastest) / median; ratio = case / baseline, of the medians)\n",
      fewest);
  std::printf("%-62s %11s %6s %11s %6s %7s  %-12s %-4s %s\n", "case", "time", "spread", "baseline",
              "spread", "ratio", "goal", "met", "baseline is");
  const auto spreadText = [](const Timing& timing) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%%", timing.spread * 100);
    return std::string(text);
  };
  int missed = 0;
  for (const Pair& pair : pairs()) {
    Timing caseTiming;
    bool complete = true;
    if (pair.baselineName.empty()) {
      for (const std::string& part : pair.parts) {
        const auto found = timings.find(part);
        complete = complete && found != timings.end();
        if (found == timings.end()) continue;
        caseTiming.median += found->second.median;
        caseTiming.spread = std::max(caseTiming.spread, found->second.spread);
      }
    } else {
      const auto found = timings.find(pair.name);
      complete = found != timings.end();
      if (complete) caseTiming = found->second;
    }
    if (!complete) continue;  // filtered out
    const auto baseline = timings.find(pair.baselineName);
    const bool hasBaseline = baseline != timings.end() && baseline->second.median > 0;
    const double ratio = hasBaseline ? caseTiming.median / baseline->second.median : 0;
    std::string met = "-";
    if (pair.goal.kind == Goal::Kind::RatioAtMost) {
      if (hasBaseline) met = ratio <= pair.goal.limit ? "yes" : "NO";
    } else if (pair.goal.kind == Goal::Kind::SecondsBelow) {
      met = caseTiming.median < pair.goal.limit ? "yes" : "NO";
    }
    if (met == "NO") ++missed;
    char ratioText[16] = "-";
    if (hasBaseline) std::snprintf(ratioText, sizeof ratioText, "%.2f", ratio);
    std::printf(
        "%-62s %11s %6s %11s %6s %7s  %-12s %-4s %s\n", pair.name.c_str(),
        showTime(caseTiming.median).c_str(), spreadText(caseTiming).c_str(),
        hasBaseline ? showTime(baseline->second.median).c_str() : "-",
        hasBaseline ? spreadText(baseline->second).c_str() : "-", ratioText,
        showGoal(pair.goal).c_str(), met.c_str(),
        pair.baselineName.empty() ? "(a sum of the cases above)" : pair.baselineName.c_str());
  }
  std::printf("%d goal(s) missed\n", missed);
}

// The working folder: BRIMSTACK_BENCH_WORK when set (kept), otherwise a fresh folder under the
// current one (removed at the end), so that saves go to the disk the user works on.
class WorkFolder {
 public:
  WorkFolder() {
    if (const char* given = std::getenv("BRIMSTACK_BENCH_WORK"); given != nullptr && *given) {
      path_ = given;
      std::filesystem::create_directories(path_);
    } else {
      std::string pattern = (std::filesystem::current_path() / "brim-bench-XXXXXX").string();
      if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("brimstack-bench: cannot make a working folder");
        std::exit(1);
      }
      path_ = pattern;
      owned_ = true;
    }
    path_ = std::filesystem::absolute(path_);
    layOutWorkFolder(path_);
    // Recovery files of the measured editing go beside the level, never to the user's own state.
    ::setenv("XDG_STATE_HOME", (path_ / "state").c_str(), 1);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~WorkFolder() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    if (owned_) std::filesystem::remove_all(path_, ignored);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
  bool owned_ = false;
};

}  // namespace

void registerPair(const std::string& name, Body body, const std::string& baselineName,
                  Body baseline, Goal goal) {
  benchmark::RegisterBenchmark(name.c_str(), std::move(body))
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();
  // A baseline several cases are held to (the map view's redraw) is measured once.
  static std::set<std::string> baselines;
  if (baselines.insert(baselineName).second) {
    benchmark::RegisterBenchmark(baselineName.c_str(), std::move(baseline))
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
  }
  pairs().push_back({name, baselineName, {}, goal});
}

void registerSum(const std::string& name, std::vector<std::string> parts, Goal goal) {
  pairs().push_back({name, "", std::move(parts), goal});
}

}  // namespace brimstack::bench

int main(int argc, char** argv) {
  using namespace brimstack::bench;
  // Five repetitions of every case, interleaved at random with the other cases', unless the
  // command line says otherwise: a machine whose load changes during the run then slows a case
  // and its baseline alike, and the medians do not flip a goal.
  std::vector<char*> arguments(argv, argv + argc);
  std::string repetitions = "--benchmark_repetitions=5";
  std::string interleaving = "--benchmark_enable_random_interleaving=true";
  const auto given = [&](std::string_view option) {
    return std::any_of(arguments.begin() + 1, arguments.end(), [&](const char* argument) {
      return std::string_view(argument).starts_with(option);
    });
  };
  if (!given("--benchmark_repetitions"))
    arguments.insert(arguments.begin() + 1, repetitions.data());
  if (!given("--benchmark_enable_random_interleaving")) {
    arguments.insert(arguments.begin() + 1, interleaving.data());
  }
  int count = static_cast<int>(arguments.size());
  arguments.push_back(nullptr);
  argc = count;
  argv = arguments.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const WorkFolder folder;
  registerDrawingBenchmarks();
  registerLevelBenchmarks();
  registerLevelToolBenchmarks();
  registerEditorBenchmarks();
  registerRoomBenchmarks();
  registerPresentBenchmarks();
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printSummary(reporter.repetitions());
  benchmark::Shutdown();
  return 0;
}

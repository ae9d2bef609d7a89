// brimstack-bench: every case beside its baseline, run in a working folder made by our resource
// and sample tools, then a summary of the ratios and of the goals each case must meet.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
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

// Seconds per iteration of each run, by benchmark name; a median of repetitions wins over the
// single runs when there is one.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations == 0) continue;
      const std::string name = run.run_name.function_name;
      const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
      if (run.run_type == Run::RT_Aggregate) {
        if (run.aggregate_name == "median") seconds_[name] = seconds;
        medians_[name] = true;
      } else if (!medians_[name]) {
        seconds_[name] = seconds;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  const std::map<std::string, double>& seconds() const { return seconds_; }

 private:
  std::map<std::string, double> seconds_;
  std::map<std::string, bool> medians_;
};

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

void printSummary(const std::map<std::string, double>& seconds) {
  std::printf("\nSummary (real time per iteration; ratio = case / baseline)\n");
  std::printf("%-62s %11s %11s %7s  %-12s %-4s %s\n", "case", "time", "baseline", "ratio", "goal",
              "met", "baseline is");
  int missed = 0;
  for (const Pair& pair : pairs()) {
    double caseSeconds = 0;
    bool complete = true;
    if (pair.baselineName.empty()) {
      for (const std::string& part : pair.parts) {
        const auto found = seconds.find(part);
        complete = complete && found != seconds.end();
        if (found != seconds.end()) caseSeconds += found->second;
      }
    } else {
      const auto found = seconds.find(pair.name);
      complete = found != seconds.end();
      if (complete) caseSeconds = found->second;
    }
    if (!complete) continue;  // filtered out
    const auto baseline = seconds.find(pair.baselineName);
    const bool hasBaseline = baseline != seconds.end() && baseline->second > 0;
    const double ratio = hasBaseline ? caseSeconds / baseline->second : 0;
    std::string met = "-";
    if (pair.goal.kind == Goal::Kind::RatioAtMost) {
      if (hasBaseline) met = ratio <= pair.goal.limit ? "yes" : "NO";
    } else if (pair.goal.kind == Goal::Kind::SecondsBelow) {
      met = caseSeconds < pair.goal.limit ? "yes" : "NO";
    }
    if (met == "NO") ++missed;
    char ratioText[16] = "-";
    if (hasBaseline) std::snprintf(ratioText, sizeof ratioText, "%.2f", ratio);
    std::printf(
        "%-62s %11s %11s %7s  %-12s %-4s %s\n", pair.name.c_str(), showTime(caseSeconds).c_str(),
        hasBaseline ? showTime(baseline->second).c_str() : "-", ratioText,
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
  benchmark::RegisterBenchmark(baselineName.c_str(), std::move(baseline))
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();
  pairs().push_back({name, baselineName, {}, goal});
}

void registerSum(const std::string& name, std::vector<std::string> parts, Goal goal) {
  pairs().push_back({name, "", std::move(parts), goal});
}

}  // namespace brimstack::bench

int main(int argc, char** argv) {
  using namespace brimstack::bench;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const WorkFolder folder;
  registerDrawingBenchmarks();
  registerLevelBenchmarks();
  registerLevelToolBenchmarks();
  registerEditorBenchmarks();
  registerPresentBenchmarks();
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printSummary(reporter.seconds());
  benchmark::Shutdown();
  return 0;
}

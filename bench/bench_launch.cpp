// Headless launch to the root tab bar, against a bare process.
//
// Each iteration runs zun-app as its own process (a first launch: a fresh
// sandbox each time, the manual clock, the demo server as the configured
// host) and waits for it to exit:
//   BM_BarePlatformProcess  sets up the platform and quits ("quit");
//   BM_LaunchToRootTabBar   launches the app and quits once the launch has
//                           put the window with its root controller on
//                           screen ("launch", then "quit").
//   BM_HelloWorldWithLibraries  a hello-world linked with libcurl, OpenSSL,
//                           ICU and SQLite, the floor of any build.
// Time: the process's whole life (wall clock, manual time). Counter
// peak_rss_MB: the highest peak resident set of the iterations (wait4's
// ru_maxrss). The launch's own cost is the difference of the two; the goal
// is within 50 ms and 40 MB of the bare process, and the bare process within
// 10 MiB of the hello-world.
//
// On a loaded machine the runs of one case drift against those of another,
// so the paired cases run the two processes one after the other in each
// iteration and report the medians of the differences (counters *_minus_*).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchSmoke.h"

namespace fs = std::filesystem;

namespace {

struct LaunchBenchFolder {
    fs::path root;
    LaunchBenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "zun-bench-launch-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root = pattern;
        std::ofstream(root / "bare.zun") << "quit\n";
        std::ofstream(root / "launch.zun") << "launch\nquit\n";
    }
    ~LaunchBenchFolder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

const LaunchBenchFolder& launchBenchFolder() {
    static const LaunchBenchFolder folder;
    return folder;
}

// Runs the program; answers its exit status and peak RSS (kB).
int launchBenchExec(const std::vector<std::string>& args, long& peakKilobytes) {
    std::vector<char*> argv;
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, STDOUT_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return -1;
    peakKilobytes = usage.ru_maxrss;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs zun-app with the script; answers its exit status and peak RSS (kB).
int launchBenchRun(const fs::path& script, const fs::path& home, long& peakKilobytes) {
    return launchBenchExec({ZUN_APP_PATH, "--home", home.string(), "--manual-clock", "--demo-server", ZUN_DEMO_SERVER,
                            "--script", script.string()},
                           peakKilobytes);
}

void launchBenchProcess(benchmark::State& state, const char* scriptName) {
    const auto& folder = launchBenchFolder();
    long peak = 0;
    int run = 0;
    for (auto _ : state) {
        const fs::path home = folder.root / ("home-" + std::string(scriptName) + "-" + std::to_string(run++));
        long kilobytes = 0;
        const auto start = std::chrono::steady_clock::now();
        const int status = launchBenchRun(folder.root / scriptName, home, kilobytes);
        const auto end = std::chrono::steady_clock::now();
        if (status != 0) {
            state.SkipWithError(("zun-app exited with status " + std::to_string(status) +
                                 " (a build without the app's AppDelegate cannot launch)")
                                    .c_str());
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        peak = std::max(peak, kilobytes);
        std::error_code ec;
        fs::remove_all(home, ec);
    }
    state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1024.0;
}

void BM_BarePlatformProcess(benchmark::State& state) {
    launchBenchProcess(state, "bare.zun");
}
BENCHMARK(BM_BarePlatformProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchIterations(20));

void BM_LaunchToRootTabBar(benchmark::State& state) {
    launchBenchProcess(state, "launch.zun");
}
BENCHMARK(BM_LaunchToRootTabBar)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchIterations(20));

// One run of a case of the paired benchmarks: seconds and peak RSS (kB).
struct LaunchBenchSample {
    double seconds = 0;
    long kilobytes = 0;
};

// "bare.zun" / "launch.zun" run zun-app with that script; "hello" the hello-world.
bool launchBenchSample(const std::string& which, int run, LaunchBenchSample& sample) {
    const auto& folder = launchBenchFolder();
    const fs::path home = folder.root / ("home-paired-" + which + "-" + std::to_string(run));
    const auto start = std::chrono::steady_clock::now();
    const int status = which == "hello" ? launchBenchExec({ZUN_HELLO_PATH}, sample.kilobytes)
                                        : launchBenchRun(folder.root / which, home, sample.kilobytes);
    sample.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::error_code ec;
    fs::remove_all(home, ec);
    return status == 0;
}

double launchBenchMedian(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Each iteration runs `first` then `second` (alternating which goes first);
// time: the pair's. Counters: the medians of second − first (ms, MB) and of
// each side's peak RSS (MB).
void launchBenchPaired(benchmark::State& state, const std::string& first, const std::string& second,
                       const std::string& name) {
    std::vector<double> milliseconds, megabytes, firstMB, secondMB;
    int run = 0;
    for (auto _ : state) {
        LaunchBenchSample a, b;
        const bool swap = run % 2 == 1;
        const bool ok = swap ? (launchBenchSample(second, run, b) && launchBenchSample(first, run, a))
                             : (launchBenchSample(first, run, a) && launchBenchSample(second, run, b));
        ++run;
        if (!ok) {
            state.SkipWithError("a process of the pair failed");
            return;
        }
        state.SetIterationTime(a.seconds + b.seconds);
        milliseconds.push_back((b.seconds - a.seconds) * 1000);
        megabytes.push_back(static_cast<double>(b.kilobytes - a.kilobytes) / 1024.0);
        firstMB.push_back(static_cast<double>(a.kilobytes) / 1024.0);
        secondMB.push_back(static_cast<double>(b.kilobytes) / 1024.0);
    }
    state.counters[name + "_ms"] = launchBenchMedian(milliseconds);
    state.counters[name + "_MB"] = launchBenchMedian(megabytes);
    state.counters["first_rss_MB"] = launchBenchMedian(firstMB);
    state.counters["second_rss_MB"] = launchBenchMedian(secondMB);
}

void BM_HelloWorldWithLibraries(benchmark::State& state) {
    long peak = 0;
    for (auto _ : state) {
        LaunchBenchSample sample;
        if (!launchBenchSample("hello", 0, sample)) {
            state.SkipWithError("the hello-world failed");
            return;
        }
        state.SetIterationTime(sample.seconds);
        peak = std::max(peak, sample.kilobytes);
    }
    state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_HelloWorldWithLibraries)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchIterations(20));

void BM_PairedLaunchAgainstBare(benchmark::State& state) {
    launchBenchPaired(state, "bare.zun", "launch.zun", "launch_minus_bare");
}
BENCHMARK(BM_PairedLaunchAgainstBare)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchIterations(20));

void BM_PairedBareAgainstHelloWorld(benchmark::State& state) {
    launchBenchPaired(state, "hello", "bare.zun", "bare_minus_hello");
}
BENCHMARK(BM_PairedBareAgainstHelloWorld)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchIterations(20));

}  // namespace

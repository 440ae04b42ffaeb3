// Headless launch to the root tab bar, against a bare process.
//
// Each iteration runs zun-app as its own process (a first launch: a fresh
// sandbox each time, the manual clock, the demo server as the configured
// host) and waits for it to exit:
//   BM_BarePlatformProcess  sets up the platform and quits ("quit");
//   BM_LaunchToRootTabBar   launches the app and quits once the launch has
//                           put the window with its root controller on
//                           screen ("launch", then "quit").
// Time: the process's whole life (wall clock, manual time). Counter
// peak_rss_MB: the highest peak resident set of the iterations (wait4's
// ru_maxrss). The launch's own cost is the difference of the two; the goal
// is within 50 ms and 40 MB of the bare process.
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

// Runs zun-app with the script; answers its exit status and peak RSS (kB).
int launchBenchRun(const fs::path& script, const fs::path& home, long& peakKilobytes) {
    const std::vector<std::string> args = {
        ZUN_APP_PATH,    "--home",        home.string(), "--manual-clock",
        "--demo-server", ZUN_DEMO_SERVER, "--script",    script.string(),
    };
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
BENCHMARK(BM_BarePlatformProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_LaunchToRootTabBar(benchmark::State& state) {
    launchBenchProcess(state, "launch.zun");
}
BENCHMARK(BM_LaunchToRootTabBar)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

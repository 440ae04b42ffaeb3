#include <time.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "AppHost/AppHost.h"
#include "AppHost/AppHostMemory.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/OpenGLES/PlatformGLContext.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIImage.h"
#include "PlatformTest.h"
#include "Support/ImageCache/ZUNImageCache.h"

namespace {
double measureThreadCPU() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Keeps the calling thread's CPU busy for `seconds` of its own CPU time.
void measureSpin(double seconds) {
    const double end = measureThreadCPU() + seconds;
    volatile unsigned sink = 0;
    while (measureThreadCPU() < end) sink = sink + 1;
}

AppHost::Options measureOptions(const std::filesystem::path& home) {
    AppHost::Options options;
    options.home = home;
    options.script = "inline";
    options.manualClock = true;
    return options;
}
}  // namespace

TEST_F(PlatformTest, AppHostWritesEachCommandsMainThreadCPU) {
    auto options = measureOptions(sandboxRoot() / "host");
    options.times = sandboxRoot() / "times.tsv";
    AppHost host(options);
    // One command busy on the main thread, one whose work runs on another
    // thread while the main thread waits: only the first counts.
    host.commands().add("spin", "spin", [](const auto&) {
        measureSpin(0.03);
        return AppHostCommands::Result{};
    });
    host.commands().add("spin-elsewhere", "spin-elsewhere", [](const auto&) {
        std::thread([] { measureSpin(0.03); }).join();
        return AppHostCommands::Result{};
    });
    std::istringstream script("# first\nspin\n\nspin-elsewhere\necho done\n");
    std::ostringstream out;
    ASSERT_EQ(host.run(script, out), 0);

    std::ifstream file(*options.times);
    std::string header;
    std::getline(file, header);
    EXPECT_EQ(header, "# line\tmain-thread CPU ms\twall ms\tcommand");
    struct Row {
        long line;
        double cpu, wall;
        std::string command;
    };
    std::vector<Row> rows;
    for (std::string text; std::getline(file, text);) {
        std::istringstream fields(text);
        Row row;
        fields >> row.line >> row.cpu >> row.wall;
        std::getline(fields >> std::ws, row.command);
        rows.push_back(row);
    }
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].line, 2);
    EXPECT_EQ(rows[0].command, "spin");
    EXPECT_GE(rows[0].cpu, 30);
    EXPECT_GE(rows[0].wall, rows[0].cpu * 0.99);
    EXPECT_EQ(rows[1].line, 4);
    EXPECT_EQ(rows[1].command, "spin-elsewhere");
    EXPECT_LT(rows[1].cpu, 15);
    EXPECT_GE(rows[1].wall, 30);
    EXPECT_EQ(rows[2].command, "echo done");
}

TEST_F(PlatformTest, AppHostRanksTheTapsByTheirMainThreadCPU) {
    AppHost host(measureOptions(sandboxRoot() / "host"));
    // Stand-ins for what a user does, and for a command that is not a tap,
    // each busy for the milliseconds its argument says.
    for (const char* name : {"tap", "open-url", "spin"}) {
        host.commands().add(name, name, [](const std::vector<std::string>& args) {
            measureSpin(std::stod(args.at(0)) / 1000);
            return AppHostCommands::Result{};
        });
    }
    std::istringstream script("tap 1\nspin 60\nopen-url 60\n# a comment\ntap 20\nslowest-taps 2\nslowest-taps x\n");
    std::ostringstream out;
    EXPECT_EQ(host.run(script, out), 1);
    const std::string text = out.str();
    const auto at = text.find("> slowest-taps 2\n");
    ASSERT_NE(at, std::string::npos) << text;
    std::istringstream lines(text.substr(at));
    std::string command, counts, first, second, next;
    std::getline(lines, command);
    std::getline(lines, counts);
    std::getline(lines, first);
    std::getline(lines, second);
    std::getline(lines, next);
    EXPECT_EQ(counts, "3 taps; main-thread CPU over a 60 Hz frame (16.7 ms): 2; over 50.0 ms: 1");
    EXPECT_EQ(first.substr(first.find(" ms ")), " ms  line 3  open-url 60") << first;
    EXPECT_GE(std::stod(first), 60);
    EXPECT_EQ(second.substr(second.find(" ms ")), " ms  line 5  tap 20") << second;
    EXPECT_EQ(next, "> slowest-taps x");
}

TEST_F(PlatformTest, AppHostListsTheCachesWhichAMemoryWarningEmpties) {
    const auto images = ZUNImageCache::sharedImageCache();
    images->setMaxMemoryCost(4 << 20);
    images->storeImage(UIImage::imageWithRGBAData(512, 512, std::vector<uint8_t>(512 * 512 * 4, 0xff)), false,
                       std::nullopt, "white", false);
    AppHost host(measureOptions(sandboxRoot() / "host"));
    std::istringstream script("caches\nmemory-warning\ncaches\n");
    std::ostringstream out;
    ASSERT_EQ(host.run(script, out), 0);
    const std::string text = out.str();
    EXPECT_NE(text.find("> caches\nimages: 1, 1.0 MiB (cap 4.0 MiB); "), std::string::npos) << text;
    EXPECT_NE(text.find("memory warning delivered\n> caches\nimages: 0, 0.0 MiB (cap 4.0 MiB); "), std::string::npos)
        << text;
    EXPECT_NE(text.find("; text layouts: 0 in "), std::string::npos) << text;
    EXPECT_NE(text.find("; GL stack: not loaded, 0 contexts\n"), std::string::npos) << text;
}

TEST_F(PlatformTest, AppHostTellsTheProcessCPUTimeSoFar) {
    AppHost host(measureOptions(sandboxRoot() / "host"));
    host.commands().add("spin", "spin", [](const auto&) {
        measureSpin(0.05);
        return AppHostCommands::Result{};
    });
    std::istringstream script("cpu\nspin\ncpu\n");
    std::ostringstream out;
    ASSERT_EQ(host.run(script, out), 0);
    std::vector<double> totals;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("process CPU ", 0) == 0) totals.push_back(std::stod(line.substr(12)));
    }
    ASSERT_EQ(totals.size(), 2u) << out.str();
    EXPECT_GE(totals[1] - totals[0], 0.048) << out.str();  // printed to the millisecond
}

TEST_F(PlatformTest, AppHostRefusesATimesFileItCannotWrite) {
    auto options = measureOptions(sandboxRoot() / "host");
    options.times = sandboxRoot() / "no-such-folder" / "times.tsv";
    EXPECT_THROW(AppHost host(options), std::runtime_error);
}

TEST_F(PlatformTest, AppHostReportsMemoryAndTheGLStack) {
    AppHost host(measureOptions(sandboxRoot() / "host"));
    std::istringstream script("memory\n");
    std::ostringstream out;
    ASSERT_EQ(host.run(script, out), 0);
    EXPECT_NE(out.str().find("> memory\nrss "), std::string::npos) << out.str();
    EXPECT_NE(out.str().find(" MiB; heap in use "), std::string::npos) << out.str();
    EXPECT_NE(out.str().find(" MiB; other anonymous "), std::string::npos) << out.str();
    EXPECT_NE(out.str().find(" mappings\n"), std::string::npos) << out.str();

    const AppHostMemory before = AppHostMemory::current();
    EXPECT_GT(before.residentBytes, before.glBytes);
    EXPECT_GE(before.anonymousBytes, before.glAnonymousBytes);
    // A block the program holds shows in the heap in use (where the
    // allocator is glibc's: the sanitizers' own leaves mallinfo2 empty).
    if (before.heapInUseBytes > 0) {
        auto block = std::make_unique<char[]>(8 << 20);
        block[0] = 1;
        EXPECT_GE(AppHostMemory::current().heapInUseBytes, before.heapInUseBytes + (8 << 20));
        block.reset();
    }

    std::string why;
    auto gl = PlatformGLContext::create(16, 16, &why);
    if (!gl) GTEST_SKIP() << "no GL here: " << why;
    const AppHostMemory withGL = AppHostMemory::current();
    EXPECT_GT(withGL.glMappings, 0);
    EXPECT_GT(withGL.glBytes, 0u);
}

TEST_F(PlatformTest, AppHostDeliversTheSystemsMemoryWarning) {
    int warnings = 0;
    auto token = NSNotificationCenter::defaultCenter()->addObserverForName(
        UIApplicationDidReceiveMemoryWarningNotification, nullptr, nullptr,
        [&warnings](const NSNotification&) { ++warnings; });
    AppHost host(measureOptions(sandboxRoot() / "host"));
    std::istringstream script("memory-warning\n");
    std::ostringstream out;
    ASSERT_EQ(host.run(script, out), 0);
    EXPECT_EQ(out.str(), "> memory-warning\nmemory warning delivered\n");
    EXPECT_EQ(warnings, 1);
    NSNotificationCenter::defaultCenter()->removeObserver(token);
}

// The app host's measuring: each command's main-thread CPU time (--times and
// "slowest-taps"), the process's CPU time ("cpu"), what it holds in memory
// ("memory") and in its caches ("caches"), and the system's memory warning
// ("memory-warning").
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "AppHost/AppHost.h"
#include "AppHost/AppHostMemory.h"
#include "General/Lists/TextLayout/ZUNTextLayoutCacheManager.h"
#include "Platform/CFNetwork/NSURLCache.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/OpenGLES/PlatformGLContext.h"
#include "Platform/UIKit/UIApplication.h"
#include "Support/ImageCache/ZUNImageCache.h"

namespace {
// The commands that stand for what a user does to open or leave a screen.
bool measureIsUserAction(const std::string& line) {
    static const char* const kActions[] = {"tap",  "tap-at", "long-press", "firm-press",
                                           "drag", "back",   "open-url",   "open-screen"};
    const auto words = AppHostCommands::split(line);
    if (words.empty()) return false;
    return std::any_of(std::begin(kActions), std::end(kActions),
                       [&](const char* action) { return words[0] == action; });
}

struct MeasuredAction {
    long line;
    std::string text;
    double cpuMilliseconds;
};

std::string measureMilliseconds(double milliseconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", milliseconds);
    return text;
}

std::string measureMiB(std::uint64_t bytes) {
    return measureMilliseconds(double(bytes) / (1024.0 * 1024.0));
}
}  // namespace

void AppHost::addMeasureCommands() {
    std::shared_ptr<std::ofstream> file;
    if (options_.times) {
        file = std::make_shared<std::ofstream>(*options_.times);
        if (!*file) throw std::runtime_error("cannot write the times file " + options_.times->string());
        *file << "# line\tmain-thread CPU ms\twall ms\tcommand\n";
    }
    auto actions = std::make_shared<std::vector<MeasuredAction>>();
    commands_.setTiming([file, actions](long line, const std::string& text, double cpuSeconds, double wallSeconds) {
        if (measureIsUserAction(text)) actions->push_back({line, text, cpuSeconds * 1e3});
        if (!file) return;
        char figures[64];
        std::snprintf(figures, sizeof figures, "%ld\t%.3f\t%.3f\t", line, cpuSeconds * 1e3, wallSeconds * 1e3);
        *file << figures << text << "\n" << std::flush;
    });
    commands_.add("slowest-taps", "slowest-taps [N]", [actions](const std::vector<std::string>& args) {
        std::size_t count = 8;
        if (!args.empty()) {
            try {
                count = std::stoul(args[0]);
            } catch (const std::exception&) {
                throw std::invalid_argument("expected a count: " + args[0]);
            }
        }
        auto ranked = *actions;
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](const auto& a, const auto& b) { return a.cpuMilliseconds > b.cpuMilliseconds; });
        const auto over = [&](double milliseconds) {
            return std::count_if(ranked.begin(), ranked.end(),
                                 [&](const auto& a) { return a.cpuMilliseconds > milliseconds; });
        };
        std::string text = std::to_string(ranked.size()) +
                           " taps; main-thread CPU over a 60 Hz frame (16.7 ms): " + std::to_string(over(1000.0 / 60)) +
                           "; over " + measureMilliseconds(AppHost::kTapBudgetMilliseconds) +
                           " ms: " + std::to_string(over(AppHost::kTapBudgetMilliseconds));
        for (std::size_t i = 0; i < std::min(count, ranked.size()); ++i) {
            text += "\n" + measureMilliseconds(ranked[i].cpuMilliseconds) + " ms  line " +
                    std::to_string(ranked[i].line) + "  " + ranked[i].text;
        }
        return AppHostCommands::Result{true, false, text};
    });
    commands_.add("cpu", "cpu", [](const auto&) {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
        char text[96];
        std::snprintf(text, sizeof text, "process CPU %.3f s (user %.3f, system %.3f)",
                      seconds(usage.ru_utime) + seconds(usage.ru_stime), seconds(usage.ru_utime),
                      seconds(usage.ru_stime));
        return AppHostCommands::Result{true, false, text};
    });
    commands_.add("memory", "memory", [](const auto&) {
        return AppHostCommands::Result{true, false, AppHostMemory::current().text()};
    });
    commands_.add("caches", "caches", [](const auto&) {
        const auto images = ZUNImageCache::sharedImageCache();
        const auto cap = [](std::uint64_t bytes) { return bytes ? measureMiB(bytes) + " MiB" : std::string("none"); };
        std::string text = "images: " + std::to_string(images->memoryCount()) + ", " +
                           measureMiB(images->totalMemoryCost()) + " MiB (cap " + cap(images->maxMemoryCost()) + ")";
        if (const auto answers = NSURLCache::sharedURLCache()) {
            text += "; URL answers in memory: " + measureMiB(answers->currentMemoryUsage()) + " MiB (cap " +
                    cap(answers->memoryCapacity()) + ")";
        }
        std::size_t layouts = 0;
        const auto& layoutCaches = ZUNTextLayoutCacheManager::manager()->caches();
        for (const auto& cache : layoutCaches) layouts += cache->count();
        text += "; text layouts: " + std::to_string(layouts) + " in " + std::to_string(layoutCaches.size()) +
                " caches; GL stack: " + (PlatformGLContext::isStackLoaded() ? "loaded" : "not loaded") + ", " +
                std::to_string(PlatformGLContext::liveContexts()) + " contexts";
        return AppHostCommands::Result{true, false, text};
    });
    commands_.add("memory-warning", "memory-warning", [](const auto&) {
        UIApplication::sharedApplication()->simulateMemoryWarning();
        NSRunLoop::mainRunLoop()->runUntilIdle(NSDefaultRunLoopMode);
        return AppHostCommands::Result{true, false, "memory warning delivered"};
    });
}

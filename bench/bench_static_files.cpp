// Static-files update: a 10,000-file package of which 1% changes per version.
// Each iteration offers the next version; the server side hands over a zip of
// the changed files only (made before the timed part), and the manager
// unpacks it, links the 9,900 unchanged files into the new version folder,
// switches the link, stores the record and hands the old folder to the
// background queue for removal.
//
// Counters: fetched_bytes (the zip of the changed files), whole_package_bytes
// (a zip of the whole version, what a full download would cost), and
// main_thread_cpu_ms: the main thread's own CPU time per update (its thread
// CPU clock; the loop sleeps until work arrives, so there is no polling in it).
// BM_UnzipChangedFiles is the yardstick: unpacking the same zip of changed
// files into an empty folder. BM_RefuseDeepNameArchive and
// BM_UnzipDeepestNameThatFits time the zip helper on names of hostile depth.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BenchSmoke.h"
#include "General/StaticFiles/ZUNStaticFilesInfoModel.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/PlatformSandbox.h"
#include "Support/Zip/ZipArchive.h"

namespace fs = std::filesystem;

namespace {

const int kFiles = benchSize(10000, 500);
const int kChanged = kFiles / 100;

std::string relativePath(int i) {
    if (i < 100) return "config/misc/file_" + std::to_string(i) + ".json";
    if (i < 1000) return "html/ps/html/page_" + std::to_string(i / 50) + "/t_" + std::to_string(i) + ".html";
    return "u9-res/game/g" + std::to_string(i / 500) + "/items/" + std::to_string(i) + ".json";
}

std::string content(int i, int revision) {
    std::string text =
        "{\"id\": " + std::to_string(i) + ", \"revision\": " + std::to_string(revision) + ", \"data\": \"";
    for (int k = 0; k < 40; ++k) text += std::to_string((i * 7919 + k * 104729 + revision) % 100003) + ",";
    return text + "\"}";
}

double threadCPUSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

struct Package {
    std::map<int, int> revisions;  // file index to revision
    std::int64_t version = 1;

    Json record() const {
        Json files = Json::array();
        for (const auto& [i, revision] : revisions) {
            files.push_back({{"path", relativePath(i)}, {"digest", std::to_string(revision)}});
        }
        return {{"version", version}, {"files", files}};
    }
};

void BM_UpdateOnePercentOfTenThousandFiles(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "zun-bench-static-XXXXXX").string();
    const fs::path root = mkdtemp(pattern.data());
    PlatformSandbox::setRoot(root / "device");
    auto manager = ZUNStaticFilesManager::manager();

    // Version 1, installed.
    Package package;
    const fs::path first = manager->staticFilesPathWithVersion(1);
    for (int i = 0; i < kFiles; ++i) {
        package.revisions[i] = 0;
        fs::create_directories((first / relativePath(i)).parent_path());
        std::ofstream(first / relativePath(i)) << content(i, 0);
    }
    manager->createSymbolicLinkForStaticFileWithDestPath(first.string());
    manager->saveToLocalWithFilesInfo(ZUNStaticFilesInfoModel::modelWithDictionary(package.record()));
    const std::string wholeZip = (root / "whole.zip").string();
    ZipArchive::createZipFileAtPath(wholeZip, first.string());
    const auto wholeBytes = fs::file_size(wholeZip);

    // The server: answers from what the iteration prepared.
    Json offered;
    std::string changedZip = (root / "changed.zip").string();
    ZUNStaticFilesManager::Server server;
    const auto queue = manager->updateQueue();
    server.filesInfo = [&offered, queue](std::int64_t, std::function<void(const Json&)> success, std::function<void()>,
                                         std::function<void()>) {
        dispatch_async(queue, [success, offered] { success(offered); });
    };
    server.package = [&changedZip, queue](std::int64_t, const std::vector<std::string>&, const std::string& path,
                                          std::function<void()> success, std::function<void()>) {
        dispatch_async(queue, [changedZip, path, success] {
            fs::copy_file(changedZip, path, fs::copy_options::overwrite_existing);
            success();
        });
    };
    manager->setServer(server);

    std::atomic<int> finished{0};
    auto token = NSNotificationCenter::defaultCenter()->addObserverForName(
        "", nullptr, nullptr, [&finished](const NSNotification& note) {
            if (note.name().rfind("ZUNStaticFilesManagerUpdate", 0) == 0) ++finished;
        });

    auto loop = NSRunLoop::mainRunLoop();
    double mainThreadSeconds = 0;
    std::uint64_t fetched = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        std::vector<ZipArchiveEntry> entries;
        for (int k = 0; k < kChanged; ++k) {
            const int i = (round * 37 + k * 97) % kFiles;
            package.revisions[i] = round;
            const std::string text = content(i, round);
            entries.push_back({relativePath(i), NSData(text.begin(), text.end())});
        }
        ++package.version;
        offered = package.record();
        ZipArchive::createZipFileAtPath(changedZip, entries);
        fetched = fs::file_size(changedZip);
        const int before = finished.load();
        state.ResumeTiming();

        const double cpuStart = threadCPUSeconds();
        manager->updateIfNeeded();
        // The loop sleeps until the manager queues work on the main thread.
        while (finished.load() == before || manager->isUpdating()) loop->runMode(NSDefaultRunLoopMode, 1.0);
        mainThreadSeconds += threadCPUSeconds() - cpuStart;
        // An update that did not install measured nothing worth a figure.
        if (manager->currentVersion() != package.version) {
            state.SkipWithError("the update did not install");
            break;
        }
    }
    NSNotificationCenter::defaultCenter()->removeObserver(token);

    state.counters["fetched_bytes"] = static_cast<double>(fetched);
    state.counters["whole_package_bytes"] = static_cast<double>(wholeBytes);
    state.counters["fetched_share_pct"] = 100.0 * static_cast<double>(fetched) / static_cast<double>(wholeBytes);
    state.counters["main_thread_cpu_ms"] =
        benchmark::Counter(mainThreadSeconds * 1000, benchmark::Counter::kAvgIterations);
    // Old version folders go on the background queue: wait for them before
    // removing the sandbox, so that nothing is left in the temporary folder.
    const fs::path trash = fs::path(manager->realDirectoryPath()).parent_path() / "static_trash";
    std::error_code ec;
    for (int i = 0; i < 6000 && fs::exists(trash, ec) && !fs::is_empty(trash, ec); ++i) {
        loop->runMode(NSDefaultRunLoopMode, 0.01);
    }
    fs::remove_all(root, ec);
    if (fs::exists(root)) state.SkipWithError("the sandbox could not be removed");
}

// The yardstick: the same kind of zip of 100 changed files unpacked into an empty folder.
void BM_UnzipChangedFiles(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "zun-bench-unzip-XXXXXX").string();
    const fs::path root = mkdtemp(pattern.data());
    std::vector<ZipArchiveEntry> entries;
    for (int k = 0; k < kChanged; ++k) {
        const int i = (37 + k * 97) % kFiles;
        const std::string text = content(i, 1);
        entries.push_back({relativePath(i), NSData(text.begin(), text.end())});
    }
    const std::string zip = (root / "changed.zip").string();
    ZipArchive::createZipFileAtPath(zip, entries);
    int round = 0;
    for (auto _ : state) {
        const std::string target = (root / ("out" + std::to_string(round++))).string();
        if (!ZipArchive::unzipFileAtPath(zip, target)) state.SkipWithError("unzip failed");
    }
    std::error_code ec;
    fs::remove_all(root, ec);
}

// Hostile names: an archive whose entry is as deep as a zip name can go
// (32,767 folders, 64 KB; the archive about 130 KB). Unpacking it, or
// checking it as the update does, is refused from the names alone. Counter:
// peak_rss_mb, the process's peak resident size after the run (run this case
// alone with --benchmark_filter for a figure of its own).
void BM_RefuseDeepNameArchive(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "zun-bench-deep-XXXXXX").string();
    const fs::path root = mkdtemp(pattern.data());
    std::string deep;
    while (deep.size() + 4 < 65535) deep += "d/";
    const std::string zip = (root / "deep.zip").string();
    ZipArchive::createZipFileAtPath(zip, {{deep + "x", NSData{'x'}}});
    const std::string target = (root / "out").string();
    for (auto _ : state) {
        NSErrorPtr error;
        if (ZipArchive::unzipFileAtPath(zip, target, &error) || !error || error->code() != ZipArchiveErrorNameTooLong) {
            state.SkipWithError("the deep names were not refused as too long");
        }
        if (ZipArchive::checkFileAtPath(zip, target)) state.SkipWithError("the check passed the deep names");
    }
    state.counters["archive_bytes"] = static_cast<double>(fs::file_size(zip));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024;
    std::error_code ec;
    fs::remove_all(root, ec);
}

// The deepest name this destination's file system takes (about 2,000 folders
// of one letter under a short temporary folder; the 4 KB archive of 1,900
// folders took 10.7 s and 546 MB before the names were checked in linear
// time): checked and unpacked.
void BM_UnzipDeepestNameThatFits(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "zun-bench-deep-XXXXXX").string();
    const fs::path root = mkdtemp(pattern.data());
    const std::size_t pathMax = static_cast<std::size_t>(::pathconf(root.c_str(), _PC_PATH_MAX));
    const std::string target = (root / "out").string();
    std::string deep;
    while (target.size() + 1 + deep.size() + 3 < pathMax) deep += "d/";
    deep += "x";
    const std::string zip = (root / "deep.zip").string();
    ZipArchive::createZipFileAtPath(zip, {{deep, NSData{'x'}}});
    for (auto _ : state) {
        NSErrorPtr error;
        if (!ZipArchive::unzipFileAtPath(zip, target, &error)) {
            state.SkipWithError(error ? error->localizedDescription().c_str() : "unzip failed");
            break;
        }
        state.PauseTiming();
        std::error_code ec;
        fs::remove_all(target, ec);
        state.ResumeTiming();
    }
    state.counters["folders"] = static_cast<double>(deep.size() / 2);
    state.counters["archive_bytes"] = static_cast<double>(fs::file_size(zip));
    std::error_code ec;
    fs::remove_all(root, ec);
}

}  // namespace

BENCHMARK(BM_RefuseDeepNameArchive)->Unit(benchmark::kMillisecond)->Iterations(benchIterations(5))->UseRealTime();
BENCHMARK(BM_UnzipDeepestNameThatFits)->Unit(benchmark::kMillisecond)->Iterations(benchIterations(5))->UseRealTime();
BENCHMARK(BM_UpdateOnePercentOfTenThousandFiles)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchIterations(5))
    ->UseRealTime();
BENCHMARK(BM_UnzipChangedFiles)->Unit(benchmark::kMillisecond)->Iterations(benchIterations(20))->UseRealTime();

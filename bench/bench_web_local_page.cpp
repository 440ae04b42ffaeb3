// Serving a 200 KB local page through the URL loading system: the local-page
// protocol (path normalised and confined, file read through the file URL
// loader, answer re-labelled) against loading the same file by its file URL.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BenchSandbox.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "General/Web/URLProtocols/ZUNHtmlURLProtocol.h"
#include "Platform/CFNetwork/NSURLConnection.h"

namespace {

constexpr std::size_t kPageBytes = 200 * 1024;

// Installs a package folder holding one 200 KB template; answers its file path.
const std::string& benchLocalPagePath() {
    static const std::string path = [] {
        benchSandbox();
        auto manager = ZUNStaticFilesManager::manager();
        const std::string folder = manager->staticFilesPathWithVersion(1);
        std::filesystem::create_directories(folder + "/html/ps/html");
        const std::string file = folder + "/html/ps/html/big_page.html";
        std::string body = "<html><body>";
        while (body.size() < kPageBytes - 16) body += "<p>local page text</p>";
        body.resize(kPageBytes - 14, ' ');
        body += "</body></html>";
        std::ofstream(file, std::ios::binary) << body;
        manager->createSymbolicLinkForStaticFileWithDestPath(folder);
        NSURLProtocol::registerClass<ZUNHtmlURLProtocol>();
        return file;
    }();
    return path;
}

void loadBenchPage(benchmark::State& state, const NSURL& url) {
    for (auto _ : state) {
        std::shared_ptr<NSURLResponse> response;
        NSErrorPtr error;
        auto data = NSURLConnection::sendSynchronousRequest(NSURLRequest(url), &response, &error);
        if (!data || data->size() != kPageBytes) {
            state.SkipWithError("the page did not load whole");
            return;
        }
        benchmark::DoNotOptimize(data->data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPageBytes));
}

void BM_LocalPage200KBThroughHtmlProtocol(benchmark::State& state) {
    benchLocalPagePath();
    loadBenchPage(state, *NSURL::URLWithString("html://html/ps/html/big_page.html?id=7"));
}
BENCHMARK(BM_LocalPage200KBThroughHtmlProtocol)->UseRealTime();

void BM_LocalPage200KBAsFileURL(benchmark::State& state) {
    loadBenchPage(state, NSURL::fileURLWithPath(benchLocalPagePath()));
}
BENCHMARK(BM_LocalPage200KBAsFileURL)->UseRealTime();

void BM_LocalPagePathNormalisation(benchmark::State& state) {
    const auto url = *NSURL::URLWithString("html://html/ps/html/sub/../article_detail.html?id=7#top");
    for (auto _ : state) benchmark::DoNotOptimize(ZUNHtmlURLProtocol::relativePathForURL(url));
}
BENCHMARK(BM_LocalPagePathNormalisation);

}  // namespace

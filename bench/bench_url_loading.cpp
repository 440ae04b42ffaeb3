// URL loading on loopback: small GETs through the whole layer (session,
// network thread, delivery; and the HTTP client layer's operation manager
// with the shared URL cache and JSON answers) against a bare libcurl loop in
// the same run, and 200 MB streamed from / to a file with the peak resident
// memory reported.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "BenchSandbox.h"
#include "BenchSmoke.h"
#include "FakeHTTPServer.h"
#include "Platform/CFNetwork/NSURLSession.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSOperationQueue.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Support/HTTP/HTTPRequestOperationManager.h"

namespace {
constexpr std::uint64_t kLargeSize = 200ull * 1024 * 1024;

FakeHTTPServer& server() {
    static FakeHTTPServer* shared = [] {
        auto* s = new FakeHTTPServer();
        s->setBodyRecordLimit(0);
        s->route("GET", "/small", FakeHTTPAnswer::text(200, std::string(200, 's')));
        // About 200 bytes of JSON, as the application server answers a small call.
        s->route("GET", "/small.json",
                 FakeHTTPAnswer::json(200, R"({"status":"ok","message":"","data":{"id":"5f2a9c","title":")" +
                                               std::string(120, 't') + R"(","count":12,"liked":true}})"));
        s->route("POST", "/upload", FakeHTTPAnswer::text(200, "stored"));
        s->route("GET", "/large", FakeHTTPAnswer::generated(kLargeSize));
        return s;
    }();
    return *shared;
}

// Peak resident memory (VmHWM) in MiB; resetPeak() starts a new peak.
double peakMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return -1;
}
double currentMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return -1;
}
void resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

size_t discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

// Counts signals; one waiter at a time. The waiter is woken only when the
// count it waits for is reached, not at every signal: a wake-up per request
// would put the benchmark's own thread on the pinned cores once per request.
class Waiter {
public:
    void signal() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (++count_ >= wanted_) changed_.notify_all();
    }
    void waitFor(long count) {
        std::unique_lock<std::mutex> lock(mutex_);
        wanted_ = count;
        changed_.wait(lock, [&] { return count_ >= count; });
        count_ -= count;
        wanted_ = 1;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    long count_ = 0;
    long wanted_ = 1;
};

std::shared_ptr<NSURLSession> benchSession(std::shared_ptr<NSURLSessionDelegate> delegate = nullptr) {
    auto configuration = NSURLSessionConfiguration::defaultSessionConfiguration();
    configuration->URLCache = nullptr;
    configuration->HTTPMaximumConnectionsPerHost = 16;
    return NSURLSession::sessionWithConfiguration(configuration, std::move(delegate),
                                                  dispatch_queue_create("bench.delivery", DISPATCH_QUEUE_SERIAL));
}
}  // namespace

// One request at a time, keep-alive connection, body discarded.
static void BM_BareCurlSmallGet(benchmark::State& state) {
    const std::string url = server().URL("/small");
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    for (auto _ : state) {
        if (curl_easy_perform(easy) != CURLE_OK) state.SkipWithError("curl failed");
    }
    curl_easy_cleanup(easy);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareCurlSmallGet)->UseRealTime();

static void BM_SessionSmallGet(benchmark::State& state) {
    auto session = benchSession();
    const NSURLRequest request(*NSURL::URLWithString(server().URL("/small")));
    Waiter waiter;
    for (auto _ : state) {
        session
            ->dataTaskWithRequest(request,
                                  [&](std::optional<NSData> data, auto, NSErrorPtr error) {
                                      if (error || !data) std::fprintf(stderr, "request failed\n");
                                      waiter.signal();
                                  })
            ->resume();
        waiter.waitFor(1);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["connections"] = server().connectionCount();
}
BENCHMARK(BM_SessionSmallGet)->UseRealTime();

// A stream of requests with sixteen in flight at a time: each finished
// request starts the next one, until a batch of 256 is done.
constexpr int kInFlight = 16;
constexpr int kBatch = 256;

static void BM_BareCurlMultiSmallGet16(benchmark::State& state) {
    const std::string url = server().URL("/small");
    CURLM* multi = curl_multi_init();
    std::vector<CURL*> handles;
    for (int i = 0; i < kInFlight; ++i) {
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, discard);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        handles.push_back(easy);
    }
    for (auto _ : state) {
        int started = 0, finished = 0;
        for (CURL* easy : handles) {
            curl_multi_add_handle(multi, easy);
            ++started;
        }
        while (finished < kBatch) {
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                ++finished;
                curl_multi_remove_handle(multi, message->easy_handle);
                if (started < kBatch) {
                    curl_multi_add_handle(multi, message->easy_handle);
                    ++started;
                }
            }
            if (finished < kBatch) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }
    for (CURL* easy : handles) curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_BareCurlMultiSmallGet16)->UseRealTime();

static void BM_SessionSmallGet16(benchmark::State& state) {
    auto session = benchSession();
    const NSURLRequest request(*NSURL::URLWithString(server().URL("/small")));
    Waiter waiter;
    std::atomic<int> started{0};
    std::function<void()> startOne = [&] {
        session
            ->dataTaskWithRequest(request,
                                  [&](std::optional<NSData> data, auto, NSErrorPtr error) {
                                      if (error || !data) std::fprintf(stderr, "request failed\n");
                                      if (started.fetch_add(1) < kBatch) startOne();
                                      waiter.signal();
                                  })
            ->resume();
    };
    for (auto _ : state) {
        started = kInFlight;
        for (int i = 0; i < kInFlight; ++i) startOne();
        waiter.waitFor(kBatch);
        started = kBatch;  // the late completions of this batch start nothing
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["connections"] = server().connectionCount();
}
BENCHMARK(BM_SessionSmallGet16)->UseRealTime();

// The HTTP client layer against bare libcurl, both in the same iteration
// (so both meet the same machine load): GETs of a small JSON answer through
// HTTPRequestOperationManager (operation queue, URL loading system with the
// shared URL cache, the JSON serializer and the callbacks on the completion
// queue), and the same GETs with one libcurl easy handle / multi handle.
// "ratio" is the manager's requests per second over libcurl's (the goals: at
// least 0.55 one at a time, at least 0.8 with 16 in flight).
namespace {
constexpr int kManagerBatch = 64;

std::shared_ptr<HTTPRequestOperationManager> benchManager() {
    benchSandbox();
    auto manager = std::make_shared<HTTPRequestOperationManager>(NSURL::URLWithString(server().baseURL()));
    manager->setCompletionQueue(dispatch_queue_create("bench.completion", DISPATCH_QUEUE_SERIAL));
    return manager;
}

// Request pairs (one through the manager, one through libcurl) made by this
// process so far, the short trial runs before each measured one included: for
// dividing counts taken over the whole process (perf stat: context switches,
// system calls) by the requests they paid for.
std::atomic<long> gRequestPairs{0};

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// count GETs through libcurl's multi interface, `inFlight` at a time.
void curlBatch(CURLM* multi, std::vector<CURL*>& handles, int inFlight, int count) {
    int started = 0, finished = 0;
    for (int i = 0; i < inFlight && started < count; ++i, ++started) curl_multi_add_handle(multi, handles[i]);
    while (finished < count) {
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            ++finished;
            curl_multi_remove_handle(multi, message->easy_handle);
            if (started < count) {
                curl_multi_add_handle(multi, message->easy_handle);
                ++started;
            }
        }
        if (finished < count) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
}

// onMain: the callbacks on the main queue (the default), the requests made
// there, and the benchmark's thread (the main thread) running the main loop
// while it waits; otherwise on a serial background queue.
void compareManagerWithCurl(benchmark::State& state, int inFlight, bool onMain = false) {
    const std::string url = server().URL("/small.json");
    auto manager = benchManager();
    if (onMain) manager->setCompletionQueue(nullptr);
    CURLM* multi = curl_multi_init();
    std::vector<CURL*> handles;
    for (int i = 0; i < inFlight; ++i) {
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, discard);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        handles.push_back(easy);
    }
    const int batch = inFlight == 1 ? kManagerBatch : kBatch;
    Waiter waiter;
    std::atomic<int> started{0};
    std::atomic<int> failures{0};
    std::atomic<int> done{0};
    const auto loop = NSRunLoop::mainRunLoop();
    auto finishedOne = [&] {
        if (onMain) {
            ++done;
        } else {
            waiter.signal();
        }
    };
    std::function<void()> startOne = [&] {
        manager->GET(
            "/small.json", nullptr,
            [&](const std::shared_ptr<HTTPRequestOperation>&, const Json&) {
                if (started.fetch_add(1) < batch) startOne();
                finishedOne();
            },
            [&](const std::shared_ptr<HTTPRequestOperation>&, const NSErrorPtr&) {
                failures.fetch_add(1);
                if (started.fetch_add(1) < batch) startOne();
                finishedOne();
            });
    };
    double curlSeconds = 0, managerSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        curlBatch(multi, handles, inFlight, batch);
        curlSeconds += secondsSince(start);

        start = std::chrono::steady_clock::now();
        started = inFlight;
        for (int i = 0; i < inFlight; ++i) startOne();
        if (onMain) {
            while (done.load() < batch) loop->runMode(NSDefaultRunLoopMode, 1.0);
            done = 0;
        } else {
            waiter.waitFor(batch);
        }
        managerSeconds += secondsSince(start);
        started = batch;  // the late completions of this batch start nothing
        gRequestPairs += batch;
    }
    for (CURL* easy : handles) curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
    if (failures.load() > 0) state.SkipWithError("a request failed");
    const double requests = static_cast<double>(state.iterations()) * batch;
    state.SetItemsProcessed(static_cast<int64_t>(requests) * 2);
    state.counters["curl_per_s"] = requests / curlSeconds;
    state.counters["manager_per_s"] = requests / managerSeconds;
    state.counters["ratio"] = curlSeconds / managerSeconds;
    state.counters["process_pairs"] = static_cast<double>(gRequestPairs.load());
}
}  // namespace

static void BM_ManagerVersusCurlGetOneAtATime(benchmark::State& state) {
    compareManagerWithCurl(state, 1);
}
BENCHMARK(BM_ManagerVersusCurlGetOneAtATime)->UseRealTime()->MinTime(benchMinTime(2));

static void BM_ManagerVersusCurlGet16InFlight(benchmark::State& state) {
    compareManagerWithCurl(state, kInFlight);
}
BENCHMARK(BM_ManagerVersusCurlGet16InFlight)->UseRealTime()->MinTime(benchMinTime(2));

// The same from the main thread, where the app makes its requests and hears
// their callbacks.
static void BM_ManagerVersusCurlGetOneAtATimeOnTheMainQueue(benchmark::State& state) {
    compareManagerWithCurl(state, 1, true);
}
BENCHMARK(BM_ManagerVersusCurlGetOneAtATimeOnTheMainQueue)->UseRealTime()->MinTime(benchMinTime(2));

static void BM_ManagerVersusCurlGet16InFlightOnTheMainQueue(benchmark::State& state) {
    compareManagerWithCurl(state, kInFlight, true);
}
BENCHMARK(BM_ManagerVersusCurlGet16InFlightOnTheMainQueue)->UseRealTime()->MinTime(benchMinTime(2));

// For reading the ratios above: the manager's GET carries the header fields
// the app's requests carry (Accept-Language, User-Agent) and asks for
// compressed answers (Accept-Encoding), which the bare libcurl loop does not
// send. Here two bare loops in one iteration, the plain one and one sending
// the fields of a request the manager made; "ratio" is the second one's
// requests per second over the plain one's: what those fields alone cost
// libcurl and the server.
static void BM_BareCurlGetWithTheManagersHeaderFields(benchmark::State& state) {
    const std::string url = server().URL("/small.json");
    auto manager = benchManager();
    Waiter waiter;
    manager->GET(
        "/small.json", nullptr, [&](const auto&, const Json&) { waiter.signal(); },
        [&](const auto&, const NSErrorPtr&) { waiter.signal(); });
    waiter.waitFor(1);
    curl_slist* fields = nullptr;
    const auto requests = server().requests();
    for (const auto& [name, value] : requests.back().headers) {
        if (name == "Host") continue;  // libcurl adds it
        fields = curl_slist_append(fields, (name + ": " + value).c_str());
    }
    CURL* plain = curl_easy_init();
    CURL* withFields = curl_easy_init();
    for (CURL* easy : {plain, withFields}) {
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, discard);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    }
    curl_easy_setopt(withFields, CURLOPT_HTTPHEADER, fields);
    double plainSeconds = 0, fieldsSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kManagerBatch; ++i) curl_easy_perform(plain);
        plainSeconds += secondsSince(start);
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < kManagerBatch; ++i) curl_easy_perform(withFields);
        fieldsSeconds += secondsSince(start);
    }
    curl_easy_cleanup(plain);
    curl_easy_cleanup(withFields);
    curl_slist_free_all(fields);
    state.counters["ratio"] = plainSeconds / fieldsSeconds;
}
BENCHMARK(BM_BareCurlGetWithTheManagersHeaderFields)->UseRealTime()->MinTime(benchMinTime(2));

// What one thread hand-off costs on this machine, for reading the ratios
// above: a block sent to a serial queue (a pool thread wakes) that wakes the
// waiting caller again, i.e. two hand-offs per iteration. The manager's
// request pays two more than a libcurl loop: caller -> network thread and
// network thread -> completion queue.
static void BM_SerialQueueRoundTrip(benchmark::State& state) {
    const auto queue = dispatch_queue_create("bench.hand-off", DISPATCH_QUEUE_SERIAL);
    Waiter waiter;
    for (auto _ : state) {
        dispatch_async(queue, [&] { waiter.signal(); });
        waiter.waitFor(1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SerialQueueRoundTrip)->UseRealTime();

// 200 MB from a file on disk to the server, streamed.
static void BM_SessionUpload200MBFromFile(benchmark::State& state) {
    const std::string path = (std::filesystem::temp_directory_path() / "zun-bench-upload.bin").string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        std::string block(1 << 20, 'u');
        for (std::uint64_t i = 0; i < kLargeSize / block.size(); ++i)
            out.write(block.data(), static_cast<long>(block.size()));
    }
    auto session = benchSession();
    NSURLRequest request(*NSURL::URLWithString(server().URL("/upload")));
    request.setHTTPMethod("POST");
    Waiter waiter;
    double peak = 0, before = 0;
    for (auto _ : state) {
        before = currentMiB();
        resetPeak();
        session
            ->uploadTaskWithRequest(request, NSURL::fileURLWithPath(path),
                                    [&](auto, auto, NSErrorPtr error) {
                                        if (error)
                                            std::fprintf(stderr, "upload failed: %s\n",
                                                         error->localizedDescription().c_str());
                                        waiter.signal();
                                    })
            ->resume();
        waiter.waitFor(1);
        peak = peakMiB();
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLargeSize));
    state.counters["RSS_before_MiB"] = before;
    state.counters["VmHWM_MiB"] = peak;
}
BENCHMARK(BM_SessionUpload200MBFromFile)->Iterations(benchIterations(2))->UseRealTime()->Unit(benchmark::kMillisecond);

// 200 MB from the server to a temporary file, streamed.
static void BM_SessionDownload200MBToFile(benchmark::State& state) {
    auto session = benchSession();
    const NSURLRequest request(*NSURL::URLWithString(server().URL("/large")));
    Waiter waiter;
    double peak = 0, before = 0;
    std::uint64_t size = 0;
    for (auto _ : state) {
        before = currentMiB();
        resetPeak();
        session
            ->downloadTaskWithRequest(request,
                                      [&](std::optional<NSURL> location, auto, NSErrorPtr error) {
                                          if (error || !location) {
                                              std::fprintf(stderr, "download failed\n");
                                          } else {
                                              size = std::filesystem::file_size(location->path());
                                          }
                                          waiter.signal();
                                      })
            ->resume();
        waiter.waitFor(1);
        peak = peakMiB();
    }
    if (size != kLargeSize) state.SkipWithError("the downloaded file has the wrong size");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLargeSize));
    state.counters["RSS_before_MiB"] = before;
    state.counters["VmHWM_MiB"] = peak;
}
BENCHMARK(BM_SessionDownload200MBToFile)->Iterations(benchIterations(2))->UseRealTime()->Unit(benchmark::kMillisecond);

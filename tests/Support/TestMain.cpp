// The test executables' main.
//
// By default it runs GoogleTest as usual: CTest starts one process per test
// (the frozen singletons need a fresh process), with --gtest_filter naming it.
//
// With --zun_fork_each it runs every test of the executable (or of one shard,
// --zun_shard=<index>/<count>) in a process of its own, forked from this one
// before any test ran: each test starts from the state a fresh process has
// after static initialisation, without paying for the process start again.
// The tests run one after another; a test that does not finish within
// --zun_timeout=<seconds> (300 by default) is killed. A passing test shows one
// line; a failing one shows everything it printed. Exit status 0 when every
// test passed, 1 otherwise, with a list of the failed tests at the end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/CFNetwork/PlatformURLLoader.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/OnceBlock.h"
#include "Platform/Foundation/PlatformNumberText.h"

namespace {

// A test may leave blocks of background queues or URL transfers under way (a
// store written after the screen that asked for it is gone, a download whose
// answer is delivered on a background queue). exit() runs the static
// destructors while they run, and they would read what was just destroyed:
// the tests end when nothing has been under way for three short turns in a
// row (a finished transfer hands its answer to a queue), or after a few
// seconds of waiting for work that waits on the main thread.
int testMainFinish(int status) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (int quiet = 0; quiet < 3 && std::chrono::steady_clock::now() < deadline;) {
        const bool busy = PlatformDispatchBusyCount() > 0 || PlatformURLLoader::sharedTransferCount() > 0;
        quiet = busy ? 0 : quiet + 1;
        ::usleep(1000);
    }
    return status;
}

// A completion destroyed without being run fails the test that was running:
// a request, an upload or a load that never reports is a fault the test would
// not otherwise see. A test that loses blocks on purpose says so with an
// OnceBlockLossRecorder (tests/Support/OnceBlockLossRecorder.h), which takes
// the reports while it lives. A loss outside any test (static destruction,
// say) is a line on stderr.
void testMainReportLostBlock(const OnceBlockOrigin& madeAt) {
    if (testing::UnitTest::GetInstance()->current_test_info()) {
        ADD_FAILURE_AT(madeAt.file, static_cast<int>(madeAt.line))
            << "a OnceBlock made here (" << madeAt.function
            << ") was destroyed without being run; a test that loses it on purpose holds an OnceBlockLossRecorder";
    } else {
        std::fprintf(stderr, "OnceBlock made at %s:%u (%s) was destroyed without being run\n", madeAt.file, madeAt.line,
                     madeAt.function);
    }
}

struct TestMainOptions {
    bool forkEach = false;
    long shardIndex = 0;
    long shardCount = 1;
    unsigned timeoutSeconds = 300;
};

// A whole unsigned decimal number below a billion (shard numbers, seconds).
bool testMainReadNumber(std::string_view text, long& out) {
    const std::optional<std::int64_t> value = PlatformNumberText::integerFromText(text, /*allowSign=*/false);
    if (!value || *value >= 1000000000) return false;
    out = static_cast<long>(*value);
    return true;
}

// Takes this file's own flags out of argv; false with a message on a malformed one.
bool testMainTakeOptions(int& argc, char** argv, TestMainOptions& options) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--zun_fork_each") {
            options.forkEach = true;
        } else if (arg.rfind("--zun_shard=", 0) == 0) {
            const std::string_view value = arg.substr(std::strlen("--zun_shard="));
            const auto slash = value.find('/');
            if (slash == std::string_view::npos || !testMainReadNumber(value.substr(0, slash), options.shardIndex) ||
                !testMainReadNumber(value.substr(slash + 1), options.shardCount) || options.shardCount < 1 ||
                options.shardIndex >= options.shardCount) {
                std::fprintf(stderr, "--zun_shard wants <index>/<count> with index < count, not \"%s\"\n",
                             std::string(value).c_str());
                return false;
            }
        } else if (arg.rfind("--zun_timeout=", 0) == 0) {
            long seconds = 0;
            if (!testMainReadNumber(arg.substr(std::strlen("--zun_timeout=")), seconds) || seconds < 1) {
                std::fprintf(stderr, "--zun_timeout wants a number of seconds, not \"%s\"\n", argv[i]);
                return false;
            }
            options.timeoutSeconds = static_cast<unsigned>(seconds);
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    return true;
}

bool testMainIsDisabled(const char* name) {
    return std::strncmp(name, "DISABLED_", std::strlen("DISABLED_")) == 0;
}

// Every enabled test of the executable, as "Suite.Name", in registration order.
std::vector<std::string> testMainAllTests() {
    std::vector<std::string> names;
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const testing::TestInfo& info = *suite.GetTestInfo(t);
            if (testMainIsDisabled(info.test_suite_name()) || testMainIsDisabled(info.name())) continue;
            names.push_back(std::string(info.test_suite_name()) + "." + info.name());
        }
    }
    return names;
}

std::string testMainDescribe(int status, unsigned timeoutSeconds) {
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) {
        if (WTERMSIG(status) == SIGALRM) return "timed out after " + std::to_string(timeoutSeconds) + " s";
        return std::string("killed by signal ") + std::to_string(WTERMSIG(status)) + " (" +
               strsignal(WTERMSIG(status)) + ")";
    }
    return "status " + std::to_string(status);
}

void testMainCopyToStdout(std::FILE* file) {
    std::rewind(file);
    char buffer[8192];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) std::fwrite(buffer, 1, n, stdout);
    std::fflush(stdout);
}

int testMainForkEach(const TestMainOptions& options) {
    if (!GTEST_FLAG_GET(filter).empty() && GTEST_FLAG_GET(filter) != "*") {
        std::fprintf(stderr, "--zun_fork_each runs whole shards; choose tests with ctest -R or --gtest_filter alone\n");
        return 2;
    }
    const std::vector<std::string> all = testMainAllTests();
    std::vector<std::string> failed;
    long ran = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (static_cast<long>(i % static_cast<std::size_t>(options.shardCount)) != options.shardIndex) continue;
        const std::string& name = all[i];
        std::fflush(nullptr);  // nothing buffered may be written twice
        // What the test prints goes to a file of its own, shown only if it fails.
        std::FILE* const output = std::tmpfile();
        const pid_t child = ::fork();
        if (child < 0) {
            std::perror("fork");
            return 1;
        }
        if (child == 0) {
            if (output) {
                ::dup2(::fileno(output), STDOUT_FILENO);
                ::dup2(::fileno(output), STDERR_FILENO);
                std::setvbuf(stdout, nullptr, _IOLBF, 0);  // an abort loses no finished line
            }
            // SIGALRM's default action ends the process; the parent reports it as a time-out.
            ::alarm(options.timeoutSeconds);
            GTEST_FLAG_SET(filter, name);
            std::exit(testMainFinish(
                RUN_ALL_TESTS()));  // exit, not _exit: the leak check and static destructors run as usual
        }
        ++ran;
        int status = 0;
        while (::waitpid(child, &status, 0) < 0) {
            if (errno != EINTR) {
                std::perror("waitpid");
                return 1;
            }
        }
        const bool passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (passed) {
            std::printf("[zun] OK %s\n", name.c_str());
        } else {
            failed.push_back(name + ": " + testMainDescribe(status, options.timeoutSeconds));
            std::printf("[zun] %s printed:\n", failed.back().c_str());
            if (output) testMainCopyToStdout(output);
        }
        if (output) std::fclose(output);
    }
    std::printf("\n[zun] %ld tests in their own processes (shard %ld of %ld), %zu failed\n", ran, options.shardIndex,
                options.shardCount, failed.size());
    for (const std::string& line : failed) std::printf("[zun] FAILED %s\n", line.c_str());
    return failed.empty() ? 0 : 1;
}

}  // namespace

// fontconfig keeps a few allocations of its first font match for the life of
// the process (its cache of the configuration's substitutions), which the leak
// checker reports at exit; they are not ours to free. libsrt, which the media
// plugin's libavformat brings in, keeps an error object per thread under a
// thread key its static constructor makes when the plugin loads; the checker
// was seen to report the loading thread's one at exit, now and then.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libsrt-gnutls.so\n";
}

// AddressSanitizer's runtime follows the dynamic TLS blocks of loaded plugins
// by watching __tls_get_addr, and guesses each block's bounds from the
// address alone; where a block happens to sit at 16 bytes past a page start it
// reads a header that is not there, and the leak checker's tracer then scans a
// range of garbage and crashes at exit (seen after the face search, whose
// OpenCV libraries keep thread-local data, depending only on where the test
// binary's pieces landed). Those blocks are heap blocks the thread's vector
// of TLS blocks points to, so the scan still reaches them without the watch.
// A setting made outside (ASAN_OPTIONS) wins over this default.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

int main(int argc, char** argv) {
    // Mesa keeps its shader cache below ~/.cache and writes it from a thread of
    // its own: tests have no business in the user's cache, and with that thread
    // about, the leak checker's scan at the end of a test process that had drawn
    // through OpenGL ES was seen to crash under load. A setting made outside wins.
    ::setenv("MESA_SHADER_CACHE_DISABLE", "true", /*overwrite=*/0);
    // The software rasteriser otherwise keeps a pool of threads of its own for
    // the life of the process; the leak checker's stop-the-world tracer was
    // seen to crash on them at exit under load. Drawing on the calling thread
    // gives the same pixels.
    ::setenv("LP_NUM_THREADS", "0", /*overwrite=*/0);
    TestMainOptions options;
    if (!testMainTakeOptions(argc, argv, options)) return 2;
    testing::InitGoogleMock(&argc, argv);
    OnceBlockReports::setReporter(testMainReportLostBlock);
    if (!options.forkEach) return testMainFinish(RUN_ALL_TESTS());
    return testMainForkEach(options);
}

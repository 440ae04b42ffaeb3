// The store and the crash capture across the death of a process: the tests
// run this executable again as a child (with a filter naming the child's
// test and the sandbox to use) and kill it or let it crash.
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "AnalyticsTrackerFixture.h"
#include "Platform/Foundation/PlatformSandbox.h"

namespace {

constexpr const char* kChildRootVariable = "ZUN_ANALYTICS_CHILD_ROOT";
constexpr const char* kChildPipeVariable = "ZUN_ANALYTICS_CHILD_PIPE";

// Runs one test of this executable in a child process on the given sandbox.
// Everything the child needs is made before fork(): between fork() and exec
// only async-signal-safe calls run.
pid_t runChild(const std::string& test, const std::string& root, int pipeFd = -1) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text(*entry);
        if (text.rfind("ASAN_OPTIONS=", 0) != 0) environment.emplace_back(text);
    }
    environment.push_back(std::string(kChildRootVariable) + "=" + root);
    environment.push_back(std::string(kChildPipeVariable) + "=" + std::to_string(pipeFd));
    // The child's own handlers must see the signals, not the sanitizer's.
    const char* asan = std::getenv("ASAN_OPTIONS");
    environment.push_back(std::string("ASAN_OPTIONS=") + (asan && *asan ? std::string(asan) + ":" : "") +
                          "handle_segv=0:handle_abort=0:handle_sigbus=0:handle_sigfpe=0");
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter=" + test;
    char* argv[] = {program.data(), filter.data(), nullptr};
    const pid_t pid = fork();
    if (pid == 0) {
        execve(argv[0], argv, envp.data());
        _exit(127);
    }
    return pid;
}

// The child side: only when started by runChild.
class AnalyticsChild : public AnalyticsTrackerTest {
protected:
    void SetUp() override {
        if (!std::getenv(kChildRootVariable)) GTEST_SKIP() << "runs only as a child of the process tests";
        AnalyticsTrackerTest::SetUp();
        PlatformSandbox::setRoot(std::getenv(kChildRootVariable));
    }
};

TEST_F(AnalyticsChild, RecordsUntilKilled) {
    const int fd = std::atoi(std::getenv(kChildPipeVariable));
    tracker->startTrackerWithAppKey(kTrackerTestAppKey, "1.0", "AppStore", false);
    for (int i = 0;; ++i) {
        tracker->trackEvent("k" + std::to_string(i));
        if (i % 10 == 9) {
            tracker->performAndWait([](DADatabase*) {});  // every step so far has run (and committed)
            const int done = i + 1;
            if (write(fd, &done, sizeof done) != sizeof done) _exit(3);
        }
    }
}

TEST_F(AnalyticsChild, CrashesWithASignal) {
    tracker->startTrackerWithAppKey(kTrackerTestAppKey, "1.0", "AppStore", false);
    tracker->enableCrashReporting();
    tracker->trackEvent("before the crash");
    tracker->performAndWait([](DADatabase*) {});
    // A real fault: a write to a page that may not be written.
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(page, MAP_FAILED);
    *static_cast<volatile int*>(page) = 1;  // SIGSEGV
    _exit(4);
}

class AnalyticsProcessTest : public AnalyticsTrackerTest {
protected:
    std::string childRoot() const { return (sandboxRoot() / "device").string(); }
};

TEST_F(AnalyticsProcessTest, AKillBetweenStepsLosesNothingCommitted) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = runChild("AnalyticsChild.RecordsUntilKilled", childRoot(), fds[1]);
    ASSERT_GT(pid, 0);
    close(fds[1]);
    int acknowledged = 0;
    while (acknowledged < 300) {
        int done = 0;
        ASSERT_EQ(read(fds[0], &done, sizeof done), static_cast<ssize_t>(sizeof done));
        acknowledged = done;
    }
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

    const auto records = storedRecords();  // every line parses and passes the format
    ASSERT_GE(records.size(), static_cast<std::size_t>(acknowledged) + 1);
    EXPECT_EQ(records[0]["dataType"], "s");
    for (std::size_t i = 1; i < records.size(); ++i) {
        EXPECT_EQ(records[i]["eventId"], "k" + std::to_string(i - 1));  // in order, no gap
    }
}

TEST_F(AnalyticsProcessTest, ACrashRecordIsWrittenBySignalAndSentAtTheNextStart) {
    const pid_t pid = runChild("AnalyticsChild.CrashesWithASignal", childRoot());
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    tracker->startTrackerWithAppKey(kTrackerTestAppKey, "1.0", "AppStore", /*autoUpload*/ true);
    ASSERT_TRUE(receiver->waitForUploads(1));
    settle();
    const auto upload = receiver->uploads()[0];
    ASSERT_TRUE(upload.accepted()) << upload.rejection;
    const auto crashes = upload.events("da_crash");
    ASSERT_EQ(crashes.size(), 1u);
    const auto& attributes = crashes[0]["attributes"];
    EXPECT_EQ(attributes["name"], "Signal 11");
    EXPECT_FALSE(attributes["callstack"].get<std::string>().empty());
    EXPECT_TRUE(attributes.contains("threadName"));
    // The crash belongs to the child's session, whose opening line is sent too.
    const auto openings = upload.linesOfType("s");
    ASSERT_EQ(openings.size(), 2u);
    EXPECT_EQ(crashes[0]["sessionUuid"], openings[0]["sessionUuid"]);
    EXPECT_EQ(upload.events("before the crash").size(), 1u);

    // Sent once: the next start finds no crash file.
    tracker->upload();
    settle();
    const auto all = receiver->uploads();
    for (std::size_t i = 1; i < all.size(); ++i) EXPECT_TRUE(all[i].events("da_crash").empty());
}

TEST_F(AnalyticsProcessTest, AtMostTenCrashRecordsPerProcess) {
    tracker->startTrackerWithAppKey(kTrackerTestAppKey, "1.0", "AppStore", false);
    for (int i = 0; i < 11; ++i) RIVizodud::saveUnhandledExceptionInfo(std::string("E"), std::string("f1\nf2"));
    tracker->logoutUser();  // behind the crash records on the queue
    const auto records = storedRecords();
    const auto crashes = std::count_if(records.begin(), records.end(), [](const nlohmann::ordered_json& record) {
        return record["dataType"] == "e" && record["eventId"] == "da_crash";
    });
    EXPECT_EQ(crashes, 10);
    EXPECT_FALSE(RIVizodud::getBacktrace().empty());
}

}  // namespace

// zun-app as a person runs it: its own process, commands typed on standard input.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "PlatformTest.h"

extern char** environ;

namespace {

// zun-app started with pipes for its standard input and output (standard
// error joins the output). The destructor kills it if it still runs.
class AppHostProcess {
public:
    explicit AppHostProcess(const std::vector<std::string>& arguments) {
        int in[2];
        int out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
        std::vector<std::string> all{ZUN_APP_EXECUTABLE};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& argument : all) argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        input_ = in[1];
        output_ = out[0];
    }
    ~AppHostProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (input_ >= 0) ::close(input_);
        if (output_ >= 0) ::close(output_);
    }
    AppHostProcess(const AppHostProcess&) = delete;
    AppHostProcess& operator=(const AppHostProcess&) = delete;

    bool started() const { return pid_ > 0; }
    void closeInput() {
        if (input_ >= 0) ::close(input_);
        input_ = -1;
    }
    bool type(const std::string& text) const {
        return ::write(input_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }
    // Waits (real time, up to timeoutSeconds) for the process to end, reading
    // its output meanwhile; its exit status, or none when it still runs.
    std::optional<int> waitForExit(double timeoutSeconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd readable{output_, POLLIN, 0};
            if (::poll(&readable, 1, 20) > 0) {
                char buffer[4096];
                const ssize_t got = ::read(output_, buffer, sizeof buffer);
                if (got > 0) output.append(buffer, static_cast<std::size_t>(got));
            }
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
        }
        return std::nullopt;
    }

    std::string output;

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
};

using AppHostProcessTest = PlatformTest;

// "quit" ends the session although standard input stays open (a terminal
// nobody closed, a pipe whose writer lives on).
TEST_F(AppHostProcessTest, QuitEndsAnInteractiveSessionWhileTheInputStaysOpen) {
    AppHostProcess app({"--home", (sandboxRoot() / "home").string(), "--manual-clock"});
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(app.type("echo hello\nquit\n"));
    const auto status = app.waitForExit(60);
    ASSERT_TRUE(status) << "zun-app still runs after quit; it printed:\n" << app.output;
    EXPECT_EQ(*status, 0) << app.output;
    EXPECT_EQ(app.output, "> echo hello\nhello\n> quit\n");
}

// The exit status: 0 for a session that ended (quit or the end of its
// input), failed typed commands included; 1 when a script stopped at a
// failing command; 2 when the host could not start.
TEST_F(AppHostProcessTest, TheExitStatusTellsAFailedScriptFromACleanQuitAndABadStart) {
    const std::string home = (sandboxRoot() / "home").string();
    const auto script = sandboxRoot() / "failing.zun";
    {
        std::ofstream file(script);
        file << "echo one\nbogus\necho never\n";
    }
    struct Case {
        std::string name;
        std::vector<std::string> arguments;
        std::string typed;
        int status;
    };
    const std::vector<Case> cases = {
        {"typed commands, one failing, then quit", {"--home", home, "--manual-clock"}, "bogus\nquit\n", 0},
        {"typed commands up to the end of the input", {"--home", home, "--manual-clock"}, "echo hi\n", 0},
        {"a script stopping at a failing command", {"--home", home, "--script", script.string()}, "", 1},
        {"a script that cannot be read", {"--home", home, "--script", (sandboxRoot() / "none.zun").string()}, "", 2},
        {"an unknown option", {"--colour"}, "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppHostProcess app(c.arguments);
        ASSERT_TRUE(app.started());
        ASSERT_TRUE(app.type(c.typed));
        if (c.typed.find("quit") == std::string::npos) app.closeInput();
        const auto status = app.waitForExit(60);
        ASSERT_TRUE(status) << app.output;
        EXPECT_EQ(*status, c.status) << app.output;
        if (c.status == 1) EXPECT_EQ(app.output.find("never"), std::string::npos) << app.output;
    }
}

}  // namespace

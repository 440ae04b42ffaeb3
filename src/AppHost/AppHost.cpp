#include "AppHost/AppHost.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

#include "AppHost/ApplicationServer/AppHostDemoServer.h"
#include "Platform/CFNetwork/PlatformQuiet.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformSandbox.h"
#include "Wrenlet/SDK/WrenletSDK.h"
#include "Wrenlet/XMPP/XMPPLogging.h"
#include "Wrenlet/XMPP/XMPPSocket.h"
#include "Wrenlet/XMPP/XMPPStream.h"

namespace {
const char* const kUsageRest =
    "  --script FILE      read commands from FILE and stop at the first failing one (default: standard input)\n"
    "  --demo-server DIR  serve the JSON fixtures in DIR as the application server on 127.0.0.1 and point\n"
    "                     the app's configured host at it (the bundle is copied under the home folder); the\n"
    "                     chat server beside it (its \"chat\" entries) takes the app's chat connection\n"
    "  --manual-clock     \"advance\" moves the clock at once instead of waiting in real time\n"
    "  --times FILE       write each command's main-thread CPU time and wall time to FILE (milliseconds,\n"
    "                     one line per command: line number, CPU, wall, the command; tab-separated)\n";

// The help text, with the defaults this build and environment give.
std::string appHostUsage() {
    return "usage: zun-app [--home DIR] [--bundle DIR] [--script FILE] [--demo-server DIR] [--manual-clock]\n"
           "               [--times FILE]\n"
           "  --home DIR         the device's sandbox root (app container and keychain; default: $ZUN_HOME, else\n"
           "                     $XDG_DATA_HOME/zun-app, else ~/.local/share/zun-app)\n"
           "  --bundle DIR       the app bundle (default: $ZUN_BUNDLE, else the resources/ folder of the source\n"
           "                     tree zun-app was built from; now " +
           PlatformSandbox::defaultBundlePath().string() + ")\n" + kUsageRest;
}

double parseSeconds(const std::string& text) {
    std::size_t used = 0;
    double seconds = -1;
    try {
        seconds = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || !std::isfinite(seconds) || seconds < 0)
        throw std::invalid_argument("not a number of seconds: " + text);
    return seconds;
}
}  // namespace

std::shared_ptr<AppHostLineReader> AppHostLineReader::start(int fd) {
    auto reader = std::shared_ptr<AppHostLineReader>(new AppHostLineReader());
    // The thread keeps the reader alive; it is left blocked in read() when the
    // session ends while the input stays open (the process then stops).
    std::thread([reader, fd] { reader->readAll(fd); }).detach();
    return reader;
}

std::optional<std::string> AppHostLineReader::next() {
    std::lock_guard lock(mutex_);
    if (lines_.empty()) return std::nullopt;
    std::string line = std::move(lines_.front());
    lines_.pop_front();
    return line;
}

bool AppHostLineReader::ended() const {
    std::lock_guard lock(mutex_);
    return ended_ && lines_.empty();
}

void AppHostLineReader::readAll(int fd) {
    // Plain read(2) on the descriptor: no stdio stream (and so no stream
    // lock that an exit-time flush would wait for) is held while it blocks.
    std::string partial;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        partial.append(buffer, static_cast<std::size_t>(got));
        std::size_t start = 0;
        for (std::size_t end; (end = partial.find('\n', start)) != std::string::npos; start = end + 1) {
            std::lock_guard lock(mutex_);
            lines_.push_back(partial.substr(start, end - start));
        }
        partial.erase(0, start);
    }
    std::lock_guard lock(mutex_);
    if (!partial.empty()) lines_.push_back(std::move(partial));
    ended_ = true;
}

std::optional<AppHost::Options> AppHost::parseArguments(int argc, const char* const* argv, std::string& message) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        if (arg == "--help" || arg == "-h") {
            message = appHostUsage();
            return std::nullopt;
        } else if (arg == "--manual-clock") {
            options.manualClock = true;
        } else if (arg == "--home" || arg == "--bundle" || arg == "--script" || arg == "--demo-server" ||
                   arg == "--times") {
            auto v = value();
            if (!v) {
                message = arg + " needs a value\n" + appHostUsage();
                return std::nullopt;
            }
            (arg == "--home"     ? options.home
             : arg == "--bundle" ? options.bundle
             : arg == "--script" ? options.script
             : arg == "--times"  ? options.times
                                 : options.demoServer) = *v;
        } else {
            message = "unknown argument \"" + arg + "\"\n" + appHostUsage();
            return std::nullopt;
        }
    }
    return options;
}

std::string AppHost::inputFile(const std::string& path) const {
    const std::filesystem::path file(path);
    if (file.is_absolute() || !options_.script) return path;
    return (options_.script->parent_path() / file).string();
}

AppHost::AppHost(Options options) : options_(std::move(options)) {
    if (options_.home) PlatformSandbox::setRoot(*options_.home);
    if (options_.bundle) PlatformSandbox::setBundlePath(*options_.bundle);
    if (options_.manualClock) {
        PlatformClock::useManualClock();
        // Each step of the clock lets what it started answer at its own
        // instant (see advance()).
        PlatformClock::setAdvanceSettle([this] { waitIdle(kWaitIdleTimeout); });
    }
    // The standard output carries what the commands answer; the chat
    // library's traffic lines go beside the other logs.
    XMPPSetLogSink([](int, const std::string& line) { std::cerr << "XMPP: " << line << "\n"; });
    if (options_.demoServer) {
        demoServer_ = std::make_unique<AppHostDemoServer>(*options_.demoServer);
        // A fresh copy of the bundle that names this run's server.
        const auto bundleCopy = PlatformSandbox::root() / "DemoBundle";
        std::filesystem::remove_all(bundleCopy);
        demoServer_->useAsConfiguredHost(bundleCopy, PlatformSandbox::bundlePath());
        useDemoChat();
    }
    addBuiltInCommands();
    addAppCommands();
    addDeviceCommands();
    addCameraCommands();
    addMeasureCommands();
    addCensusCommands();
}

AppHost::~AppHost() {
    if (options_.manualClock) PlatformClock::setAdvanceSettle(nullptr);
    XMPPSetLogSink(nullptr);
}

void AppHost::addBuiltInCommands() {
    commands_.add("help", "help", [this](const auto&) {
        return AppHostCommands::Result{true, false, "commands:\n" + commands_.help()};
    });
    commands_.add("quit", "quit", [](const auto&) { return AppHostCommands::Result{true, true, ""}; });
    commands_.add("echo", "echo TEXT...", [](const std::vector<std::string>& args) {
        std::string text;
        for (const auto& word : args) text += (text.empty() ? "" : " ") + word;
        return AppHostCommands::Result{true, false, text};
    });
    commands_.add("advance", "advance SECONDS", [this](const std::vector<std::string>& args) {
        if (args.size() != 1) throw std::invalid_argument("expected one number of seconds");
        advance(parseSeconds(args[0]));
        return AppHostCommands::Result{};
    });
    // A person watching a tour sees it move on: one line a section on the
    // standard error, with the wall time so far; the standard output (the
    // transcript) gets nothing.
    commands_.add("section", "section TITLE...", [this](const std::vector<std::string>& args) {
        if (args.empty()) throw std::invalid_argument("expected the section's title");
        std::string title;
        for (const auto& word : args) title += (title.empty() ? "" : " ") + word;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
        char elapsed[32];
        std::snprintf(elapsed, sizeof elapsed, "%.1f", seconds);
        std::cerr << "zun-app: [" << ++sections_ << "] " << title << " (" << elapsed << " s)" << std::endl;
        return AppHostCommands::Result{};
    });
    commands_.add("home", "home", [](const auto&) {
        return AppHostCommands::Result{true, false, PlatformSandbox::root().string()};
    });
}

void AppHost::useDemoChat() {
    const auto* chat = demoServer_->chat();
    if (!chat) {
        std::cerr << "zun-app: chat is not available in this demo: " << demoServer_->chatFailure() << "\n";
        return;
    }
    // The chat library finds its server from the account's domain; the demo's
    // runs here, and its own certificate (made for that domain) is the one
    // more root the connection trusts. Verification stays on. The library
    // (its stream and message store) is made when the app first uses the
    // chat, not for the host.
    WrenletSDK::setUpWhenMade([port = chat->port(), certificate = chat->certificateFile()](WrenletSDK& sdk) {
        const auto stream = sdk.xmppStream();
        stream->setHostName("127.0.0.1");
        stream->setHostPort(port);
        stream->setTLSExtraCAFile(certificate);
    });
}

bool AppHost::waitIdle(double timeoutSeconds) {
    auto* chat = demoServer_ ? demoServer_->chat() : nullptr;
    if (!chat) return PlatformRunUntilQuiet(timeoutSeconds);
    // The chat connection's bytes travel outside the run loop and the
    // transfers the quiet check sees: idle also needs the chat server to have
    // nothing left to read, handle or write, and the app's chat I/O nothing
    // left to read or hand on. Both note the activity when they finish, so
    // the wait sleeps until then.
    return PlatformRunUntilQuiet(timeoutSeconds, [chat] { return chat->busy() || XMPPSocket::ioBusy(); });
}

void AppHost::advance(double seconds) {
    auto loop = NSRunLoop::mainRunLoop();
    if (PlatformClock::isManual()) {
        // What is under way (an answer, a background block) finishes at the
        // instant it was started, before the clock moves: on the manual
        // clock nothing depends on how fast the loopback servers answered.
        waitIdle(kWaitIdleTimeout);
        PlatformClock::advance(seconds);
        loop->runUntilIdle(NSDefaultRunLoopMode);
        return;
    }
    const double end = PlatformClock::now() + seconds;
    for (double left = seconds; left > 0; left = end - PlatformClock::now()) loop->runMode(NSDefaultRunLoopMode, left);
    loop->runUntilIdle(NSDefaultRunLoopMode);
}

int AppHost::run(std::istream& in, std::ostream& out) {
    // The exit status (docs/app-host.md, "How the process ends"): 1 only
    // when a script stopped at a failing command; typed commands that fail
    // are reported and the session goes on, so quitting it is clean.
    const bool fromScript = options_.script.has_value();
    const bool allOk = commands_.run(in, out, /*stopOnError=*/fromScript);
    return allOk || !fromScript ? 0 : 1;
}

int AppHost::run() {
    if (options_.script) {
        std::ifstream script(*options_.script);
        if (!script) {
            std::cerr << "zun-app: cannot read script " << options_.script->string() << "\n";
            return 2;
        }
        return run(script, std::cout);
    }
    // Interactive: a reader thread collects lines while the main run loop
    // keeps turning; commands run on the main thread between turns.
    auto input = AppHostLineReader::start(STDIN_FILENO);
    auto loop = NSRunLoop::mainRunLoop();
    for (;;) {
        std::optional<std::string> line = input->next();
        if (!line) {
            if (input->ended()) break;
            loop->runMode(NSDefaultRunLoopMode, 0.02);
            continue;
        }
        std::istringstream one(*line);
        std::ostringstream result;
        commands_.run(one, result, false);
        std::cout << result.str() << std::flush;
        if (AppHostCommands::split(*line) == std::vector<std::string>{"quit"}) break;
    }
    return 0;
}

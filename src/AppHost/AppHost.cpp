#include "AppHost/AppHost.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

#include "AppHost/ApplicationServer/AppHostDemoServer.h"
#include "Platform/CFNetwork/PlatformURLLoader.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformSandbox.h"

namespace {
const char* const kUsage =
    "usage: zun-app [--home DIR] [--bundle DIR] [--script FILE] [--demo-server DIR] [--manual-clock]\n"
    "  --home DIR         the device's sandbox root (app container and keychain)\n"
    "  --bundle DIR       the app bundle (default: resources/)\n"
    "  --script FILE      read commands from FILE and stop at the first failing one (default: standard input)\n"
    "  --demo-server DIR  serve the JSON fixtures in DIR as the application server on 127.0.0.1 and point\n"
    "                     the app's configured host at it (the bundle is copied under the home folder)\n"
    "  --manual-clock     \"advance\" moves the clock at once instead of waiting in real time\n";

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

std::optional<AppHost::Options> AppHost::parseArguments(int argc, const char* const* argv, std::string& message) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        if (arg == "--help" || arg == "-h") {
            message = kUsage;
            return std::nullopt;
        } else if (arg == "--manual-clock") {
            options.manualClock = true;
        } else if (arg == "--home" || arg == "--bundle" || arg == "--script" || arg == "--demo-server") {
            auto v = value();
            if (!v) {
                message = arg + " needs a value\n" + kUsage;
                return std::nullopt;
            }
            (arg == "--home"     ? options.home
             : arg == "--bundle" ? options.bundle
             : arg == "--script" ? options.script
                                 : options.demoServer) = *v;
        } else {
            message = "unknown argument \"" + arg + "\"\n" + kUsage;
            return std::nullopt;
        }
    }
    return options;
}

AppHost::AppHost(Options options) : options_(std::move(options)) {
    if (options_.home) PlatformSandbox::setRoot(*options_.home);
    if (options_.bundle) PlatformSandbox::setBundlePath(*options_.bundle);
    if (options_.manualClock) PlatformClock::useManualClock();
    if (options_.demoServer) {
        demoServer_ = std::make_unique<AppHostDemoServer>(*options_.demoServer);
        // A fresh copy of the bundle that names this run's server.
        const auto bundleCopy = PlatformSandbox::root() / "DemoBundle";
        std::filesystem::remove_all(bundleCopy);
        demoServer_->useAsConfiguredHost(bundleCopy, PlatformSandbox::bundlePath());
    }
    addBuiltInCommands();
    addAppCommands();
    addDeviceCommands();
}

AppHost::~AppHost() = default;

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
    commands_.add("home", "home", [](const auto&) {
        return AppHostCommands::Result{true, false, PlatformSandbox::root().string()};
    });
}

bool AppHost::waitIdle(double timeoutSeconds) {
    // Idle: the main loop has run what was ready, and no transfer and no
    // block of a background queue has been under way for a few turns of
    // waiting (answers and results come back through the main queue).
    auto loop = NSRunLoop::mainRunLoop();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    int quietTurns = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        loop->runUntilIdle(NSDefaultRunLoopMode);
        const bool busy = PlatformURLLoader::shared().transferCount() > 0 || PlatformDispatchBusyCount() > 0;
        loop->runMode(NSDefaultRunLoopMode, 0.02);
        quietTurns = busy ? 0 : quietTurns + 1;
        if (quietTurns >= 3) {
            loop->runUntilIdle(NSDefaultRunLoopMode);
            return true;
        }
    }
    return false;
}

void AppHost::advance(double seconds) {
    auto loop = NSRunLoop::mainRunLoop();
    if (PlatformClock::isManual()) {
        loop->runUntilIdle(NSDefaultRunLoopMode);
        PlatformClock::advance(seconds);
        loop->runUntilIdle(NSDefaultRunLoopMode);
        return;
    }
    const double end = PlatformClock::now() + seconds;
    for (double left = seconds; left > 0; left = end - PlatformClock::now()) loop->runMode(NSDefaultRunLoopMode, left);
    loop->runUntilIdle(NSDefaultRunLoopMode);
}

int AppHost::run(std::istream& in, std::ostream& out) {
    const bool fromScript = options_.script.has_value();
    return commands_.run(in, out, /*stopOnError=*/fromScript) ? 0 : 1;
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
    std::mutex mutex;
    std::deque<std::string> lines;
    std::atomic<bool> inputEnded{false};
    std::thread reader([&] {
        std::string line;
        while (std::getline(std::cin, line)) {
            std::lock_guard<std::mutex> lock(mutex);
            lines.push_back(line);
        }
        inputEnded = true;
    });
    reader.detach();
    auto loop = NSRunLoop::mainRunLoop();
    bool allOk = true;
    for (;;) {
        std::optional<std::string> line;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (!lines.empty()) {
                line = std::move(lines.front());
                lines.pop_front();
            }
        }
        if (!line) {
            if (inputEnded) break;
            loop->runMode(NSDefaultRunLoopMode, 0.02);
            continue;
        }
        std::istringstream one(*line);
        std::ostringstream result;
        const bool ok = commands_.run(one, result, false);
        std::cout << result.str() << std::flush;
        allOk = allOk && ok;
        if (AppHostCommands::split(*line) == std::vector<std::string>{"quit"}) break;
    }
    return allOk ? 0 : 1;
}

#pragma once
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "AppHost/AppHostCommands.h"

// The headless app process: sets up the device's sandbox and bundle, runs the
// main run loop and carries out commands between its turns.
class AppHost {
public:
    struct Options {
        std::optional<std::filesystem::path> home;    // sandbox root; default PlatformSandbox's
        std::optional<std::filesystem::path> bundle;  // app bundle; default resources/
        std::optional<std::filesystem::path> script;  // commands; default standard input
        bool manualClock = false;                     // "advance" moves a manual clock instead of waiting
    };

    // Parses the command line; on a usage error or --help answers none and
    // writes the reason or the help text to `message`.
    static std::optional<Options> parseArguments(int argc, const char* const* argv, std::string& message);

    explicit AppHost(Options options);

    AppHostCommands& commands() { return commands_; }

    // Runs the script (stopping at its first failing command) or standard
    // input (reporting failures and going on) until "quit" or the end of the
    // input. Answers the process exit status.
    int run(std::istream& in, std::ostream& out);
    int run();

    // Lets the main run loop run for `seconds`: real time on the real clock,
    // the manual clock moved forward otherwise.
    void advance(double seconds);

private:
    void addBuiltInCommands();

    Options options_;
    AppHostCommands commands_;
};

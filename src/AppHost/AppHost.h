#pragma once
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "AppHost/AppHostCommands.h"
#include "AppHost/AppHostPictures.h"
#include "Platform/Foundation/Json.h"

class AppHostDemoServer;
class UIApplicationDelegate;
class UIViewController;

// The lines typed on an interactive session's input, read by a thread of its
// own so the main run loop keeps turning while nobody types. The thread owns
// the reader with the caller and reads the descriptor with read(2), holding
// no stdio stream lock, so a session may end (and the process stop) while the
// input stays open. next() and ended() are for one consumer thread.
class AppHostLineReader {
public:
    static std::shared_ptr<AppHostLineReader> start(int fd);
    // The oldest line not taken yet (without its "\n"), or none for now.
    std::optional<std::string> next();
    // The input ended and every line was taken.
    bool ended() const;

private:
    AppHostLineReader() = default;
    void readAll(int fd);

    mutable std::mutex mutex_;
    std::deque<std::string> lines_;
    bool ended_ = false;
};

// The headless app process: sets up the device's sandbox and bundle, runs the
// main run loop and carries out commands between its turns, as a person
// drives the app: launch it, look at the screen ("tree"), touch, type,
// scroll, go back, open URLs, quick actions and pushes from outside, send it
// to the background and back, and let time pass.
class AppHost {
public:
    struct Options {
        std::optional<std::filesystem::path> home;        // sandbox root; default PlatformSandbox's
        std::optional<std::filesystem::path> bundle;      // app bundle; default PlatformSandbox::defaultBundlePath()
        std::optional<std::filesystem::path> script;      // commands; default standard input
        std::optional<std::filesystem::path> demoServer;  // serve these fixtures as the configured host
        bool manualClock = false;                         // "advance" moves a manual clock instead of waiting
        std::optional<std::filesystem::path> times;       // each command's main-thread CPU and wall time
    };

    // What the host knows of the app: how to make its application delegate
    // (the process's UIApplicationMain class) and where its app event log is.
    // Either may be absent while the app does not provide it; the commands
    // that need it then fail saying so.
    struct Application {
        std::function<std::shared_ptr<UIApplicationDelegate>()> delegateFactory;
        std::function<std::string()> appEventLog;  // lines, each ending in "\n"
        // The app's screen of that class name made with the arguments (null
        // when the app has no such screen or refuses the arguments), for
        // "open-screen".
        std::function<std::shared_ptr<UIViewController>(const std::string& className, const Json& arguments)>
            makeScreen;
        // Whether a user is logged in now (the census says so).
        std::function<bool()> loggedIn;
    };

    // Parses the command line; on a usage error or --help answers none and
    // writes the reason or the help text to `message`.
    static std::optional<Options> parseArguments(int argc, const char* const* argv, std::string& message);

    // Sets up the sandbox and the bundle; with demoServer, starts the demo
    // server and points the bundle's configured host at it (throws
    // std::runtime_error when its fixtures cannot be read).
    explicit AppHost(Options options);
    ~AppHost();

    void setApplication(Application application) { application_ = std::move(application); }
    AppHostCommands& commands() { return commands_; }
    // Null without --demo-server.
    AppHostDemoServer* demoServer() const { return demoServer_.get(); }

    // Runs the script (stopping at its first failing command) or standard
    // input (reporting failures and going on) until "quit" or the end of the
    // input. Answers the process exit status.
    int run(std::istream& in, std::ostream& out);
    int run();

    // Lets the main run loop run for `seconds`: real time on the real clock,
    // the manual clock moved forward otherwise.
    void advance(double seconds);
    // Runs the main run loop until nothing is ready and no network transfer
    // is under way (nor anything on its way through the demo's chat server),
    // without moving the clock; false when that did not happen within
    // timeoutSeconds of real time.
    bool waitIdle(double timeoutSeconds);

    // How long wait-idle waits at most (real seconds).
    static constexpr double kWaitIdleTimeout = 20;
    // How long notification-action waits for the app's completion.
    static constexpr double kNotificationActionWait = 10;
    // A contact sheet's width in pixels unless its command gives one.
    static constexpr int kContactSheetWidth = 1600;
    // The main-thread CPU a tap that opens a screen may take ("slowest-taps"
    // counts the taps over it).
    static constexpr double kTapBudgetMilliseconds = 50;

    // A file a command names: a relative path is taken from the script's
    // folder when commands come from a script, else from the working folder.
    std::string inputFile(const std::string& path) const;

private:
    void addBuiltInCommands();
    void addAppCommands();
    void addDeviceCommands();
    void addCameraCommands();
    void addMeasureCommands();
    void addCensusCommands();
    // Points the chat library at the demo's chat server (or says why there is
    // none).
    void useDemoChat();

    Options options_;
    Application application_;
    std::unique_ptr<AppHostDemoServer> demoServer_;
    AppHostCommands commands_;
    AppHostPictures pictures_;
    bool launched_ = false;
    // The sections a session announced (`section`) and when it started.
    int sections_ = 0;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

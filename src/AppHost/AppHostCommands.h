#pragma once
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

// The app host's command language: one command per line, words separated by
// blanks, "#" starts a comment. Commands are registered by name, so each part
// of the app adds its own (launch, tree, tap, open-url, ...).
class AppHostCommands {
public:
    struct Result {
        bool ok = true;
        bool quit = false;
        std::string message;  // printed after the command; an error text when !ok
    };
    using Handler = std::function<Result(const std::vector<std::string>& args)>;

    void add(const std::string& name, const std::string& usage, Handler handler);
    // A command whose argument is the rest of its line as written (JSON,
    // text with blanks and quotes, "#" included): the handler gets it as the
    // one argument, or no argument when the rest is blank.
    void addTakingRestOfLine(const std::string& name, const std::string& usage, Handler handler);
    bool has(const std::string& name) const { return commands_.count(name) != 0; }

    // Runs one line. Unknown commands and bad arguments are errors, not crashes:
    // a handler throws std::invalid_argument for bad arguments (the message
    // gets the command's usage) and another std::exception when the app is
    // not in a state for the command (the message as it is).
    Result execute(const std::string& line);

    // Runs lines until "quit", the end of input, or (when stopOnError) the
    // first failing command. Echoes each command as "> line" and its message;
    // a failure as "error: line N: message", N counting every line read so
    // far (comments and blank lines too, across calls). Returns false when a
    // command failed.
    bool run(std::istream& in, std::ostream& out, bool stopOnError);

    std::string help() const;

    // Called after each command run() runs, with its line's number (as in
    // error messages), the line, and the main thread's CPU time and the wall
    // time the command took, in seconds (commands run on the main thread).
    using Timing = std::function<void(long line, const std::string& text, double cpuSeconds, double wallSeconds)>;
    void setTiming(Timing timing) { timing_ = std::move(timing); }

    static std::vector<std::string> split(const std::string& line);

private:
    struct Entry {
        std::string usage;
        Handler handler;
        bool restOfLine = false;
    };
    std::map<std::string, Entry> commands_;
    long linesRead_ = 0;
    Timing timing_;
};

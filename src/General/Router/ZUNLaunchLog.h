#pragma once
#include <mutex>
#include <string>
#include <vector>

// The shell's own record of what it did: every launch set-up step in the
// order it ran, with its outcome, and afterwards the shell's events (opened
// URLs, quick actions, entries that could not be routed). A step whose
// service is not installed is recorded as "not available", never left out.
// The app host's "log" command prints it. Thread-safe (two set-up steps run
// on a background queue).
class ZUNLaunchLog {
public:
    enum class Status { Done, NotNeeded, NotAvailable, Failed };
    struct Line {
        std::string phase;  // "launch", "first-launch", "after-update", "every-launch", "foreground", "event", "route",
                            // "web", "store"
        std::string step;
        Status status = Status::Done;
        std::string detail;
    };

    static ZUNLaunchLog& shared();

    void record(std::string phase, std::string step, Status status, std::string detail = {});
    void done(std::string phase, std::string step, std::string detail = {}) {
        record(std::move(phase), std::move(step), Status::Done, std::move(detail));
    }
    void notAvailable(std::string phase, std::string step, std::string what) {
        record(std::move(phase), std::move(step), Status::NotAvailable, std::move(what));
    }
    void failed(std::string phase, std::string step, std::string detail = {}) {
        record(std::move(phase), std::move(step), Status::Failed, std::move(detail));
    }

    // A write to one of the app's own stores (a draft, a send kept for a
    // retry, a record kept for later) that did not happen: one "failed" line
    // of the phase "store" naming the store and what was not written (stderr
    // has it too). A write that happened records nothing. Answers `written`,
    // so a caller with a failure path of its own goes on from it.
    static bool storeWrite(bool written, std::string store, std::string what);

    std::vector<Line> lines() const;
    // Only the lines of one phase, in order.
    std::vector<Line> linesOfPhase(const std::string& phase) const;
    // One line per record: "<n> <phase> <step>: <status>[ (<detail>)]".
    std::string text() const;
    void clear();

    // "done", "not needed", "not available", "failed".
    static const char* statusText(Status status);

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

// The app's record of what it did: every launch set-up step in the order it
// ran, with its outcome, and afterwards the app's events (opened URLs, quick
// actions, entries that could not be routed, screens and services not
// available, writes to its own stores that failed). A step whose service is
// not installed is recorded as "not available", never left out. The app
// host's "log" command prints it. Thread-safe (two set-up steps run on a
// background queue).
//
// A ring of the newest kCapacity lines: past it the oldest go, the order of
// the others kept. A launch writes about thirty lines, so the ring holds a
// launch and hundreds of events after it, while a long session (a failing
// store writes a line per attempt) stays within a few hundred kilobytes.
class ZUNAppEventLog {
public:
    static constexpr std::size_t kCapacity = 1000;

    enum class Status { Done, NotNeeded, NotAvailable, Failed };
    struct Line {
        std::string phase;  // "launch", "first-launch", "after-update", "every-launch", "foreground", "event", "route",
                            // "web", "store"
        std::string step;
        Status status = Status::Done;
        std::string detail;
    };

    static ZUNAppEventLog& shared();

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

    // The lines kept, oldest first.
    std::vector<Line> lines() const;
    // Only the lines of one phase, in order.
    std::vector<Line> linesOfPhase(const std::string& phase) const;
    // One line per record kept: "<n> <phase> <step>: <status>[ (<detail>)]",
    // n counting every record since the start (or the last clear), so lines
    // that went show as a gap before the first.
    std::string text() const;
    // Drops every line and starts the count again.
    void clear();

    // "done", "not needed", "not available", "failed".
    static const char* statusText(Status status);

private:
    mutable std::mutex mutex_;
    std::deque<Line> lines_;
    // Lines recorded and gone from the ring since the last clear.
    std::uint64_t dropped_ = 0;
};

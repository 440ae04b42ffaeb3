#include "General/Router/ZUNAppEventLog.h"

#include <cstdio>

ZUNAppEventLog& ZUNAppEventLog::shared() {
    static ZUNAppEventLog log;
    return log;
}

void ZUNAppEventLog::record(std::string phase, std::string step, Status status, std::string detail) {
    Line line{std::move(phase), std::move(step), status, std::move(detail)};
    if (status == Status::NotAvailable || status == Status::Failed) {
        std::fprintf(stderr, "[shell] %s %s: %s (%s)\n", line.phase.c_str(), line.step.c_str(), statusText(status),
                     line.detail.c_str());
    }
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back(std::move(line));
    if (lines_.size() > kCapacity) {
        lines_.pop_front();
        ++dropped_;
    }
}

bool ZUNAppEventLog::storeWrite(bool written, std::string store, std::string what) {
    if (!written) shared().failed("store", std::move(store), std::move(what));
    return written;
}

std::vector<ZUNAppEventLog::Line> ZUNAppEventLog::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return {lines_.begin(), lines_.end()};
}

std::vector<ZUNAppEventLog::Line> ZUNAppEventLog::linesOfPhase(const std::string& phase) const {
    std::vector<Line> result;
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& line : lines_) {
        if (line.phase == phase) result.push_back(line);
    }
    return result;
}

std::string ZUNAppEventLog::text() const {
    std::vector<Line> kept;
    std::uint64_t number = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        kept.assign(lines_.begin(), lines_.end());
        number = dropped_;
    }
    std::string out;
    for (const auto& line : kept) {
        out += std::to_string(++number) + " " + line.phase + " " + line.step + ": " + statusText(line.status);
        if (!line.detail.empty()) out += " (" + line.detail + ")";
        out += "\n";
    }
    return out;
}

void ZUNAppEventLog::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
    dropped_ = 0;
}

const char* ZUNAppEventLog::statusText(Status status) {
    switch (status) {
        case Status::Done:
            return "done";
        case Status::NotNeeded:
            return "not needed";
        case Status::NotAvailable:
            return "not available";
        case Status::Failed:
            return "failed";
    }
    return "failed";
}

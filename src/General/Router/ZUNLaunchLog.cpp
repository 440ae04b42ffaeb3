#include "General/Router/ZUNLaunchLog.h"

#include <cstdio>

ZUNLaunchLog& ZUNLaunchLog::shared() {
    static ZUNLaunchLog log;
    return log;
}

void ZUNLaunchLog::record(std::string phase, std::string step, Status status, std::string detail) {
    Line line{std::move(phase), std::move(step), status, std::move(detail)};
    if (status == Status::NotAvailable || status == Status::Failed) {
        std::fprintf(stderr, "[shell] %s %s: %s (%s)\n", line.phase.c_str(), line.step.c_str(), statusText(status),
                     line.detail.c_str());
    }
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back(std::move(line));
}

bool ZUNLaunchLog::storeWrite(bool written, std::string store, std::string what) {
    if (!written) shared().failed("store", std::move(store), std::move(what));
    return written;
}

std::vector<ZUNLaunchLog::Line> ZUNLaunchLog::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

std::vector<ZUNLaunchLog::Line> ZUNLaunchLog::linesOfPhase(const std::string& phase) const {
    std::vector<Line> result;
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& line : lines_) {
        if (line.phase == phase) result.push_back(line);
    }
    return result;
}

std::string ZUNLaunchLog::text() const {
    std::string out;
    int number = 0;
    for (const auto& line : lines()) {
        out += std::to_string(++number) + " " + line.phase + " " + line.step + ": " + statusText(line.status);
        if (!line.detail.empty()) out += " (" + line.detail + ")";
        out += "\n";
    }
    return out;
}

void ZUNLaunchLog::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
}

const char* ZUNLaunchLog::statusText(Status status) {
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

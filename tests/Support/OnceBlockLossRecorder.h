#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Foundation/OnceBlock.h"

// Collects the OnceBlocks reported lost (destroyed unrun) while it lives, in
// place of the line on stderr; the reporter before it comes back when it goes.
// Losses are reported in debug and test builds only.
class OnceBlockLossRecorder {
public:
    OnceBlockLossRecorder()
        : previous_(OnceBlockReports::setReporter([this](const OnceBlockOrigin& madeAt) {
              std::lock_guard lock(mutex_);
              losses_.push_back(madeAt);
          })) {}
    ~OnceBlockLossRecorder() { OnceBlockReports::setReporter(std::move(previous_)); }
    OnceBlockLossRecorder(const OnceBlockLossRecorder&) = delete;
    OnceBlockLossRecorder& operator=(const OnceBlockLossRecorder&) = delete;

    std::size_t count() const {
        std::lock_guard lock(mutex_);
        return losses_.size();
    }
    // "<file name>:<line>" of each loss, in the order reported.
    std::vector<std::string> places() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> places;
        for (const auto& loss : losses_) {
            std::string file = loss.file;
            if (const auto slash = file.rfind('/'); slash != std::string::npos) file.erase(0, slash + 1);
            places.push_back(file + ":" + std::to_string(loss.line));
        }
        return places;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        losses_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<OnceBlockOrigin> losses_;
    OnceBlockReports::Reporter previous_;
};

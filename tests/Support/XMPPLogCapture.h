#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "Wrenlet/XMPP/XMPPLogging.h"

// Collects the chat layer's log lines for one scope. On leaving it the default
// output and the earlier log level come back, and no stream writes into the
// captured lines any more (even a stream still closing on its own queue).
class XMPPLogCapture {
public:
    explicit XMPPLogCapture(int flags = XMPPLogLevel()) : savedFlags_(XMPPLogLevel()) {
        XMPPSetLogLevel(flags);
        XMPPSetLogSink([this](int, const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(line);
        });
    }
    ~XMPPLogCapture() {
        XMPPSetLogSink(nullptr);
        XMPPSetLogLevel(savedFlags_);
    }
    XMPPLogCapture(const XMPPLogCapture&) = delete;
    XMPPLogCapture& operator=(const XMPPLogCapture&) = delete;

    std::vector<std::string> lines() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }

private:
    int savedFlags_;
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

#pragma once
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeHTTPServer.h"

// The event-counting server as tests see it: a FakeHTTPServer on 127.0.0.1
// with POST "/init" and "/record". It checks every request the way the
// server does and decodes the scrambled "events" itself (Base64 after moving
// each character back by 3: down at even positions, up at odd ones), then
// checks each record's fields.
//
// Checks ("/init" and "/record"): "Content-Type" is JSON; the body is a JSON
// object; "app_key" is the expected key, "device_id" a non-empty text,
// "sdk_version" "i0.9.2". "/init" also: "begin_session" "1", "timestamp" an
// integer, "metrics" an object with the texts "device", "os", "os_version",
// "resolution", "locale", "app_version" (and "carrier" when present).
// "/record": "events" decodes to an array of objects {"key": text,
// "timestamp": integer, "segmentation": object}, nothing else.
// A failed check answers 400 {"reason": <why>, "code": 400}; an accepted
// request gets the scripted answer (default 200 {"code": 0, "description":
// "ok"}).
class FakeTallylineServer {
public:
    struct Request {
        std::string path;
        nlohmann::json body;
        nlohmann::json events;  // "/record": the decoded records
        std::string rejection;
        bool accepted() const { return rejection.empty(); }
    };

    explicit FakeTallylineServer(std::string appKey);

    std::string baseURL() const { return server_.baseURL(); }
    FakeHTTPServer& server() { return server_; }

    // Answers to accepted "/record" requests: the queued ones first.
    void queueRecordAnswer(FakeHTTPAnswer answer);
    void setDefaultRecordAnswer(FakeHTTPAnswer answer);

    std::vector<Request> requests() const;
    std::vector<Request> records() const;  // accepted "/record" requests
    std::size_t recordedEventCount() const;

    // The decoding of "events"; null when it does not decode.
    static nlohmann::json decodeEvents(const std::string& text);

private:
    FakeHTTPAnswer handle(const FakeHTTPRequest& request, const std::string& path);

    const std::string appKey_;
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    std::vector<FakeHTTPAnswer> queued_;
    FakeHTTPAnswer defaultAnswer_;
    FakeHTTPServer server_;
};

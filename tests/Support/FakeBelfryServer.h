#pragma once
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "FakeHTTPServer.h"

// The push server as tests see it: a FakeHTTPServer on 127.0.0.1 serving
// "/sdk/v1/device/<app id>/<token hex>" with
//   POST   …/2/<prod|dev>  register  (form body "v=1.0.5")
//   DELETE …               delete    (query and body "v=1.0.5", no content type)
//   POST   …/alias         set alias (form body "alias=<escaped>&v=1.0.5")
//   DELETE …/alias         delete alias (as delete)
// It checks every request as the server does: the app id, "X-Belfry-Ticket"
// equal to the expected ticket, the token as an even number of lower-case hex
// digits, POST bodies with Content-Type
// "application/x-www-form-urlencoded; charset=utf-8" and exactly the fields
// above, and keeps what it was told (registered tokens with their
// environment, aliases). A failed check answers 400 {"code": 400,
// "description": <why>} and is recorded; an accepted request gets the next
// scripted answer, else 200 {"code": 0, "description": "ok"}.
class FakeBelfryServer {
public:
    struct Request {
        std::string method;
        std::string target;
        std::string operation;  // "register", "delete", "alias", "delete-alias"; "" when not understood
        std::string token;      // hex
        std::string rejection;
        bool accepted() const { return rejection.empty(); }
    };

    FakeBelfryServer(std::string appId, std::string ticket);

    std::string baseURL() const { return server_.baseURL(); }
    FakeHTTPServer& server() { return server_; }

    void queueAnswer(FakeHTTPAnswer answer);

    std::vector<Request> requests() const;
    // Registered tokens (hex) with their environment ("prod" / "dev").
    std::map<std::string, std::string> registered() const;
    std::map<std::string, std::string> aliases() const;

private:
    FakeHTTPAnswer handle(const FakeHTTPRequest& request);

    const std::string appId_;
    const std::string ticket_;
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    std::vector<FakeHTTPAnswer> queued_;
    std::map<std::string, std::string> registered_;
    std::map<std::string, std::string> aliases_;
    FakeHTTPServer server_;
};

/*
 * Answers device registration and alias requests over HTTP, checking each one strictly and
 * remembering what was asked. Every request goes through `handle`, which works down the path,
 * ticket, method and body and leaves through its `finish` lambda at the first mismatch or at the
 * end. `finish` records the request, accepted or not, and picks the answer. The request log,
 * answer queue and the two token maps share one mutex, and the accessors return copies taken under
 * it.
 */
#include "FakeBelfryServer.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* belfryFakeFormType = "application/x-www-form-urlencoded; charset=utf-8";

// Keeps empty parts, so "/sdk/v1" gives "", "sdk", "v1", a trailing separator adds an empty last
// part, and empty text gives one empty part.
std::vector<std::string> belfryFakeSplit(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (true) {
        const auto next = text.find(separator, at);
        parts.push_back(text.substr(at, next == std::string::npos ? std::string::npos : next - at));
        if (next == std::string::npos) break;
        at = next + 1;
    }
    return parts;
}

// Upper-case digits, odd lengths and the empty string all fail; "0a1f" passes, "0A1F" and "0a1" do
// not.
bool belfryFakeIsHexToken(const std::string& text) {
    return !text.empty() && text.size() % 2 == 0 && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
    });
}

// Strict percent decoding of a form value: unreserved characters and %XX only.
std::optional<std::string> belfryFakeDecode(const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '%') {
            // Both digits must lie inside the value: in "%4" i + 2 is 2, not below the size 2, so
            // it is refused, while "%41" becomes "A".
            if (i + 2 >= value.size() || !std::isxdigit(static_cast<unsigned char>(value[i + 1])) ||
                !std::isxdigit(static_cast<unsigned char>(value[i + 2])))
                return std::nullopt;
            out += static_cast<char>(std::stoi(value.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
        } else {
            // A raw "+" or space ends up here too, so a space is accepted only as %20.
            return std::nullopt;
        }
    }
    return out;
}

}  // namespace

FakeBelfryServer::FakeBelfryServer(std::string appId, std::string ticket)
    : appId_(std::move(appId)), ticket_(std::move(ticket)) {
    server_.setFallback([this](const FakeHTTPRequest& request) { return handle(request); });
}

FakeHTTPAnswer FakeBelfryServer::handle(const FakeHTTPRequest& request) {
    Request record{request.method, request.target, "", "", ""};
    // Takes the mutex itself, and std::mutex is not recursive, so no caller may hold the lock when
    // calling it.
    const auto finish = [&](std::string rejection) {
        record.rejection = std::move(rejection);
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(record);
        if (!record.accepted()) {
            std::string escaped;
            // Quotes and backslashes become apostrophes so that a reason quoting the request can't
            // end the JSON string early.
            for (const char c : record.rejection) escaped += c == '"' || c == '\\' ? '\'' : c;
            return FakeHTTPAnswer::json(400, "{\"code\":400,\"description\":\"" + escaped + "\"}");
        }
        // Only accepted requests use up a queued answer; a rejected one leaves the queue as it
        // was.
        if (!queued_.empty()) {
            auto answer = std::move(queued_.front());
            queued_.erase(queued_.begin());
            return answer;
        }
        return FakeHTTPAnswer::json(200, R"({"code":0,"description":"ok"})");
    };

    const auto parts = belfryFakeSplit(request.path, '/');  // "", "sdk", "v1", "device", id, token, ...
    // "/sdk/v1/device/app/0a1f/2/prod" splits into eight parts: the id at 4, the token at 5 and
    // "2", "prod" left for `rest`. Six parts at least make the indexing below valid.
    if (parts.size() < 6 || parts[1] != "sdk" || parts[2] != "v1" || parts[3] != "device")
        return finish("unknown path " + request.path);
    if (parts[4] != appId_) return finish("unknown app id");
    if (!belfryFakeIsHexToken(parts[5])) return finish("token is not lower-case hex");
    // Set before the ticket check, so a request refused from here on still shows its token in the
    // log.
    record.token = parts[5];
    if (request.header("X-Belfry-Ticket") != ticket_) return finish("bad ticket");
    const std::vector<std::string> rest(parts.begin() + 6, parts.end());
    const std::string body = request.bodyText();

    if (request.method == "DELETE") {
        if (!rest.empty() && rest != std::vector<std::string>{"alias"}) return finish("unknown path " + request.path);
        // Named before the query and body checks, so a refused request is logged with the
        // operation it attempted.
        record.operation = rest.empty() ? "delete" : "delete-alias";
        if (request.query != std::optional<std::string>("v=1.0.5")) return finish("query is not v=1.0.5");
        if (body != "v=1.0.5") return finish("body is not v=1.0.5");
        if (request.header("Content-Type")) return finish("a DELETE names no content type");
        // This lock ends with the branch, before the closing `finish` locks again. Erasing an
        // absent token is accepted, and deleting a registration leaves its alias in place.
        std::lock_guard<std::mutex> lock(mutex_);
        if (rest.empty())
            registered_.erase(record.token);
        else
            aliases_.erase(record.token);
    } else if (request.method == "POST") {
        if (request.query) return finish("a POST has no query");
        if (request.header("Content-Type") != std::optional<std::string>(belfryFakeFormType))
            return finish("content type");
        if (rest.size() == 2 && rest[0] == "2" && (rest[1] == "prod" || rest[1] == "dev")) {
            record.operation = "register";
            if (body != "v=1.0.5") return finish("body is not v=1.0.5");
            std::lock_guard<std::mutex> lock(mutex_);
            // A repeated registration overwrites the earlier environment. The map changes before
            // the answer is chosen, so a queued error answer doesn't undo it.
            registered_[record.token] = rest[1];
        } else if (rest == std::vector<std::string>{"alias"}) {
            record.operation = "alias";
            const auto fields = belfryFakeSplit(body, '&');
            // The order is fixed: "alias=bob&v=1.0.5" passes, the same pairs swapped do not.
            if (fields.size() != 2 || fields[0].rfind("alias=", 0) != 0 || fields[1] != "v=1.0.5")
                return finish("alias form: " + body);
            const auto alias = belfryFakeDecode(fields[0].substr(6));
            if (!alias || alias->empty()) return finish("alias not strictly escaped or empty");
            std::lock_guard<std::mutex> lock(mutex_);
            aliases_[record.token] = *alias;
        } else {
            return finish("unknown path " + request.path);
        }
    } else {
        return finish("method " + request.method);
    }
    return finish("");
}

void FakeBelfryServer::queueAnswer(FakeHTTPAnswer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    queued_.push_back(std::move(answer));
}

std::vector<FakeBelfryServer::Request> FakeBelfryServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::map<std::string, std::string> FakeBelfryServer::registered() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return registered_;
}

std::map<std::string, std::string> FakeBelfryServer::aliases() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return aliases_;
}

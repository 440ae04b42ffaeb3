/*
 * Runs each POST through a chain of checks that stops at the first failure, logs the request with
 * its verdict, and then picks the answer. handle() serves both routes: the shared checks come
 * first, then those of the path, with the events of "/record" unscrambled before their fields are
 * examined. A check returns the reason for refusal or an empty text for a pass, and that text
 * becomes the request's rejection. The log and the scripted answers are shared with the test's
 * thread under mutex_.
 */
#include "FakeTallylineServer.h"

#include <openssl/evp.h>

namespace {

using nlohmann::json;

std::optional<std::string> fakeTallylineBase64(const std::string& text) {
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    std::string out(text.size() / 4 * 3 + 3, '\0');
    // EVP_DecodeBlock counts padding as decoded zero bytes, so the trailing "=" signs are
    // subtracted below: "W10=" yields 3 bytes, of which 2 ("[]") are kept.
    const int length =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (length < 0) return std::nullopt;
    std::size_t padding = 0;
    if (text.back() == '=') ++padding;
    if (text.size() > 1 && text[text.size() - 2] == '=') ++padding;
    out.resize(static_cast<std::size_t>(length) - padding);
    return out;
}

// Has to run before the path's own checks, because value() throws on anything but an object. A
// missing key reads as null and so fails like a wrong value.
std::string fakeTallylineCheckCommon(const json& body, const std::string& appKey) {
    if (!body.is_object()) return "the body is not a JSON object";
    if (body.value("app_key", json()) != appKey) return "app_key is wrong";
    const json& device = body.value("device_id", json());
    if (!device.is_string() || device.get<std::string>().empty()) return "device_id is missing";
    if (body.value("sdk_version", json()) != "i0.9.2") return "sdk_version is wrong";
    return {};
}

std::string fakeTallylineCheckInit(const json& body) {
    // The three common keys plus begin_session, timestamp and metrics make six; as each is checked
    // by name, an extra key cannot slip in.
    if (body.size() != 6) return "unexpected keys in /init";
    if (body.value("begin_session", json()) != "1") return "begin_session is not \"1\"";
    if (!body.value("timestamp", json()).is_number_integer()) return "timestamp is not an integer";
    const json& metrics = body.value("metrics", json());
    if (!metrics.is_object()) return "metrics is not an object";
    for (const char* key : {"device", "os", "os_version", "resolution", "locale", "app_version"}) {
        if (!metrics.value(key, json()).is_string()) return std::string("metrics lacks ") + key;
    }
    if (metrics.contains("carrier") && !metrics["carrier"].is_string()) return "carrier is not a text";
    return {};
}

// An empty array passes. Three members, all checked by name, leave no room for a fourth key in a
// record.
std::string fakeTallylineCheckRecords(const json& events) {
    if (!events.is_array()) return "events does not decode to an array";
    for (const auto& record : events) {
        if (!record.is_object() || record.size() != 3) return "a record is not {key, timestamp, segmentation}";
        if (!record.value("key", json()).is_string()) return "a record's key is not a text";
        if (!record.value("timestamp", json()).is_number_integer()) return "a record's timestamp is not an integer";
        if (!record.value("segmentation", json()).is_object()) return "a record's segmentation is not an object";
    }
    return {};
}

}  // namespace

// server_ is declared last, so the key, the lock and the default answer exist before the routes
// that use them are added.
FakeTallylineServer::FakeTallylineServer(std::string appKey)
    : appKey_(std::move(appKey)), defaultAnswer_(FakeHTTPAnswer::json(200, R"({"code":0,"description":"ok"})")) {
    server_.route("POST", "/init", [this](const FakeHTTPRequest& request) { return handle(request, "/init"); });
    server_.route("POST", "/record", [this](const FakeHTTPRequest& request) { return handle(request, "/record"); });
}

// Each queued answer serves one accepted "/record" request, in queue order; "/init" and refused
// requests use none up.
void FakeTallylineServer::queueRecordAnswer(FakeHTTPAnswer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    queued_.push_back(std::move(answer));
}

void FakeTallylineServer::setDefaultRecordAnswer(FakeHTTPAnswer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    defaultAnswer_ = std::move(answer);
}

std::vector<FakeTallylineServer::Request> FakeTallylineServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

// Must not lock mutex_ itself, since requests() does and a std::mutex cannot be locked twice by
// one thread. Accepted means the checks passed, whatever status the scripted answer carried.
std::vector<FakeTallylineServer::Request> FakeTallylineServer::records() const {
    std::vector<Request> result;
    for (auto& request : requests()) {
        if (request.path == "/record" && request.accepted()) result.push_back(request);
    }
    return result;
}

// Counts deliveries, not distinct events: a batch of 2 answered with a queued error and then sent
// again counts as 4.
std::size_t FakeTallylineServer::recordedEventCount() const {
    std::size_t count = 0;
    for (const auto& request : records()) count += request.events.size();
    return count;
}

nlohmann::json FakeTallylineServer::decodeEvents(const std::string& text) {
    std::string base64 = text;
    // Undoes the shift by position: "Z.3:" becomes "W10=", which decodes to "[]".
    for (std::size_t i = 0; i < base64.size(); ++i) {
        base64[i] = static_cast<char>(i % 2 == 0 ? base64[i] - 3 : base64[i] + 3);
    }
    const auto bytes = fakeTallylineBase64(base64);
    if (!bytes) return nullptr;
    // Parses without exceptions, so bad JSON comes back as null and is then refused as not being
    // an array.
    json parsed = json::parse(*bytes, nullptr, false);
    return parsed.is_discarded() ? json() : parsed;
}

FakeHTTPAnswer FakeTallylineServer::handle(const FakeHTTPRequest& request, const std::string& path) {
    Request seen;
    seen.path = path;
    seen.body = json::parse(request.bodyText(), nullptr, false);
    if (seen.body.is_discarded()) seen.body = nullptr;
    const auto contentType = request.header("Content-Type").value_or("");
    // Compares the prefix only, so a charset parameter after the type is accepted.
    if (contentType.rfind("application/json", 0) != 0) {
        seen.rejection = "Content-Type is not JSON";
    } else {
        seen.rejection = fakeTallylineCheckCommon(seen.body, appKey_);
    }
    if (seen.rejection.empty() && path == "/init") seen.rejection = fakeTallylineCheckInit(seen.body);
    if (seen.rejection.empty() && path == "/record") {
        // The three common keys plus events make four.
        if (seen.body.size() != 4 || !seen.body.value("events", json()).is_string()) {
            seen.rejection = "events is not a text";
        } else {
            seen.events = decodeEvents(seen.body["events"].get<std::string>());
            seen.rejection = fakeTallylineCheckRecords(seen.events);
        }
    }
    // Locked only now, as the checks use just local data and the constant key. Refused requests
    // are logged too.
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(seen);
    if (!seen.rejection.empty()) {
        return FakeHTTPAnswer::json(400, json{{"reason", seen.rejection}, {"code", 400}}.dump());
    }
    if (path == "/init") return FakeHTTPAnswer::json(200, R"({"code":0,"description":"ok"})");
    if (!queued_.empty()) {
        FakeHTTPAnswer answer = queued_.front();
        queued_.erase(queued_.begin());
        return answer;
    }
    return defaultAnswer_;
}

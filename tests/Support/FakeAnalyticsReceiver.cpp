/*
 * Plays the server side of an analytics upload protocol and judges requests strictly. A batch
 * arrives by POST: its headers are checked first, then the body is deciphered, inflated and split
 * into lines, and each line is compared with an ordered table of fields. A GET carries one
 * activation record in its query, enciphered, in Base64 and percent-encoded, but not compressed.
 * Accepted and rejected requests are both recorded, the latter with a reason, so a test reads the
 * verdict from uploads() and activations(). One mutex guards these records and the configured
 * answers, which the request handlers and the test's own calls share.
 */
#include "FakeAnalyticsReceiver.h"

#include <openssl/evp.h>
#include <openssl/sha.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using OrderedJson = nlohmann::ordered_json;

// The JSON kinds a field may have. Text refuses null, which TextOrNull allows. Coordinate needs a
// number written as a float, so 12.0 passes and 12 does not. Attributes is an object whose values
// are all texts.
enum class FieldKind { Text, TextOrNull, Integer, Coordinate, Attributes };

// One field of a line. Its place in the rule list is its required place in the line; an optional
// field may be absent but may not move.
struct FieldRule {
    const char* key;
    FieldKind kind;
    bool optional = false;
};

// The lists are static, so the returned reference stays valid after the call. An unknown type gets
// the empty list, which fakeAnalyticsCheckFields reports as an unknown dataType.
const std::vector<FieldRule>& fakeAnalyticsRules(const std::string& type) {
    static const std::vector<FieldRule> header = {
        {"dataType", FieldKind::Text},
        {"uploadNum", FieldKind::Integer},
        {"uploadTime", FieldKind::Integer},
        {"persistedTime", FieldKind::Integer},
        {"appKey", FieldKind::TextOrNull},
        {"appVersion", FieldKind::TextOrNull},
        {"appChannel", FieldKind::TextOrNull},
        {"sdkVersion", FieldKind::Text},
        {"deviceUdid", FieldKind::Text},
        {"deviceAdid", FieldKind::TextOrNull},
        {"deviceIdfv", FieldKind::Text},
        {"devicePlatform", FieldKind::TextOrNull},
        {"deviceOs", FieldKind::Text},
        {"deviceOsVersion", FieldKind::TextOrNull},
        {"deviceModel", FieldKind::TextOrNull},
        {"deviceMacAddr", FieldKind::TextOrNull},
        {"deviceOldMacAddr", FieldKind::Text},
        {"deviceResolution", FieldKind::Text},
        {"deviceCarrier", FieldKind::TextOrNull},
        {"deviceNetwork", FieldKind::TextOrNull},
        {"localeLanguage", FieldKind::TextOrNull},
        {"localeCountry", FieldKind::TextOrNull},
        {"wifiSsid", FieldKind::Text},
        {"wifiBssid", FieldKind::Text},
        {"customUDID", FieldKind::Text, true},
    };
    static const std::vector<FieldRule> open = {
        {"dataType", FieldKind::Text},
        {"sessionUuid", FieldKind::Text},
        {"sessionStartTime", FieldKind::Integer},
        {"sessionNum", FieldKind::Integer},
        {"sessionInterval", FieldKind::Integer},
        {"latitude", FieldKind::Coordinate, true},
        {"longitude", FieldKind::Coordinate, true},
    };
    static const std::vector<FieldRule> close = {
        {"dataType", FieldKind::Text},
        {"sessionUuid", FieldKind::Text},
        {"sessionStartTime", FieldKind::Integer},
        {"sessionCloseTime", FieldKind::Integer},
        {"sessionTotalLength", FieldKind::Integer},
        {"userId", FieldKind::TextOrNull},
        {"latitude", FieldKind::Coordinate, true},
        {"longitude", FieldKind::Coordinate, true},
    };
    static const std::vector<FieldRule> event = {
        {"dataType", FieldKind::Text},
        {"sessionUuid", FieldKind::TextOrNull},
        {"eventId", FieldKind::Text},
        {"occurTime", FieldKind::Integer},
        {"costTime", FieldKind::Integer},
        {"userId", FieldKind::TextOrNull},
        {"latitude", FieldKind::Coordinate, true},
        {"longitude", FieldKind::Coordinate, true},
        {"category", FieldKind::TextOrNull},
        {"label", FieldKind::TextOrNull},
        {"attributes", FieldKind::Attributes, true},
    };
    static const std::vector<FieldRule> campaign = {
        {"appKey", FieldKind::Text},           {"deviceOs", FieldKind::Text},      {"deviceOsVersion", FieldKind::Text},
        {"deviceModel", FieldKind::Text},      {"appChannel", FieldKind::Text},    {"appVersion", FieldKind::Text},
        {"deviceResolution", FieldKind::Text}, {"clientTime", FieldKind::Integer}, {"deviceUdid", FieldKind::Text},
    };
    static const std::vector<FieldRule> none;
    if (type == "h") return header;
    if (type == "s") return open;
    if (type == "c") return close;
    if (type == "e") return event;
    if (type == "campaign") return campaign;
    return none;
}

// Walks the line's keys and the rules side by side, which works only because OrderedJson keeps the
// keys in the order they were sent. Returns the first violation found, or an empty text when the
// line conforms.
std::string fakeAnalyticsCheckFields(const OrderedJson& line, const std::vector<FieldRule>& rules) {
    if (rules.empty()) return "unknown dataType";
    std::size_t rule = 0;
    for (const auto& [key, value] : line.items()) {
        // Skips optional rules until one matches the key; a required rule in between is an error.
        // In an event where "label" directly follows "userId", the two coordinates are skipped,
        // and then "category" is reported as missing or misplaced.
        while (rule < rules.size() && rules[rule].key != key) {
            if (!rules[rule].optional) return "missing or misplaced \"" + std::string(rules[rule].key) + "\"";
            ++rule;
        }
        // All rules are used up: the key is unknown, or its rule was already passed because it
        // came too late.
        if (rule == rules.size()) return "unexpected or misplaced \"" + key + "\"";
        const FieldKind kind = rules[rule].kind;
        const bool ok = (kind == FieldKind::Text && value.is_string()) ||
                        (kind == FieldKind::TextOrNull && (value.is_string() || value.is_null())) ||
                        (kind == FieldKind::Integer && value.is_number_integer()) ||
                        (kind == FieldKind::Coordinate && value.is_number_float()) ||
                        (kind == FieldKind::Attributes && value.is_object());
        if (!ok) return "\"" + key + "\" has the wrong kind of value";
        if (kind == FieldKind::Attributes) {
            for (const auto& [name, text] : value.items()) {
                if (!text.is_string()) return "attribute \"" + name + "\" is not a text";
            }
        }
        ++rule;
    }
    // The keys ended before the rules did, so whatever remains must be optional, such as a
    // trailing "attributes".
    for (; rule < rules.size(); ++rule) {
        if (!rules[rule].optional) return "missing \"" + std::string(rules[rule].key) + "\"";
    }
    // Each coordinate is optional by itself in the tables, so the rule that they come as a pair
    // has to be checked here.
    if (line.contains("latitude") != line.contains("longitude")) return "one coordinate without the other";
    return {};
}

// Gives 40 lower-case digits. The header is compared with this text exactly, so the same hash in
// upper case is refused.
std::string fakeAnalyticsSha1Hex(const std::string& text) {
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    std::string hex;
    // Two hex digits and the terminating null that snprintf writes.
    char pair[3];
    for (const unsigned char byte : digest) {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        hex += pair;
    }
    return hex;
}

// AES-128 in ECB mode, which takes no initialisation vector. The key must be exactly 16 bytes and
// the data a non-empty multiple of the 16-byte block, otherwise there is no result.
std::optional<NSData> fakeAnalyticsDecipher(const NSData& data, const std::string& key) {
    if (key.size() != 16 || data.empty() || data.size() % 16 != 0) return std::nullopt;
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    // OpenSSL may need room for one block more than the input while it deciphers; the surplus is
    // cut off below.
    NSData plain(data.size() + 16);
    int length = 0;
    int tail = 0;
    // Padding is on by default, so the update step holds back the last block and the final step
    // checks and strips its padding. For 32 bytes of input, length becomes 16 and tail 0 to 15. A
    // wrong key usually shows up as a failure of the final step.
    const bool ok =
        EVP_DecryptInit_ex(context, EVP_aes_128_ecb(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                           nullptr) == 1 &&
        EVP_DecryptUpdate(context, plain.data(), &length, data.data(), static_cast<int>(data.size())) == 1 &&
        EVP_DecryptFinal_ex(context, plain.data() + length, &tail) == 1;
    EVP_CIPHER_CTX_free(context);
    if (!ok) return std::nullopt;
    plain.resize(static_cast<std::size_t>(length + tail));
    return plain;
}

// Inflates exactly one gzip stream. Fewer than 18 bytes cannot hold the 10-byte header and 8-byte
// trailer.
std::optional<std::string> fakeAnalyticsGunzip(const NSData& data) {
    // A gzip stream starts with 1f 8b.
    if (data.size() < 18 || data[0] != 0x1f || data[1] != 0x8b) return std::nullopt;
    z_stream stream{};
    // 15 is the largest window size and the added 16 makes zlib expect a gzip wrapper, not a zlib
    // one.
    if (inflateInit2(&stream, 16 + 15) != Z_OK) return std::nullopt;
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    std::string text;
    char buffer[65536];
    int rc = Z_OK;
    // Each round hands over a fresh buffer and keeps only the bytes written to it. Truncated input
    // ends the loop too: inflate can make no progress and returns Z_BUF_ERROR instead of Z_OK.
    while (rc == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        rc = inflate(&stream, Z_NO_FLUSH);
        text.append(buffer, sizeof buffer - stream.avail_out);
    }
    // Z_STREAM_END is reached only after the trailer's checksum and length matched; input left
    // over after the stream counts as a failure.
    const bool whole = rc == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    if (!whole) return std::nullopt;
    return text;
}

// Turns "a%2Bb" into "a+b". A percent sign without two hex digits after it is kept as it stands,
// and "+" is not read as a space, since it is a Base64 digit here.
std::string fakeAnalyticsPercentDecode(const std::string& text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            decoded += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

std::optional<NSData> fakeAnalyticsBase64(const std::string& text) {
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    // Four characters become three bytes; the three extra bytes are slack.
    NSData out(text.size() / 4 * 3 + 3);
    const int length =
        EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (length < 0) return std::nullopt;
    // EVP_DecodeBlock counts the padding as zero bytes, so these are taken off again: "QUJDRA=="
    // decodes to 6 bytes, and minus its two "=" leaves the 4 bytes of "ABCD".
    std::size_t padding = 0;
    if (text.back() == '=') ++padding;
    if (text.size() > 1 && text[text.size() - 2] == '=') ++padding;
    out.resize(static_cast<std::size_t>(length) - padding);
    return out;
}

// HTTP field names are case-insensitive, so "sdk-ver" matches "SDK-Ver".
bool fakeAnalyticsSameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The event receiver reads exactly these fields, each once, set in this
// order; Content-Length is written by the transport wherever it writes it.
// Besides them only the transport's own fields may come.
std::string fakeAnalyticsUploadFieldViolation(const FakeHTTPRequest& request) {
    static const std::vector<std::string> kTable = {"x-upload-time",  "Content-Type", "Content-Encoding",
                                                    "Content-Length", "SDK-Ver",      "Hashed-APPKEY"};
    static const std::vector<std::string> kTransport = {
        "Host", "User-Agent", "Accept", "Accept-Encoding", "Accept-Language", "Connection"};
    std::size_t next = 0;  // the table's next field in order
    for (const auto& [name, value] : request.headers) {
        // The init-capture is needed because C++17 does not let a lambda capture a structured
        // binding by its plain name.
        const auto inTable = std::find_if(kTable.begin(), kTable.end(), [&name = name](const std::string& field) {
            return fakeAnalyticsSameName(field, name);
        });
        if (inTable == kTable.end()) {
            const bool transport =
                std::any_of(kTransport.begin(), kTransport.end(),
                            [&name = name](const std::string& field) { return fakeAnalyticsSameName(field, name); });
            if (!transport) return "an extra header: " + name;
            // The transport's fields may stand anywhere and may repeat; they do not touch the
            // order kept in next.
            continue;
        }
        if (request.headerCount(name) != 1) return name + " is sent more than once";
        if (*inTable == "Content-Length") continue;
        const auto at = static_cast<std::size_t>(inTable - kTable.begin());
        // If Content-Type (place 1) comes first, next becomes 2, and an x-upload-time (place 0)
        // after it is out of order. A gap is not noticed here; the loop after this one finds
        // missing fields.
        if (at < next) return name + " is out of order";
        next = at + 1;
    }
    for (const auto& field : kTable) {
        if (request.headerCount(field) != 1) return field + " is missing";
    }
    return {};
}

}  // namespace

std::vector<FakeAnalyticsReceiver::OrderedJson> FakeAnalyticsReceiver::Upload::linesOfType(
    const std::string& type) const {
    std::vector<OrderedJson> result;
    for (const auto& line : lines) {
        if (line.value("dataType", "") == type) result.push_back(line);
    }
    return result;
}

std::vector<FakeAnalyticsReceiver::OrderedJson> FakeAnalyticsReceiver::Upload::events(const std::string& name) const {
    std::vector<OrderedJson> result;
    for (const auto& line : linesOfType("e")) {
        // Indexing a const line requires the key to exist. It does, because handleUpload stores a
        // line only after its fields passed the check, and "eventId" is required in an event.
        if (line["eventId"] == name) result.push_back(line);
    }
    return result;
}

FakeAnalyticsReceiver::FakeAnalyticsReceiver(std::string appKey, std::string batchKey, std::string campaignKey)
    : appKey_(std::move(appKey)),
      batchKey_(std::move(batchKey)),
      campaignKey_(std::move(campaignKey)),
      defaultAnswer_(FakeHTTPAnswer::json(200, R"({"code":200})")) {
    server_.route("POST", "/receiver", [this](const FakeHTTPRequest& request) { return handleUpload(request); });
    server_.route("GET", "/receiver/", [this](const FakeHTTPRequest& request) { return handleCampaign(request); });
}

// Queued answers are used once each, in order, and only by accepted uploads; a rejected upload
// gets its 400 and leaves the queue alone.
void FakeAnalyticsReceiver::queueUploadAnswer(FakeHTTPAnswer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    queuedAnswers_.push_back(std::move(answer));
}

// Used whenever the queue is empty, and kept until it is replaced.
void FakeAnalyticsReceiver::setDefaultUploadAnswer(FakeHTTPAnswer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    defaultAnswer_ = std::move(answer);
}

// The status for later activations that pass every check; rejected ones get 400 regardless.
void FakeAnalyticsReceiver::setCampaignStatus(int status) {
    std::lock_guard<std::mutex> lock(mutex_);
    campaignStatus_ = status;
}

std::vector<FakeAnalyticsReceiver::Upload> FakeAnalyticsReceiver::uploads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return uploads_;
}

std::vector<FakeAnalyticsReceiver::Activation> FakeAnalyticsReceiver::activations() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return activations_;
}

// Polls every 5 milliseconds. Rejected uploads count too, so a true result does not mean that the
// batches were accepted. uploads() takes the mutex itself, so this must not be called with it
// held.
bool FakeAnalyticsReceiver::waitForUploads(std::size_t count, double timeoutSeconds) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (uploads().size() >= count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last look after the deadline, which also makes a timeout of 0 a plain check.
    return uploads().size() >= count;
}

std::optional<FakeAnalyticsReceiver::OrderedJson> FakeAnalyticsReceiver::parseLine(const std::string& line) {
    std::string json;
    json.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            const char next = line[i + 1];
            if (next == '\'') {
                json += '\'';
            } else if (next == 'v') {
                json += "\\u000b";
            } else {
                // Other escapes are copied as a pair and skipped together. That keeps an escaped
                // backslash followed by the letter v from being mistaken for \v.
                json += line[i];
                json += next;
            }
            ++i;
            continue;
        }
        json += line[i];
    }
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    auto parsed = OrderedJson::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    return parsed;
}

// Checks the table first and the relations between values after it. The order matters: the typed
// reads below rely on the fields being present and of the right kind.
std::string FakeAnalyticsReceiver::formatViolation(const OrderedJson& line) {
    const auto type = line.find("dataType");
    if (type == line.end() || !type->is_string()) return "no dataType";
    std::string why = fakeAnalyticsCheckFields(line, fakeAnalyticsRules(type->get<std::string>()));
    if (!why.empty()) return why;
    // A session from 1000 to 4500 must state a length of 3500.
    if (*type == "c" &&
        line["sessionTotalLength"].get<std::int64_t>() !=
            line["sessionCloseTime"].get<std::int64_t>() - line["sessionStartTime"].get<std::int64_t>()) {
        return "sessionTotalLength is not close minus start";
    }
    if (*type == "h" && line["deviceUdid"].get<std::string>().size() != 40) return "deviceUdid is not 40 digits";
    return {};
}

std::string FakeAnalyticsReceiver::campaignViolation(const OrderedJson& info) {
    return fakeAnalyticsCheckFields(info, fakeAnalyticsRules("campaign"));
}

// Undoes the sender's steps in reverse: the text was compressed first and enciphered afterwards.
std::optional<std::string> FakeAnalyticsReceiver::openBody(const NSData& body, const std::string& key) {
    const auto plain = fakeAnalyticsDecipher(body, key);
    if (!plain) return std::nullopt;
    return fakeAnalyticsGunzip(*plain);
}

FakeHTTPAnswer FakeAnalyticsReceiver::handleUpload(const FakeHTTPRequest& request) {
    Upload upload;
    upload.headers = request.headers;
    // Records the upload as far as it was read, so a rejected one still shows its headers and, if
    // the failure came later, its text and the lines accepted before the bad one.
    const auto reject = [&](std::string why) {
        upload.rejection = std::move(why);
        std::lock_guard<std::mutex> lock(mutex_);
        uploads_.push_back(upload);
        return FakeHTTPAnswer::json(400, OrderedJson{{"code", 400}, {"reason", upload.rejection}}.dump());
    };
    // A header that is absent compares as different from the text, so these checks refuse missing
    // fields as well as wrong ones.
    if (request.header("SDK-Ver") != "1.5") return reject("SDK-Ver is not 1.5");
    if (request.header("Hashed-APPKEY") != fakeAnalyticsSha1Hex(appKey_)) return reject("Hashed-APPKEY is wrong");
    const auto uploadTime = request.header("x-upload-time");
    if (!uploadTime || uploadTime->empty() || uploadTime->find_first_not_of("0123456789") != std::string::npos) {
        return reject("x-upload-time is not a decimal integer");
    }
    if (const auto why = fakeAnalyticsUploadFieldViolation(request); !why.empty()) return reject(why);
    if (request.header("Content-Type") != "application/x-gzip") return reject("Content-Type is wrong");
    if (request.header("Content-Encoding") != "gzip") return reject("Content-Encoding is wrong");
    if (request.header("Content-Length") != std::to_string(request.bodyLength)) return reject("Content-Length");
    const auto text = openBody(request.body, batchKey_);
    if (!text) return reject("the body does not decipher and inflate");
    upload.text = *text;
    // The split below relies on this: without a final line feed, find would return npos, and npos
    // + 1 wraps to 0 and would restart the loop from the beginning.
    if (text->empty() || text->back() != '\n') return reject("the text does not end in a line feed");
    std::size_t start = 0;
    while (start < text->size()) {
        const std::size_t end = text->find('\n', start);
        const std::string raw = text->substr(start, end - start);
        start = end + 1;
        const auto line = parseLine(raw);
        // An empty line is refused here as well, since it holds no object.
        if (!line) return reject("not a JSON object: " + raw);
        if (upload.lines.empty() && line->value("dataType", "") != "h")
            return reject("the batch starts without a header");
        if (const auto why = formatViolation(*line); !why.empty()) return reject(why + ": " + raw);
        upload.lines.push_back(*line);
    }
    FakeHTTPAnswer answer;
    {
        // Recording the upload and choosing its answer under one lock keeps the queue in step with
        // the order of uploads() when requests overlap.
        std::lock_guard<std::mutex> lock(mutex_);
        uploads_.push_back(upload);
        if (!queuedAnswers_.empty()) {
            answer = queuedAnswers_.front();
            queuedAnswers_.erase(queuedAnswers_.begin());
        } else {
            answer = defaultAnswer_;
        }
    }
    return answer;
}

FakeHTTPAnswer FakeAnalyticsReceiver::handleCampaign(const FakeHTTPRequest& request) {
    Activation activation;
    // Records the activation with whatever was read before the failure; the raw parameter is kept
    // once the prefix has matched.
    const auto reject = [&](std::string why) {
        activation.rejection = std::move(why);
        std::lock_guard<std::mutex> lock(mutex_);
        activations_.push_back(activation);
        return FakeHTTPAnswer::text(400, activation.rejection);
    };
    const std::string query = request.query.value_or("");
    const std::string prefix = "action=activate&data=";
    if (query.rfind(prefix, 0) != 0) return reject("the query is not action=activate&data=...");
    activation.dataParameter = query.substr(prefix.size());
    // Checked on the raw parameter, before decoding: "/" and "+" have to arrive as %2F and %2B,
    // while a bare "=" is let through.
    if (activation.dataParameter.find_first_of("/+") != std::string::npos) return reject("unescaped / or +");
    const auto enciphered = fakeAnalyticsBase64(fakeAnalyticsPercentDecode(activation.dataParameter));
    if (!enciphered) return reject("data is not Base64");
    const auto plain = fakeAnalyticsDecipher(*enciphered, campaignKey_);
    if (!plain) return reject("data does not decipher");
    // Unlike a batch, the deciphered bytes are already the text, so nothing is inflated. It must
    // be one object ended by a line feed, which is removed before parsing.
    std::string line(plain->begin(), plain->end());
    if (line.empty() || line.back() != '\n') return reject("the info does not end in a line feed");
    line.pop_back();
    const auto info = parseLine(line);
    if (!info) return reject("the info is not a JSON object");
    if (const auto why = campaignViolation(*info); !why.empty()) return reject(why);
    activation.info = *info;
    int status = 200;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        activations_.push_back(activation);
        status = campaignStatus_;
    }
    // The body is "ok" whatever status the test has set.
    return FakeHTTPAnswer::text(status, "ok");
}

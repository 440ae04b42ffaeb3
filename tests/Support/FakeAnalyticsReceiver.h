#pragma once
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeHTTPServer.h"

// The publisher's analytics receivers as tests see them: one FakeHTTPServer on
// 127.0.0.1 serving the event receiver (POST "/receiver") and the campaign
// receiver (GET "/receiver/?action=activate&data=..."). It deciphers and
// inflates what it gets with its own code (OpenSSL and zlib, not the
// tracker's) and checks every line's format field by field.
//
// Event receiver checks, in order (a failed check answers 400 {"code": 400,
// "reason": <why>} and records the batch with `rejection` set):
//   "SDK-Ver" is "1.5"; "Hashed-APPKEY" is the SHA-1 of the app key (40
//   lower-case hex digits); "x-upload-time" is a decimal integer; the
//   request carries exactly the receiver's fields ("x-upload-time",
//   "Content-Type", "Content-Encoding", "Content-Length", "SDK-Ver",
//   "Hashed-APPKEY"), each once and in that order (Content-Length where the
//   transport puts it), and no other field than the transport's own (Host,
//   User-Agent, Accept, Accept-Encoding, Accept-Language, Connection);
//   "Content-Type" is "application/x-gzip" and "Content-Encoding" "gzip"
//   (labels of the receiver's, whatever the body holds); "Content-Length" is
//   the body's length; the body deciphers with the batch key (AES-128 ECB,
//   PKCS#7) into a gzip stream that inflates to text of whole lines; the
//   first line is a header; every line passes the format table of its
//   "dataType" (keys, their order, value kinds).
// Accepted batches are answered with the scripted answer (default 200
// {"code": 200}).
//
// Campaign receiver checks: "action" is "activate"; "data" is Base64 (with
// "/" and "+" written as %2F and %2B) of the campaign line enciphered with
// the campaign key; the line passes the campaign table. Answered with the
// scripted campaign status (default 200).
class FakeAnalyticsReceiver {
public:
    using OrderedJson = nlohmann::ordered_json;

    struct Upload {
        std::vector<std::pair<std::string, std::string>> headers;
        std::string text;                // the inflated batch text
        std::vector<OrderedJson> lines;  // each line parsed, in order
        std::string rejection;           // empty when accepted
        bool accepted() const { return rejection.empty(); }
        // The lines of one data type ("h", "s", "c", "e").
        std::vector<OrderedJson> linesOfType(const std::string& type) const;
        // The event lines named so.
        std::vector<OrderedJson> events(const std::string& name) const;
    };
    struct Activation {
        OrderedJson info;
        std::string dataParameter;  // as received
        std::string rejection;
        bool accepted() const { return rejection.empty(); }
    };

    FakeAnalyticsReceiver(std::string appKey, std::string batchKey, std::string campaignKey);

    std::string receiverURL() const { return server_.URL("/receiver"); }
    FakeHTTPServer& server() { return server_; }

    // Answers to accepted uploads: the next ones in order, then the default.
    void queueUploadAnswer(FakeHTTPAnswer answer);
    void setDefaultUploadAnswer(FakeHTTPAnswer answer);
    void setCampaignStatus(int status);

    std::vector<Upload> uploads() const;
    std::vector<Activation> activations() const;
    bool waitForUploads(std::size_t count, double timeoutSeconds = 10) const;

    // One record line as the receiver reads it: the format's two escapes
    // that JSON lacks (\' and \v) are taken as ' and a vertical tab; none
    // when the line is not a JSON object.
    static std::optional<OrderedJson> parseLine(const std::string& line);
    // Why a parsed line breaks the format of its data type; empty when it
    // does not. A first header line is required by the caller, not here.
    static std::string formatViolation(const OrderedJson& line);
    static std::string campaignViolation(const OrderedJson& info);

    // Deciphers and inflates an upload body; none when either fails.
    static std::optional<std::string> openBody(const NSData& body, const std::string& key);

private:
    FakeHTTPAnswer handleUpload(const FakeHTTPRequest& request);
    FakeHTTPAnswer handleCampaign(const FakeHTTPRequest& request);

    const std::string appKey_;
    const std::string batchKey_;
    const std::string campaignKey_;
    mutable std::mutex mutex_;
    std::vector<Upload> uploads_;
    std::vector<Activation> activations_;
    std::vector<FakeHTTPAnswer> queuedAnswers_;
    FakeHTTPAnswer defaultAnswer_;
    int campaignStatus_ = 200;
    FakeHTTPServer server_;  // last: stops before the rest goes
};

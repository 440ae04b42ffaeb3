#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "AppHost/HTTPServer/FakeHTTPServer.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSData.h"

// The recruitment server of the tests and of the app host's demo: a FakeHTTPServer on 127.0.0.1 that
// serves "<base>/<family>/<op>.api" (and "getSession.api" and the other
// paths without a family) under the base path "/appPortals", plus a file
// service under "/files".
//
// Every recruitment request is checked strictly, the way the server reads it:
// POST, Content-Type "application/x-www-form-urlencoded; charset=utf-8" and a
// form body that decodes (names unique), or no type and no body for no fields; and the identity headers deciphered
// with its own copy of the shared secrets:
// - "appName" present; "recruitVersion" "1.0.1";
// - "passportTime" deciphers (time key) to a date "yyyy-MM-dd";
// - "passportName" deciphers under "passportKey" to an account A, and
//   "passportKey" is the first 8 characters of the Base64 of the lower-case
//   hex MD5 of A + date enciphered under the date's last 8 characters with
//   the hyphens replaced by the digit;
// - "nowPassport" only in the "lockpip" host, deciphered under the day key;
// - when an identity is expected (expectIdentity), appName, account and the
//   bound passport must be exactly those.
// A request that fails a check is recorded as a rejection with its reason and
// answered 403 with an empty JSON object; tests assert there are none.
// Checked requests go to the operation's handler, which answers the envelope
// {"error", "desc", "data"} (ok(), failure()); an operation without a handler
// answers {"error": true, "desc": "no such operation"} and is recorded as a
// rejection too.
//
// The token-app binding page: GET "<base>/lockpipLogin/login" with the
// passport headers only ("appName", "passportTime", "passportKey",
// "passportName"; no "recruitVersion", no "nowPassport"), checked as above and
// recorded as the call "lockpipLogin/login"; it answers the page of
// setBindingPage, by default one whose script ends the dialogue with the
// redirect "recruitement://returnfromLockpipBinding?bindingresult=1".
//
// Files: GET "/files/<name>" serves what serveFile() stored (404 otherwise);
// POST "/files/upload" takes a multipart form with one part "Filedata"
// (type "application/octet-stream") and answers {"ret": "sucess", "id":
// "f<n>"} unless setUploadAnswer() scripted another answer.
class FakeRecruitmentServer {
public:
    struct Secrets {
        std::string timeKey;
        std::string vector;
        std::string dateDigit;
    };
    struct Identity {
        std::string appName;
        std::string date;  // "yyyy-MM-dd"
        std::string account;
        std::optional<std::string> nowPassport;
        std::string passportTime, passportKey, passportName;  // the headers as sent
    };
    struct Call {
        std::string operation;                                    // "position/list", "getSession", …
        std::vector<std::pair<std::string, std::string>> fields;  // decoded, in body order
        Identity identity;
        FakeHTTPRequest request;
        std::optional<std::string> field(const std::string& name) const;
    };
    struct Rejection {
        std::string target;
        std::string reason;
    };
    struct Upload {
        std::string fileName;
        std::string contentType;
        NSData bytes;
    };
    using Handler = std::function<Json(const Call& call)>;

    explicit FakeRecruitmentServer(FakeHTTPServer::Mode mode = FakeHTTPServer::Mode::Plain);
    // With other secrets than the build's defaults.
    FakeRecruitmentServer(Secrets secrets, FakeHTTPServer::Mode mode);

    // "<http(s)://127.0.0.1:port>/appPortals": the value for AppInfo host().
    std::string host() const;
    std::string fileURL(const std::string& name) const;
    FakeHTTPServer& server() { return server_; }

    static Json ok(Json data = Json());
    static Json failure(const std::string& desc);

    // The handler of an operation ("position/list"); replaces an earlier one.
    void route(const std::string& operation, Handler handler);
    // The same fixed envelope for every call.
    void route(const std::string& operation, Json reply);
    // A raw answer instead of an envelope (statuses, content types, bodies).
    void routeRaw(const std::string& operation, FakeHTTPAnswer answer);

    // Requests whose identity is not exactly this are rejected.
    void expectIdentity(std::string appName, std::string account, std::optional<std::string> nowPassport);

    void serveFile(const std::string& name, NSData bytes, std::string contentType = "application/octet-stream");
    // A resume's photo: the GET "<base>/resume/getPhoto?type=<type>&id=<id>"
    // (the query exactly so) answers the bytes; one not served answers 404.
    // Any other query is a rejection.
    void servePhoto(std::int64_t type, std::int64_t id, NSData bytes, std::string contentType = "image/png");
    void setUploadAnswer(FakeHTTPAnswer answer);
    void setBindingPage(std::string html);
    // A page of the server's site that a web view loads: GET "<base>/<path>"
    // ("about/index", the sub-app's about tab) answers the HTML, without the
    // identity headers (a page load carries none).
    void servePage(const std::string& path, std::string html);

    std::vector<Call> calls() const;
    std::vector<Rejection> rejections() const;
    // Records a rejection a handler found (a request the server would refuse).
    void noteRejection(std::string target, std::string reason);
    std::vector<Upload> uploads() const;

    // The DES of the server (CBC, PKCS#7, the secrets' vector), for tests
    // that check a field the client enciphers.
    std::optional<std::string> decipher(const std::string& base64, const std::string& key) const;
    const Secrets& secrets() const { return secrets_; }

private:
    FakeHTTPAnswer handle(const FakeHTTPRequest& request);
    FakeHTTPAnswer handleRecruitment(const FakeHTTPRequest& request);
    FakeHTTPAnswer handleFiles(const FakeHTTPRequest& request);
    FakeHTTPAnswer reject(const FakeHTTPRequest& request, std::string reason, int status = 403);
    // page: the binding page's headers (no "recruitVersion", no "nowPassport").
    std::optional<std::string> checkIdentity(const FakeHTTPRequest& request, Identity& identity,
                                             bool page = false) const;

    const Secrets secrets_;
    mutable std::mutex mutex_;
    std::map<std::string, std::function<FakeHTTPAnswer(const Call&)>> handlers_;
    std::optional<Identity> expected_;
    std::map<std::string, std::pair<NSData, std::string>> files_;
    std::map<std::string, std::pair<NSData, std::string>> photos_;  // by query
    std::optional<FakeHTTPAnswer> uploadAnswer_;
    std::map<std::string, std::string> pages_;  // by path under the base
    std::string bindingPage_ =
        "<html><head><title>绑定通行证</title></head><body><p>绑定通行证</p>"
        "<script>location.href = \"recruitement://returnfromLockpipBinding?bindingresult=1\";</script>"
        "</body></html>";
    std::vector<Call> calls_;
    std::vector<Rejection> rejections_;
    std::vector<Upload> uploads_;
    FakeHTTPServer server_;
};

#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "AppHost/HTTPServer/FakeHTTPServer.h"

// A fake file-upload service on 127.0.0.1 for the tests, the benchmarks and
// the app host's demo.
//
// POST /<project>/file/new/ with the raw bytes: the "Authorization" header
// must be one of the accepted tokens (401 "Require Token" without one, 401
// "Invalid Token" otherwise) and "Content-Length" must equal the body's
// length (400 "File Size Invalid" otherwise). The file is kept and the answer
// is 200 {"url": "<base>/<project>/files/<n>.jpeg"} with a signature in
// "X-Qwds-Signature".
// GET /<project>/files/<n>.jpeg serves the file; with the query
// "fop=imageView/<mode>/w/<w>/h/<h>/q/<q>" a resized JPEG (mode 0 fills the
// box and crops, 1 fills it, 2 fits inside it).
//
// Failures, for the next uploads (count) or all of them (count 0):
// refused token, 5xx, a dropped connection, no answer, an answer that is no
// JSON. Answers held until released (holdAnswers) stand for a slow one.
class FakeFileUploadService {
public:
    enum class Failure { None, RefuseToken, ServerError, DropConnection, NoAnswer, NotJSON };

    explicit FakeFileUploadService(std::string project = "zunapp-dev");
    ~FakeFileUploadService();

    std::string baseURL() const { return http_.baseURL(); }
    const std::string& project() const { return project_; }
    void acceptToken(const std::string& token);
    // count 0: every upload from now on; otherwise only the next count uploads.
    void setFailure(Failure failure, int count = 0);
    // Holds every upload answer until this many uploads arrived (at most 10
    // seconds; holdGaveUp() tells): uploads that are not sent in parallel show there.
    void holdAnswersUntilUploads(std::size_t count);
    // Whether a held answer ever gave up waiting (10 s) before the count was reached.
    bool holdGaveUp() const;
    // Every upload from now on is counted and then waits, unanswered, until
    // releaseAnswers (or the service goes): a test checks what shows while
    // an upload is under way, whatever the machine's speed.
    void holdAnswers();
    void releaseAnswers();
    // Bodies longer than this are counted, not kept (benchmarks).
    void setBodyRecordLimit(std::size_t bytes) { http_.setBodyRecordLimit(bytes); }

    // Points the bundle configuration's file service (development) at this
    // service in the bundle copy folder (made by the application server's
    // useAsConfiguredHost or a plain copy of resources/).
    void useAsConfiguredService(const std::filesystem::path& bundleFolder) const;

    int uploadCount() const;                 // uploads stored
    std::size_t uploadRequestCount() const;  // POSTs received, refused ones too
    std::vector<std::string> storedURLs() const;
    std::optional<NSData> storedFile(const std::string& url) const;
    std::vector<FakeHTTPRequest> requests() const { return http_.requests(); }
    static std::string signatureFor(const std::string& url);

private:
    FakeHTTPAnswer handle(const FakeHTTPRequest& request);
    FakeHTTPAnswer serve(const FakeHTTPRequest& request);

    std::string project_;
    mutable std::mutex mutex_;
    std::set<std::string> tokens_;
    Failure failure_ = Failure::None;
    int failureCount_ = 0;
    std::size_t uploadRequests_ = 0;
    std::size_t holdUntil_ = 0;
    bool holdGaveUp_ = false;
    bool held_ = false;
    bool stopped_ = false;
    std::condition_variable arrived_;
    std::condition_variable released_;
    std::vector<std::string> urls_;
    std::map<std::string, NSData> files_;
    FakeHTTPServer http_;
};

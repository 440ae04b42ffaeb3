#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/NSURLRequest.h"
#include "Platform/Foundation/OnceBlock.h"
#include "Platform/Foundation/PassKey.h"

class NSInputStream;
class NSHTTPURLResponse;
class NSRegularExpression;
class NSURLConnection;
class NSURLRequest;
class QWDSFilePickerTask;
class UIImage;

// The file service's deployment: where each environment's uploads go. Read
// from the bundle configuration's "FilePickerService" dictionary
// ("ProductionURL", "DevelopmentURL": base URLs such as
// "https://upload.example.com" or "https://dev-upload.example.com:8204").
// A base URL is used only when it is HTTPS, or plain HTTP to the loopback
// host (tests, the demo server); otherwise uploads of that environment fail
// with "not configured".
struct QWDSFilePickerDeployment {
    std::string productionURL;
    std::string developmentURL;
    static QWDSFilePickerDeployment fromBundleConfiguration();
};

// Process-wide settings given at launch from the bundle configuration.
class QWDSFilePicker : public NSObject {
public:
    static void setProjectName(const std::string& projectName);
    // 0 development, 1 production; any other value is ignored.
    static void setEnvironmentType(std::uint8_t environmentType);
};

// The settings of an upload. Threads: the shared instance is set at launch on
// the main thread and only read afterwards; its fields are guarded anyway.
class QWDSFilePickerConfig : public NSObject {
public:
    static constexpr std::uint64_t largeDataSizeThresholdForDownloading = 8388608;
    static constexpr std::uint64_t maximumDataSizeForUploading = 104857600;

    QWDSFilePickerConfig();
    ~QWDSFilePickerConfig() override;

    static std::shared_ptr<QWDSFilePickerConfig> shareConfig();
    // The pattern of file-service network locations ("host" or "host:port"):
    // any name under the production host, the development host with its
    // port, or a "cdn" name under the development host's domain with that port.
    static std::shared_ptr<NSRegularExpression> hostRegex();

    std::string projectName() const;
    void setProjectName(const std::string& projectName);
    std::uint8_t environmentType() const;
    void setEnvironmentType(std::uint8_t environmentType);
    // The network location of the environment's base URL ("host" or
    // "host:port"); none for an unknown environment or no base URL.
    std::optional<std::string> host() const;
    // The environment's base URL when it may carry uploads (see above).
    std::optional<std::string> baseURL() const;

    // Every config reads the bundle's deployment once; hosts and tests may
    // give another (before any upload).
    static QWDSFilePickerDeployment deployment();
    static void setDeployment(QWDSFilePickerDeployment deployment);

private:
    mutable std::mutex mutex_;
    std::string projectName_;
    std::uint8_t environmentType_ = 0;
};

class QWDSFilePickerUtils : public NSObject {
public:
    // "<base URL>/<project name>/file/new/"; none when the environment has no
    // usable base URL or the project has no name.
    static std::optional<std::string> uploadFileUrlForConfig(const QWDSFilePickerConfig& config);
    static bool netlocIsFilePicker(const std::optional<std::string>& netloc);
};

// Errors of the client, domain QWDSFilePickerErrorDomain.
inline constexpr const char* QWDSFilePickerErrorDomain = "app.zun.qwds.filepicker";
inline constexpr const char* QWDSFilePickerFailureReasonKey = "NSLocalizedFailureReason";
class QWDSFilePickerErrorHandler {
public:
    // Codes -101 to -112 with their messages.
    static NSErrorPtr errorWithQWDSFilePickerErrorCode(long code);
    // Code -100 from a connection error.
    static NSErrorPtr errorFromURLConnectionError(const NSErrorPtr& error);
    static NSErrorPtr errorFromHttpResponseStatusCode(int statusCode, const std::string& responseBody);
};

// What the service's answer says: a file URL and signature, or an error.
struct QWDSFilePickerUploadAnswer {
    NSErrorPtr error;
    std::string responseBody;
    std::optional<std::string> fileUrl;
    std::optional<std::string> signature;
    // Reads a complete answer (status, body, the signature header's value).
    static QWDSFilePickerUploadAnswer parse(int statusCode, const NSData& body,
                                            const std::optional<std::string>& signatureHeader);
};

// Receives a task's progress and outcome; every method is optional.
class QWDSFilePickerTaskDelegate {
public:
    virtual ~QWDSFilePickerTaskDelegate() = default;
    virtual void filePickerTaskDidFinish(const std::shared_ptr<QWDSFilePickerTask>& task);
    virtual void filePickerTaskDidCancel(const std::shared_ptr<QWDSFilePickerTask>& task);
    virtual void filePickerTaskDidFailWithError(const std::shared_ptr<QWDSFilePickerTask>& task,
                                                const NSErrorPtr& error);
    virtual void filePickerTaskDidUpdateProgress(const std::shared_ptr<QWDSFilePickerTask>& task, float progress);
};

// One upload: a POST of the raw bytes (streamed from memory, a file or a
// stream, never read whole into memory by the client) to the file service,
// with "Content-Length" and "Authorization" (the token as given). It runs
// once; it ends in exactly one of finished, failed or cancelled.
//
// Threads: start() on a thread whose run loop runs (the app uses the main
// thread); progress, finish and failure arrive on that run loop; the cancel
// report is queued to the main queue. The task keeps itself alive from
// start() until it has reported.
class QWDSFilePickerTask : public NSObject {
public:
    // None for an empty token.
    static std::shared_ptr<QWDSFilePickerTask> initWithToken(const std::string& token,
                                                             std::weak_ptr<QWDSFilePickerTaskDelegate> delegate);
    // None for empty data or an empty token.
    static std::shared_ptr<QWDSFilePickerTask> initWithData(const NSData& data, const std::string& token,
                                                            std::weak_ptr<QWDSFilePickerTaskDelegate> delegate);
    // None unless the path names a readable file that is not a folder.
    static std::shared_ptr<QWDSFilePickerTask> initWithFileAtPath(const std::string& path, const std::string& token,
                                                                  std::weak_ptr<QWDSFilePickerTaskDelegate> delegate);
    // A stream of a known, non-zero length.
    static std::shared_ptr<QWDSFilePickerTask> initWithStream(std::shared_ptr<NSInputStream> stream,
                                                              std::int64_t length, const std::string& token,
                                                              std::weak_ptr<QWDSFilePickerTaskDelegate> delegate);
    // Images: JPEG at 0.95, JPEG at a quality, PNG; none when the encoding
    // gives no data.
    static std::shared_ptr<QWDSFilePickerTask> initWithImage(const std::shared_ptr<const UIImage>& image,
                                                             const std::string& token,
                                                             std::weak_ptr<QWDSFilePickerTaskDelegate> delegate);
    static std::shared_ptr<QWDSFilePickerTask> initWithImageUsingJPEGRepresentation(
        const std::shared_ptr<const UIImage>& image, double quality, const std::string& token,
        std::weak_ptr<QWDSFilePickerTaskDelegate> delegate);
    static std::shared_ptr<QWDSFilePickerTask> initWithImageUsingPNGRepresentation(
        const std::shared_ptr<const UIImage>& image, const std::string& token,
        std::weak_ptr<QWDSFilePickerTaskDelegate> delegate);

    static bool checkToken(const std::string& token);
    static bool checkData(const NSData& data);
    static bool checkPath(const std::string& path);

    // One upload's end: exactly one of the two runs, once (a OnceOutcome;
    // lost ones are reported in debug and test builds).
    using Finish = OnceBlock<void(const std::optional<std::string>& fileUrl, const std::string& responseBody,
                                  const std::optional<std::string>& signature)>;
    using Fail = OnceBlock<void(const NSErrorPtr& error)>;
    // Callback forms (the shared config unless one is given). When no task
    // can be made (empty data or token, unusable path, no image data) nothing
    // is reported: callers check their input first (both blocks are dropped
    // on purpose).
    static void uploadWithData(const NSData& data, const std::string& token, Finish finish, Fail fail);
    static void uploadWithData(const NSData& data, const std::string& token,
                               std::shared_ptr<QWDSFilePickerConfig> config, Finish finish, Fail fail);
    static void uploadWithFileAtPath(const std::string& path, const std::string& token, Finish finish, Fail fail);
    static void uploadWithFileAtPath(const std::string& path, const std::string& token,
                                     std::shared_ptr<QWDSFilePickerConfig> config, Finish finish, Fail fail);
    static void uploadWithImage(const std::shared_ptr<const UIImage>& image, const std::string& token, Finish finish,
                                Fail fail);
    static void uploadWithImage(const std::shared_ptr<const UIImage>& image, const std::string& token,
                                std::shared_ptr<QWDSFilePickerConfig> config, Finish finish, Fail fail);

    // The request for an upload; none when the config has no usable base URL.
    static std::optional<NSURLRequest> urlRequestWithConfig(const QWDSFilePickerConfig& config,
                                                            std::shared_ptr<NSInputStream> bodyStream,
                                                            std::int64_t bodyLength, const std::string& token);

    // Does nothing unless available and the body is not empty.
    void start();
    void cancel();
    bool isStatusOk() const;

    std::weak_ptr<QWDSFilePickerTaskDelegate> delegate;
    std::string token;
    std::optional<std::string> fileUrl;
    std::string responseBody;
    std::optional<std::string> signature;
    std::int64_t postBodyLength = 0;
    std::shared_ptr<NSInputStream> postBodyStream;
    std::shared_ptr<NSURLConnection> connection;
    std::shared_ptr<NSHTTPURLResponse> response;
    NSData responseData;
    bool available = false;
    std::shared_ptr<QWDSFilePickerConfig> config;
    // Free for the caller; the client never reads it.
    std::shared_ptr<const Json> userInfo;

    explicit QWDSFilePickerTask(PassKey<QWDSFilePickerTask>);
    ~QWDSFilePickerTask() override;

private:
    class ConnectionDelegate;
    void report(
        const std::function<void(QWDSFilePickerTaskDelegate&, const std::shared_ptr<QWDSFilePickerTask>&)>& call);
    void connectionFinished();
    void connectionFailed(const NSErrorPtr& error);
    void bodySent(std::int64_t totalBytesWritten, std::int64_t totalBytesExpected);
    void received(const std::shared_ptr<NSURLConnection>& from, const std::shared_ptr<NSHTTPURLResponse>& answer);
    void appendData(const NSData& data);

    std::shared_ptr<QWDSFilePickerTask> hold_;
    std::shared_ptr<ConnectionDelegate> connectionDelegate_;
    bool ended_ = false;
};

// Turns a task's delegate calls into the two callbacks; keeps itself alive
// from start() until the task reported. A cancelled task runs neither.
class QWDSFilePickerTaskBlockHelperObject : public QWDSFilePickerTaskDelegate,
                                            public std::enable_shared_from_this<QWDSFilePickerTaskBlockHelperObject> {
public:
    QWDSFilePickerTaskBlockHelperObject(QWDSFilePickerTask::Finish finish, QWDSFilePickerTask::Fail fail);

    std::shared_ptr<QWDSFilePickerTask> task;
    const OnceOutcome<QWDSFilePickerTask::Finish::Signature, QWDSFilePickerTask::Fail::Signature> outcome;

    void start();
    void filePickerTaskDidFinish(const std::shared_ptr<QWDSFilePickerTask>& task) override;
    void filePickerTaskDidCancel(const std::shared_ptr<QWDSFilePickerTask>& task) override;
    void filePickerTaskDidFailWithError(const std::shared_ptr<QWDSFilePickerTask>& task,
                                        const NSErrorPtr& error) override;

private:
    std::shared_ptr<QWDSFilePickerTaskBlockHelperObject> hold_;
};

/*
 * Uploads data, files, streams or images to a configured file service, and decides which URL hosts
 * belong to that service. The service's addresses come from the bundle configuration or from
 * setDeployment; the shared config picks one by environment and builds the upload address, while
 * the host check matches against both. A task makes one POST: its connection's calls arrive
 * through a delegate that holds it weakly, the answer is parsed once loading ends, and exactly one
 * ending (finish, fail or cancel) is let through by the ended_ flag. The callback form wraps a
 * task in a helper object that is the task's delegate and keeps itself alive until that ending.
 * Settings are guarded by mutexes; the task's own state has no lock.
 */
#include "General/Base/FilePicker/QWDSFilePicker.h"

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "General/Configuration/ZUNConfigurationReader.h"
#include "Platform/CFNetwork/NSURLConnection.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSFileManager.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Platform/Foundation/NSRegularExpression.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/NSURLResponse.h"
#include "Platform/Foundation/PlatformURLPolicy.h"
#include "Platform/UIKit/UIImage.h"

namespace {

// The configuration entry must be an object; its "ProductionURL" and "DevelopmentURL" members are
// the ones read.
constexpr const char* kFilePickerServiceKey = "FilePickerService";

// The deployment and the compiled host pattern are read by transfers on
// worker threads, which may still run while the process exits: never destroyed.
std::mutex& filePickerDeploymentMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

// An empty slot means that neither the bundle was read nor a deployment was set yet. Take
// filePickerDeploymentMutex() before touching it.
std::optional<QWDSFilePickerDeployment>& filePickerDeploymentSlot() {
    static auto* deployment = new std::optional<QWDSFilePickerDeployment>;
    return *deployment;
}

// Two keys guard one compiled expression: madeFor skips building the pattern text, and compiledFor
// skips compiling when different addresses give the same text. Its mutex covers the other three
// fields.
struct FilePickerHostPattern {
    std::mutex mutex;
    std::string compiledFor;
    std::shared_ptr<NSRegularExpression> compiled;
    // The deployment the pattern was made for: the same one asks no new
    // pattern (images ask at every load).
    std::optional<QWDSFilePickerDeployment> madeFor;
};

FilePickerHostPattern& filePickerHostPattern() {
    static auto* pattern = new FilePickerHostPattern;
    return *pattern;
}

// Makes a text match itself literally inside a pattern: "a-b.com:80" becomes "a-b\.com\:80".
// Letters and digits must stay bare, since a backslash would give some of them a meaning, as "\d"
// matches a digit.
std::string filePickerEscapeForPattern(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// "host" or "host:port" of a base URL.
std::optional<std::string> filePickerNetloc(const std::string& baseURL) {
    const auto url = NSURL::URLWithString(baseURL);
    // An unset address ends here too: the callers take "no host" as "this deployment does not
    // exist" and leave it out.
    if (!url || !url->host() || url->host()->empty()) return std::nullopt;
    std::string netloc = *url->host();
    if (url->port()) netloc += ":" + std::to_string(*url->port());
    return netloc;
}

std::string filePickerTrimSlash(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

// Null for a code without a text, such as -1 or -100. From -102 on, except for -103, the texts
// equal the response bodies that errorFromHttpResponseStatusCode compares with.
const char* filePickerMessageForCode(long code) {
    switch (code) {
        case -101:
            return "Server Error";
        case -102:
            return "Project Not Found";
        case -103:
            return "Method Not Allow";
        case -104:
            return "File Not Found";
        case -105:
            return "Require Token";
        case -106:
            return "Invalid Token";
        case -107:
            return "File Size Invalid";
        case -108:
            return "File Type Invalid";
        case -109:
            return "Signature Not Match";
        case -110:
            return "Token Timeout";
        case -111:
            return "Method Not Match";
        case -112:
            return "Path Not Match";
        default:
            return nullptr;
    }
}

}  // namespace

// MARK: - Deployment and settings

QWDSFilePickerDeployment QWDSFilePickerDeployment::fromBundleConfiguration() {
    QWDSFilePickerDeployment deployment;
    // Each member is taken only when it is a string, so a missing or mistyped entry leaves that
    // address at its default and does not affect the other one.
    const Json service = ZUNConfigurationReader::reader()->objectForKey(kFilePickerServiceKey);
    if (!service.is_object()) return deployment;
    if (const auto it = service.find("ProductionURL"); it != service.end() && it->is_string()) {
        deployment.productionURL = it->get<std::string>();
    }
    if (const auto it = service.find("DevelopmentURL"); it != service.end() && it->is_string()) {
        deployment.developmentURL = it->get<std::string>();
    }
    return deployment;
}

// Reaches the shared config only; a task that was given a config of its own keeps that one's
// project name and environment.
void QWDSFilePicker::setProjectName(const std::string& projectName) {
    QWDSFilePickerConfig::shareConfig()->setProjectName(projectName);
}

void QWDSFilePicker::setEnvironmentType(std::uint8_t environmentType) {
    QWDSFilePickerConfig::shareConfig()->setEnvironmentType(environmentType);
}

QWDSFilePickerConfig::QWDSFilePickerConfig() = default;
QWDSFilePickerConfig::~QWDSFilePickerConfig() = default;

// Created at the first call and shared by all callers. The lambda needs no capture because the
// pointer is static.
std::shared_ptr<QWDSFilePickerConfig> QWDSFilePickerConfig::shareConfig() {
    static dispatch_once_t once;
    static std::shared_ptr<QWDSFilePickerConfig> shared;
    dispatch_once(&once, [] { shared = std::make_shared<QWDSFilePickerConfig>(); });
    return shared;
}

// Reads the bundle at the first call only, and not at all if setDeployment came earlier. The lock
// is held during that read, so fromBundleConfiguration must not call back into this method. The
// result is a copy, usable after the lock is released.
QWDSFilePickerDeployment QWDSFilePickerConfig::deployment() {
    std::lock_guard lock(filePickerDeploymentMutex());
    auto& slot = filePickerDeploymentSlot();
    if (!slot) slot = QWDSFilePickerDeployment::fromBundleConfiguration();
    return *slot;
}

// The compiled host pattern needs no reset here: hostRegex compares the addresses it was made for
// with the current ones at each call.
void QWDSFilePickerConfig::setDeployment(QWDSFilePickerDeployment deployment) {
    std::lock_guard lock(filePickerDeploymentMutex());
    filePickerDeploymentSlot() = std::move(deployment);
}

namespace {

// Builds one anchored pattern for both deployments, whatever environment is selected. With neither
// address set it returns "(?!)", an expression that can never match, so no host is taken for the
// file service's.
std::string filePickerHostPatternOf(const QWDSFilePickerDeployment& current) {
    std::string alternatives;
    if (const auto production = filePickerNetloc(current.productionURL)) {
        // Any name under the production host.
        alternatives += "[^/?#@]+\\." + filePickerEscapeForPattern(*production);
    }
    // The development netloc only tells whether there is a host, which makes the dereference of
    // url and host below valid. The pattern itself uses the host and port apart, because the port
    // also has to follow the "cdn" names.
    if (const auto development = filePickerNetloc(current.developmentURL)) {
        const auto url = NSURL::URLWithString(current.developmentURL);
        const std::string host = *url->host();
        const std::string port = ":" + std::to_string(url->port().value_or(8204));
        // The domain is what follows the first dot, "example.com" for "dev.example.com". A host
        // without a dot, such as "localhost", or with nothing after it gets no "cdn" alternative.
        const std::size_t dot = host.find('.');
        std::string names = filePickerEscapeForPattern(host);
        if (dot != std::string::npos && dot + 1 < host.size()) {
            // Or a "cdn" name under the development host's domain.
            names += "|(?:[^/?#@]+\\.)?cdn\\." + filePickerEscapeForPattern(host.substr(dot + 1));
        }
        if (!alternatives.empty()) alternatives += "|";
        // The inner group binds the port to every name; without it, "|" would leave the port on
        // the last alternative only.
        alternatives += "(?:" + names + ")" + filePickerEscapeForPattern(port);
    }
    // The anchors make the whole location match. Without them a host that merely contains the
    // service's name would pass.
    return alternatives.empty() ? "(?!)" : "^(?:" + alternatives + ")$";
}

}  // namespace

std::shared_ptr<NSRegularExpression> QWDSFilePickerConfig::hostRegex() {
    // Copied before the cache is locked, so the deployment mutex and the cache mutex are never
    // held together and cannot deadlock.
    const QWDSFilePickerDeployment current = deployment();
    FilePickerHostPattern& cache = filePickerHostPattern();
    std::lock_guard lock(cache.mutex);
    if (cache.compiled && cache.madeFor && cache.madeFor->productionURL == current.productionURL &&
        cache.madeFor->developmentURL == current.developmentURL)
        return cache.compiled;
    const std::string pattern = filePickerHostPatternOf(current);
    // Addresses that differ only in their path give the same text, and the same object is then
    // kept. That matters to netlocIsFilePicker, which recognises an unchanged pattern by its
    // pointer. A null result is not kept as an answer: the next call compiles again.
    if (!cache.compiled || cache.compiledFor != pattern) {
        cache.compiled = NSRegularExpression::regularExpressionWithPattern(pattern, 0, nullptr);
        cache.compiledFor = pattern;
    }
    // Noted after the expression is in place, so the short way out above returns one that fits
    // these addresses.
    cache.madeFor = current;
    return cache.compiled;
}

// Returns a copy, since another thread may set the name once the lock is released.
std::string QWDSFilePickerConfig::projectName() const {
    std::lock_guard lock(mutex_);
    return projectName_;
}

void QWDSFilePickerConfig::setProjectName(const std::string& projectName) {
    std::lock_guard lock(mutex_);
    projectName_ = projectName;
}

std::uint8_t QWDSFilePickerConfig::environmentType() const {
    std::lock_guard lock(mutex_);
    return environmentType_;
}

void QWDSFilePickerConfig::setEnvironmentType(std::uint8_t environmentType) {
    // 0 and 1 are the accepted values; a larger one is ignored and the earlier environment stays.
    if (environmentType > 1) return;
    std::lock_guard lock(mutex_);
    environmentType_ = environmentType;
}

// Environment 1 takes the production address, 0 the development one. An address that
// PlatformIsHTTPSOrLoopbackURL rejects counts as none, so no upload request, and no token, goes
// out to it.
std::optional<std::string> QWDSFilePickerConfig::baseURL() const {
    const auto current = deployment();
    const std::uint8_t environment = environmentType();
    const std::string url = environment == 1 ? current.productionURL : current.developmentURL;
    if (url.empty() || !PlatformIsHTTPSOrLoopbackURL(url)) return std::nullopt;
    return filePickerTrimSlash(url);
}

// The location of the selected environment only, without the address check of baseURL(): it can
// have a value while baseURL() has none.
std::optional<std::string> QWDSFilePickerConfig::host() const {
    const auto current = deployment();
    return filePickerNetloc(environmentType() == 1 ? current.productionURL : current.developmentURL);
}

std::optional<std::string> QWDSFilePickerUtils::uploadFileUrlForConfig(const QWDSFilePickerConfig& config) {
    const auto base = config.baseURL();
    const std::string project = config.projectName();
    if (!base || project.empty()) return std::nullopt;
    return *base + "/" + project + "/file/new/";
}

bool QWDSFilePickerUtils::netlocIsFilePicker(const std::optional<std::string>& netloc) {
    if (!netloc) return false;
    auto regex = QWDSFilePickerConfig::hostRegex();
    if (!regex) return false;
    // A list's pictures mostly come from one host: the last answer of this
    // thread holds while the pattern and the location are the same.
    struct LastAnswer {
        // Owning the expression, not just its address, keeps that address from being reused by a
        // later one, so comparing pointers is enough to notice a new pattern.
        std::shared_ptr<NSRegularExpression> regex;
        std::string netloc;
        bool matches = false;
    };
    thread_local LastAnswer last;
    // On a thread's first call last.regex is null and regex is not, so the initial false is never
    // returned as an answer.
    if (last.regex != regex || last.netloc != *netloc) {
        // Must come before the move below, which empties regex.
        last.matches = regex->numberOfMatchesInString(*netloc) > 0;
        last.regex = std::move(regex);
        last.netloc = *netloc;
    }
    return last.matches;
}

// MARK: - Errors and answers

NSErrorPtr QWDSFilePickerErrorHandler::errorWithQWDSFilePickerErrorCode(long code) {
    const char* message = filePickerMessageForCode(code);
    Json info = Json::object();
    // A code without a text still gives an error with that code, but with an empty user info.
    if (message) {
        info[QWDSFilePickerFailureReasonKey] = message;
        info[NSLocalizedDescriptionKey] = message;
    }
    return NSError::errorWithDomain(QWDSFilePickerErrorDomain, code, info);
}

// Gives every connection error the code -100 in this domain; the original domain and code are not
// carried over. Both text keys are always present, so a reader has to expect null as well as a
// string.
NSErrorPtr QWDSFilePickerErrorHandler::errorFromURLConnectionError(const NSErrorPtr& error) {
    Json info = Json::object();
    // Held in a local because the iterators found below point into it.
    const Json source = error ? error->userInfo() : Json::object();
    const auto reason = source.find(QWDSFilePickerFailureReasonKey);
    info[QWDSFilePickerFailureReasonKey] =
        reason != source.end() && reason->is_string() ? *reason : Json();  // null stands for none
    const auto description = source.find(NSLocalizedDescriptionKey);
    info[NSLocalizedDescriptionKey] = description != source.end() && description->is_string() ? *description : Json();
    return NSError::errorWithDomain(QWDSFilePickerErrorDomain, -100, info);
}

// Chooses the code by status, and for 400, 401, 403 and 404 also by the body. A 404 with "File Not
// Found" gives -104. The comparison is exact, so the same text with a trailing newline leaves -1.
NSErrorPtr QWDSFilePickerErrorHandler::errorFromHttpResponseStatusCode(int statusCode,
                                                                       const std::string& responseBody) {
    long code = -1;
    switch (statusCode) {
        case 500:
        case 502:
        case 503:
        case 504:
            code = -101;
            break;
        case 405:
            code = -103;
            break;
        case 413:
            code = -107;
            break;
        case 404:
            if (responseBody == "Project Not Found") code = -102;
            if (responseBody == "File Not Found") code = -104;
            break;
        case 401:
            if (responseBody == "Require Token") code = -105;
            if (responseBody == "Invalid Token") code = -106;
            break;
        case 400:
            // The same code as for status 413, so callers see one "File Size Invalid" error for
            // both.
            if (responseBody == "File Size Invalid") code = -107;
            if (responseBody == "File Type Invalid") code = -108;
            break;
        case 403:
            if (responseBody == "Signature Not Match") code = -109;
            if (responseBody == "Token Timeout") code = -110;
            if (responseBody == "Method Not Match") code = -111;
            if (responseBody == "Path Not Match") code = -112;
            break;
        default:
            break;
    }
    // An unlisted status, or a listed one with another body, ends here. This error has a failure
    // reason but no localized description, unlike those with a known code.
    if (code == -1) {
        return NSError::errorWithDomain(QWDSFilePickerErrorDomain, -1,
                                        Json{{QWDSFilePickerFailureReasonKey, "Server Response Undefined"}});
    }
    return errorWithQWDSFilePickerErrorCode(code);
}

QWDSFilePickerUploadAnswer QWDSFilePickerUploadAnswer::parse(int statusCode, const NSData& body,
                                                             const std::optional<std::string>& signatureHeader) {
    QWDSFilePickerUploadAnswer answer;
    // Filled before any check, so a refused upload still shows what the server sent.
    answer.responseBody.assign(body.begin(), body.end());
    // Only 200 is success; another 2xx status goes through the error mapping and comes out as -1.
    if (statusCode != 200) {
        answer.error = QWDSFilePickerErrorHandler::errorFromHttpResponseStatusCode(statusCode, answer.responseBody);
        return answer;
    }
    // Fragments are allowed, so a bare JSON string or number counts as a valid answer. It has no
    // "url", and neither does an object whose "url" is not a string: both succeed with fileUrl
    // unset. A body that is not JSON fails with -101 despite the 200.
    const auto parsed = NSJSONSerialization::JSONObjectWithData(body, NSJSONReadingAllowFragments);
    if (!parsed) {
        answer.error = QWDSFilePickerErrorHandler::errorWithQWDSFilePickerErrorCode(-101);
        return answer;
    }
    if (parsed->is_object()) {
        if (const auto url = parsed->find("url"); url != parsed->end() && url->is_string()) {
            answer.fileUrl = url->get<std::string>();
        }
    }
    answer.signature = signatureHeader;
    return answer;
}

// MARK: - Task

void QWDSFilePickerTaskDelegate::filePickerTaskDidFinish(const std::shared_ptr<QWDSFilePickerTask>&) {}
// These empty defaults let a delegate override just the calls it needs.
void QWDSFilePickerTaskDelegate::filePickerTaskDidCancel(const std::shared_ptr<QWDSFilePickerTask>&) {}
void QWDSFilePickerTaskDelegate::filePickerTaskDidFailWithError(const std::shared_ptr<QWDSFilePickerTask>&,
                                                                const NSErrorPtr&) {}
void QWDSFilePickerTaskDelegate::filePickerTaskDidUpdateProgress(const std::shared_ptr<QWDSFilePickerTask>&, float) {}

// Forwards the connection's calls for the task's own connection only.
class QWDSFilePickerTask::ConnectionDelegate : public NSURLConnectionDelegate {
public:
    // Weak, because the task owns this object through connectionDelegate_; a strong pointer back
    // would keep both alive for good.
    explicit ConnectionDelegate(std::weak_ptr<QWDSFilePickerTask> task) : task_(std::move(task)) {}

    void didReceiveResponse(const std::shared_ptr<NSURLConnection>& connection,
                            const std::shared_ptr<NSURLResponse>& response) override {
        // A response that is not an HTTP one becomes null in the cast and is later treated as
        // status 0.
        if (auto task = own(connection))
            task->received(connection, std::dynamic_pointer_cast<NSHTTPURLResponse>(response));
    }
    void didReceiveData(const std::shared_ptr<NSURLConnection>& connection, const NSData& data) override {
        if (auto task = own(connection)) task->appendData(data);
    }
    void didSendBodyData(const std::shared_ptr<NSURLConnection>& connection, int64_t, int64_t totalBytesWritten,
                         int64_t totalBytesExpectedToWrite) override {
        if (auto task = own(connection)) task->bodySent(totalBytesWritten, totalBytesExpectedToWrite);
    }
    std::shared_ptr<NSCachedURLResponse> willCacheResponse(const std::shared_ptr<NSURLConnection>&,
                                                           const std::shared_ptr<NSCachedURLResponse>&) override {
        return nullptr;  // uploads are never cached
    }
    void connectionDidFinishLoading(const std::shared_ptr<NSURLConnection>& connection) override {
        if (auto task = own(connection)) task->connectionFinished();
    }
    void didFailWithError(const std::shared_ptr<NSURLConnection>& connection, const NSErrorPtr& error) override {
        if (auto task = own(connection)) task->connectionFailed(error);
    }

private:
    // Returns the task as a strong pointer, so it lives through the forwarded call even if that
    // call drops the last other owner. While the task has no connection set yet, a call from any
    // connection is accepted; afterwards only its own counts.
    std::shared_ptr<QWDSFilePickerTask> own(const std::shared_ptr<NSURLConnection>& connection) const {
        auto task = task_.lock();
        if (!task || (task->connection && task->connection != connection)) return nullptr;
        return task;
    }
    std::weak_ptr<QWDSFilePickerTask> task_;
};

QWDSFilePickerTask::QWDSFilePickerTask(PassKey<QWDSFilePickerTask>) {}
QWDSFilePickerTask::~QWDSFilePickerTask() = default;

// Only emptiness is checked here. Whether the token is valid is up to the server, whose refusal
// with status 401 becomes -105 or -106.
bool QWDSFilePickerTask::checkToken(const std::string& token) {
    return !token.empty();
}

bool QWDSFilePickerTask::checkData(const NSData& data) {
    return !data.empty();
}

// Wants an existing, readable file that is not a directory. The answer holds for this moment only;
// the contents are read later, through the stream.
bool QWDSFilePickerTask::checkPath(const std::string& path) {
    bool isDirectory = false;
    if (path.empty() || !NSFileManager::defaultManager()->fileExistsAtPath(path, &isDirectory) || isDirectory) {
        return false;
    }
    return ::access(path.c_str(), R_OK) == 0;
}

// The common base of the other initializers, which add the body and its length. Null for an empty
// token, so callers must check the result. The delegate is held weakly and has to be kept alive by
// its owner.
std::shared_ptr<QWDSFilePickerTask> QWDSFilePickerTask::initWithToken(
    const std::string& token, std::weak_ptr<QWDSFilePickerTaskDelegate> delegate) {
    if (!checkToken(token)) return nullptr;
    auto task = std::make_shared<QWDSFilePickerTask>(PassKey<QWDSFilePickerTask>());
    task->config = QWDSFilePickerConfig::shareConfig();
    task->delegate = std::move(delegate);
    task->token = token;
    task->available = true;
    return task;
}

std::shared_ptr<QWDSFilePickerTask> QWDSFilePickerTask::initWithData(
    const NSData& data, const std::string& token, std::weak_ptr<QWDSFilePickerTaskDelegate> delegate) {
    if (!checkData(data)) return nullptr;
    auto task = initWithToken(token, std::move(delegate));
    if (!task) return nullptr;
    // Length and stream must be set together: the length is sent as Content-Length and also
    // decides whether start() does anything.
    task->postBodyLength = static_cast<std::int64_t>(data.size());
    task->postBodyStream = NSInputStream::inputStreamWithData(data);
    return task;
}

std::shared_ptr<QWDSFilePickerTask> QWDSFilePickerTask::initWithFileAtPath(
    const std::string& path, const std::string& token, std::weak_ptr<QWDSFilePickerTaskDelegate> delegate) {
    if (!checkPath(path)) return nullptr;
    const auto attributes = NSFileManager::defaultManager()->attributesOfItemAtPath(path);
    if (!attributes) return nullptr;
    auto task = initWithToken(token, std::move(delegate));
    if (!task) return nullptr;
    // The size is taken now and the bytes are read during the upload, so the file must keep its
    // size until the task has ended.
    task->postBodyLength = static_cast<std::int64_t>(attributes->fileSize);
    task->postBodyStream = NSInputStream::inputStreamWithFileAtPath(path);
    return task;
}

// The length is the caller's word and goes out as Content-Length, so it must be the number of
// bytes the stream will deliver.
std::shared_ptr<QWDSFilePickerTask> QWDSFilePickerTask::initWithStream(
    std::shared_ptr<NSInputStream> stream, std::int64_t length, const std::string& token,
    std::weak_ptr<QWDSFilePickerTaskDelegate> delegate) {
    if (!stream || length <= 0) return nullptr;
    auto task = initWithToken(token, std::move(delegate));
    if (!task) return nullptr;
    task->postBodyLength = length;
    task->postBodyStream = std::move(stream);
    return task;
}

std::shared_ptr<QWDSFilePickerTask> QWDSFilePickerTask::initWithImage(
    const std::shared_ptr<const UIImage>& image, const std::string& token,
    std::weak_ptr<QWDSFilePickerTaskDelegate> delegate) {
    return initWithImageUsingJPEGRepresentation(image, 0.95, token, std::move(delegate));
}

// Encodes at once on the calling thread, before any task exists. An image that cannot be encoded
// gives null, just as an empty token does.
std::shared_ptr<QWDSFilePickerTask> QWDSFilePickerTask::initWithImageUsingJPEGRepresentation(
    const std::shared_ptr<const UIImage>& image, double quality, const std::string& token,
    std::weak_ptr<QWDSFilePickerTaskDelegate> delegate) {
    const auto data = UIImageJPEGRepresentation(image, quality);
    if (!data || data->empty()) return nullptr;
    return initWithData(*data, token, std::move(delegate));
}

std::shared_ptr<QWDSFilePickerTask> QWDSFilePickerTask::initWithImageUsingPNGRepresentation(
    const std::shared_ptr<const UIImage>& image, const std::string& token,
    std::weak_ptr<QWDSFilePickerTaskDelegate> delegate) {
    const auto data = UIImagePNGRepresentation(image);
    if (!data || data->empty()) return nullptr;
    return initWithData(*data, token, std::move(delegate));
}

// None when the config has no usable address or the joined text is no URL; nothing is sent in
// either case.
std::optional<NSURLRequest> QWDSFilePickerTask::urlRequestWithConfig(const QWDSFilePickerConfig& config,
                                                                     std::shared_ptr<NSInputStream> bodyStream,
                                                                     std::int64_t bodyLength,
                                                                     const std::string& token) {
    const auto address = QWDSFilePickerUtils::uploadFileUrlForConfig(config);
    if (!address) return std::nullopt;
    const auto url = NSURL::URLWithString(*address);
    if (!url) return std::nullopt;
    NSURLRequest request(*url);
    request.setHTTPMethod("POST");
    request.setHTTPBodyStream(std::move(bodyStream));
    // A body given as a stream has no length the loader could know, so it has to be stated here.
    request.setValue(std::to_string(bodyLength), "Content-Length");
    request.setValue(token, "Authorization");
    return request;
}

// Calls the delegate at once, on the current thread, which is why callers may capture locals by
// reference. self keeps the task alive if the delegate lets go of it during the call; a delegate
// that is gone is skipped.
void QWDSFilePickerTask::report(
    const std::function<void(QWDSFilePickerTaskDelegate&, const std::shared_ptr<QWDSFilePickerTask>&)>& call) {
    auto self = this->self<QWDSFilePickerTask>();
    if (auto target = delegate.lock()) call(*target, self);
}

void QWDSFilePickerTask::start() {
    if (!available || postBodyLength == 0) return;
    // A task runs once: its stream can be read only one time, so a second start() does nothing.
    available = false;
    // The task owns itself while it runs, since the connection's delegate refers to it weakly.
    // Without this, a caller that drops its pointer would end the upload unreported. Each ending
    // clears it.
    hold_ = self<QWDSFilePickerTask>();
    const auto request = urlRequestWithConfig(config ? *config : *QWDSFilePickerConfig::shareConfig(), postBodyStream,
                                              postBodyLength, token);
    if (!request) {
        // No usable file-service address: a failure, reported on this run loop.
        auto self = hold_;
        // Posted rather than called, so the delegate never hears of the failure from inside
        // start(). If cancel() comes first, ended_ makes connectionFailed return and only the
        // cancel is reported. Otherwise the error reaches the delegate with code -100 and these
        // two texts.
        dispatch_async(dispatch_get_main_queue(), [self] {
            self->connectionFailed(NSError::errorWithDomain(
                "NSURLErrorDomain", -1000,
                Json{{NSLocalizedDescriptionKey, "The file service is not configured (an HTTPS address is needed)"},
                     {QWDSFilePickerFailureReasonKey, "not configured"}}));
        });
        return;
    }
    connectionDelegate_ = std::make_shared<ConnectionDelegate>(hold_);
    // Created without starting, so that the connection member is set before the first call arrives
    // and own() can compare against it.
    connection = NSURLConnection::initWithRequest(*request, connectionDelegate_, false);
    connection->start();
}

void QWDSFilePickerTask::cancel() {
    if (ended_) return;
    // Set before the connection is cancelled, so a finish or failure that still arrives is
    // dropped.
    ended_ = true;
    if (connection) connection->cancel();
    // Taken before hold_ is reset, which may be the last other owner; the block then keeps the
    // task alive until the delegate has been told.
    auto self = this->self<QWDSFilePickerTask>();
    hold_.reset();
    dispatch_async(dispatch_get_main_queue(), [self] {
        if (auto target = self->delegate.lock()) target->filePickerTaskDidCancel(self);
    });
}

bool QWDSFilePickerTask::isStatusOk() const {
    return response && response->statusCode() == 200;
}

void QWDSFilePickerTask::received(const std::shared_ptr<NSURLConnection>&,
                                  const std::shared_ptr<NSHTTPURLResponse>& answer) {
    response = answer;
}

// The body may come in several pieces; they are joined here and parsed once, in
// connectionFinished.
void QWDSFilePickerTask::appendData(const NSData& data) {
    responseData.insert(responseData.end(), data.begin(), data.end());
}

void QWDSFilePickerTask::bodySent(std::int64_t totalBytesWritten, std::int64_t totalBytesExpected) {
    // An expected size of zero or less gives no fraction, so no progress is reported and the
    // division below is never by zero.
    if (ended_ || totalBytesExpected <= 0) return;
    // Both counts are converted first, since dividing integers would give 0 until the end: 50 of
    // 200 bytes reports 0.25.
    const float progress = static_cast<float>(totalBytesWritten) / static_cast<float>(totalBytesExpected);
    report([progress](QWDSFilePickerTaskDelegate& target, const auto& task) {
        target.filePickerTaskDidUpdateProgress(task, progress);
    });
}

void QWDSFilePickerTask::connectionFailed(const NSErrorPtr& error) {
    if (ended_) return;
    ended_ = true;
    // Moves the self-ownership into a local, so the task outlives the report and is let go on
    // return. Resetting hold_ here instead could destroy the task in the middle of the method.
    auto keep = std::move(hold_);
    const NSErrorPtr failure = QWDSFilePickerErrorHandler::errorFromURLConnectionError(error);
    report([&failure](QWDSFilePickerTaskDelegate& target, const auto& task) {
        target.filePickerTaskDidFailWithError(task, failure);
    });
}

void QWDSFilePickerTask::connectionFinished() {
    if (ended_) return;
    ended_ = true;
    auto keep = std::move(hold_);
    // Without an HTTP response the status is 0, which the parser turns into the "Server Response
    // Undefined" error.
    const QWDSFilePickerUploadAnswer answer = QWDSFilePickerUploadAnswer::parse(
        response ? response->statusCode() : 0, responseData,
        response ? response->valueForHTTPHeaderField("X-Qwds-Signature") : std::nullopt);
    // Set before either report, so the delegate can read the server's text from the task after a
    // failure as well.
    responseBody = answer.responseBody;
    if (answer.error) {
        report([&answer](QWDSFilePickerTaskDelegate& target, const auto& task) {
            target.filePickerTaskDidFailWithError(task, answer.error);
        });
        return;
    }
    // Must be set before the report: the callback helper reads fileUrl and signature from the task
    // while it is being told.
    fileUrl = answer.fileUrl;
    signature = answer.signature;
    report([](QWDSFilePickerTaskDelegate& target, const auto& task) { target.filePickerTaskDidFinish(task); });
}

// MARK: - Callback form

QWDSFilePickerTaskBlockHelperObject::QWDSFilePickerTaskBlockHelperObject(QWDSFilePickerTask::Finish finish,
                                                                         QWDSFilePickerTask::Fail fail)
    : outcome(std::move(finish), std::move(fail)) {}

// The task knows this helper only weakly, and the function that made it returns right away, so it
// has to own itself until one of the three endings below.
void QWDSFilePickerTaskBlockHelperObject::start() {
    hold_ = shared_from_this();
    if (task) task->start();
}

void QWDSFilePickerTaskBlockHelperObject::filePickerTaskDidFinish(const std::shared_ptr<QWDSFilePickerTask>& done) {
    // Keeps the helper, and with it outcome, alive until the callback returns; the other two
    // endings do the same.
    auto keep = std::move(hold_);
    outcome.succeed(done->fileUrl, done->responseBody, done->signature);
}

void QWDSFilePickerTaskBlockHelperObject::filePickerTaskDidCancel(const std::shared_ptr<QWDSFilePickerTask>&) {
    auto keep = std::move(hold_);
    outcome.cancel();
}

void QWDSFilePickerTaskBlockHelperObject::filePickerTaskDidFailWithError(const std::shared_ptr<QWDSFilePickerTask>&,
                                                                         const NSErrorPtr& error) {
    auto keep = std::move(hold_);
    outcome.fail(error);
}

namespace {

// Shared by all upload calls with callbacks. The helper is made first because the task takes its
// delegate when it is created.
void filePickerRunHelper(
    const std::function<std::shared_ptr<QWDSFilePickerTask>(std::weak_ptr<QWDSFilePickerTaskDelegate>)>& make,
    std::shared_ptr<QWDSFilePickerConfig> config, QWDSFilePickerTask::Finish finish, QWDSFilePickerTask::Fail fail) {
    auto helper = std::make_shared<QWDSFilePickerTaskBlockHelperObject>(std::move(finish), std::move(fail));
    helper->task = make(helper);
    // No task means refused input, such as an empty token, an unreadable file or an image that
    // cannot be encoded. The outcome is then cancelled, not failed, so there is no error object,
    // and nothing is started.
    if (!helper->task) {
        helper->outcome.cancel();
        return;
    }
    // Replaces the shared config set by initWithToken when the caller passed one. It has to happen
    // before start(), which builds the request from it.
    helper->task->config = config ? std::move(config) : QWDSFilePickerConfig::shareConfig();
    helper->start();
}

}  // namespace

// A null config stands for the shared one.
void QWDSFilePickerTask::uploadWithData(const NSData& data, const std::string& token, Finish finish, Fail fail) {
    uploadWithData(data, token, nullptr, std::move(finish), std::move(fail));
}

void QWDSFilePickerTask::uploadWithData(const NSData& data, const std::string& token,
                                        std::shared_ptr<QWDSFilePickerConfig> config, Finish finish, Fail fail) {
    // Capturing by reference is fine because the helper function calls make before it returns and
    // does not store it.
    filePickerRunHelper([&](auto delegate) { return initWithData(data, token, std::move(delegate)); },
                        std::move(config), std::move(finish), std::move(fail));
}

void QWDSFilePickerTask::uploadWithFileAtPath(const std::string& path, const std::string& token, Finish finish,
                                              Fail fail) {
    uploadWithFileAtPath(path, token, nullptr, std::move(finish), std::move(fail));
}

void QWDSFilePickerTask::uploadWithFileAtPath(const std::string& path, const std::string& token,
                                              std::shared_ptr<QWDSFilePickerConfig> config, Finish finish, Fail fail) {
    filePickerRunHelper([&](auto delegate) { return initWithFileAtPath(path, token, std::move(delegate)); },
                        std::move(config), std::move(finish), std::move(fail));
}

void QWDSFilePickerTask::uploadWithImage(const std::shared_ptr<const UIImage>& image, const std::string& token,
                                         Finish finish, Fail fail) {
    uploadWithImage(image, token, nullptr, std::move(finish), std::move(fail));
}

void QWDSFilePickerTask::uploadWithImage(const std::shared_ptr<const UIImage>& image, const std::string& token,
                                         std::shared_ptr<QWDSFilePickerConfig> config, Finish finish, Fail fail) {
    // Goes through initWithImage, so the picture is sent as a JPEG of quality 0.95, encoded before
    // this call returns.
    filePickerRunHelper([&](auto delegate) { return initWithImage(image, token, std::move(delegate)); },
                        std::move(config), std::move(finish), std::move(fail));
}

#include "General/Base/Upload/ZUNImageUploader.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Base/Asset/ZUNAPCAsset.h"
#include "General/Base/FilePicker/QWDSFilePicker.h"
#include "General/Base/HTTP/NSJSONSerialization+Enhanced.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNRunBlockOnMainThread.h"
#include "General/Base/Upload/UIImage+ZUNUpload.h"
#include "Platform/CommonCrypto/NSUUID.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSFileManager.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/Foundation/PlatformFileIO.h"
#include "Platform/UIKit/UIImage.h"
#include "Support/ImageCache/ZUNImageCache.h"
#include "Support/ImageCache/ZUNImagePrefetcher.h"
#include "Support/ImageCache/ZUNWebImageManager.h"

namespace {

constexpr const char* kLocalImagesFolderName = "ZUNImageLoaderLocalImages";

std::atomic<double>& uploaderWaitTimeout() {
    static std::atomic<double> seconds{180.0};
    return seconds;
}

dispatch_queue_t uploaderGlobalQueue() {
    return dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0);
}

// A wait for a completion with a time limit on the platform clock: the limit
// is a delayed block, so a manual clock in tests decides when it passes.
class UploaderWait {
public:
    // A completion that releases the waiter once.
    std::function<void()> releaser() {
        auto state = state_;
        return [state] {
            std::lock_guard lock(state->mutex);
            state->done = true;
            state->condition.notify_all();
        };
    }
    // True when released before the time limit.
    bool wait() {
        auto state = state_;
        const double limit = uploaderWaitTimeout().load();
        dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(limit * NSEC_PER_SEC)),
                       uploaderGlobalQueue(), [state] {
                           std::lock_guard lock(state->mutex);
                           state->timedOut = true;
                           state->condition.notify_all();
                       });
        std::unique_lock lock(state->mutex);
        state->condition.wait(lock, [&] { return state->done || state->timedOut; });
        return state->done;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable condition;
        bool done = false;
        bool timedOut = false;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// A remote URL the service may answer: http or https with a host.
std::optional<NSURL> uploaderRemoteURL(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    auto url = NSURL::URLWithString(*text);
    if (!url || !url->scheme() || !url->host()) return std::nullopt;
    if (*url->scheme() != "http" && *url->scheme() != "https") return std::nullopt;
    return url;
}

void uploaderComplete(ZUNImageUploader::Completion completion) {
    ZUNRunBlockOnMainThread([done = shareOnce(std::move(completion))] {
        if (done) done();
    });
}

}  // namespace

// MARK: - Creation

ZUNImageUploader::ZUNImageUploader(PassKey<ZUNImageUploader>) {}
ZUNImageUploader::~ZUNImageUploader() = default;

std::shared_ptr<ZUNImageUploader> ZUNImageUploader::initWithAsset(std::shared_ptr<ZUNAPCAsset> asset) {
    if (!asset) return nullptr;
    auto uploader = std::make_shared<ZUNImageUploader>(PassKey<ZUNImageUploader>());
    uploader->asset_ = std::move(asset);
    uploader->setup();
    return uploader;
}

std::shared_ptr<ZUNImageUploader> ZUNImageUploader::initWithImage(std::shared_ptr<UIImage> image) {
    if (!image) return nullptr;
    auto uploader = std::make_shared<ZUNImageUploader>(PassKey<ZUNImageUploader>());
    uploader->image_ = std::move(image);
    uploader->setup();
    return uploader;
}

std::shared_ptr<ZUNImageUploader> ZUNImageUploader::initWithURL(const std::optional<NSURL>& url) {
    if (!validateURL(url)) return nullptr;
    auto uploader = std::make_shared<ZUNImageUploader>(PassKey<ZUNImageUploader>());
    uploader->url_ = url;
    uploader->setup();
    return uploader;
}

std::shared_ptr<ZUNImageUploader> ZUNImageUploader::initWithURL(const std::optional<NSURL>& url,
                                                                const Json& authentication) {
    auto uploader = initWithURL(url);
    if (uploader) uploader->setAuthentication(authentication);
    return uploader;
}

bool ZUNImageUploader::validateURL(const std::optional<NSURL>& url) {
    if (!url) return false;
    if (url->isFileURL()) {
        bool isDirectory = false;
        return NSFileManager::defaultManager()->fileExistsAtPath(url->path(), &isDirectory) && !isDirectory;
    }
    return true;
}

Json ZUNImageUploader::authenticationForFilePickerResponseBody(const std::optional<std::string>& body,
                                                               const std::optional<std::string>& signature) {
    if (!body || body->empty() || !signature || signature->empty()) return nullptr;
    return Json{{"body", *body}, {"sign", *signature}};
}

double ZUNImageUploader::blockingWaitTimeout() {
    return uploaderWaitTimeout().load();
}

void ZUNImageUploader::setBlockingWaitTimeout(double seconds) {
    uploaderWaitTimeout().store(seconds);
}

std::string ZUNImageUploader::localImagesFolder() {
    return NSSearchPathForDirectoriesInDomains(NSApplicationSupportDirectory, NSUserDomainMask, true).front() + "/" +
           kLocalImagesFolderName;
}

// MARK: - Fields

std::shared_ptr<UIImage> ZUNImageUploader::storedImage() const {
    std::lock_guard lock(mutex_);
    return image_;
}

std::shared_ptr<UIImage> ZUNImageUploader::image() const {
    if (auto stored = storedImage()) return stored;
    const auto remote = filePickerURL();
    if (!remote) return nullptr;
    const std::string key = ZUNWebImageManager::sharedManager()->cacheKeyForURL(remote);
    return ZUNImageCache::sharedImageCache()->imageFromMemoryCacheForKey(key);
}

void ZUNImageUploader::setImage(std::shared_ptr<UIImage> image) {
    std::lock_guard lock(mutex_);
    image_ = std::move(image);
}

std::optional<NSURL> ZUNImageUploader::URL() const {
    std::lock_guard lock(mutex_);
    return url_;
}

void ZUNImageUploader::setURL(std::optional<NSURL> url) {
    std::lock_guard lock(mutex_);
    url_ = std::move(url);
}

Json ZUNImageUploader::authentication() const {
    std::lock_guard lock(mutex_);
    return authentication_ ? *authentication_ : Json();
}

void ZUNImageUploader::setAuthentication(Json authentication) {
    std::lock_guard lock(mutex_);
    if (authentication.is_null()) {
        authentication_.reset();
    } else {
        authentication_ = std::make_unique<Json>(std::move(authentication));
    }
}

std::shared_ptr<ZUNAPCAsset> ZUNImageUploader::asset() const {
    std::lock_guard lock(mutex_);
    return asset_;
}

std::optional<NSURL> ZUNImageUploader::filePickerURL() const {
    auto url = URL();
    if (!url || url->isFileURL()) return std::nullopt;
    return url;
}

std::optional<NSURL> ZUNImageUploader::localURL() const {
    auto url = URL();
    if (!url || !url->isFileURL()) return std::nullopt;
    bool isDirectory = false;
    if (!NSFileManager::defaultManager()->fileExistsAtPath(url->path(), &isDirectory) || isDirectory) {
        return std::nullopt;
    }
    return NSURL::fileURLWithPath(url->path());
}

std::optional<std::string> ZUNImageUploader::URLString() const {
    auto url = URL();
    if (!url) return std::nullopt;
    return url->absoluteString();
}

std::string ZUNImageUploader::filePickerToken() const {
    std::lock_guard lock(mutex_);
    return filePickerToken_;
}

void ZUNImageUploader::setFilePickerToken(std::string token) {
    std::lock_guard lock(mutex_);
    filePickerToken_ = std::move(token);
}

std::string ZUNImageUploader::imageUploaderTaskName() const {
    std::lock_guard lock(mutex_);
    return imageUploaderTaskName_;
}

void ZUNImageUploader::setImageUploaderTaskName(std::string name) {
    std::lock_guard lock(mutex_);
    imageUploaderTaskName_ = std::move(name);
}

// MARK: - Loading, token, local copy

void ZUNImageUploader::fetchLocalImageWithCompletionInternal(Completion completion) {
    const auto local = localURL();
    const auto source = asset();
    if ((!local && !source) || image()) {
        if (completion) completion();
        return;
    }
    auto self = this->self<ZUNImageUploader>();
    dispatch_async(uploaderGlobalQueue(), [self, local, source, done = shareOnce(std::move(completion))] {
        std::shared_ptr<UIImage> loaded;
        if (source) {
            loaded = source->fullResolutionImage();
        } else if (local) {
            loaded = UIImage::imageWithContentsOfFile(local->path());
        }
        {
            // Two loads may overlap (an image view and an upload): both load the
            // same picture; an image stored meanwhile is not replaced by none.
            std::lock_guard lock(self->mutex_);
            if (loaded || !self->image_) self->image_ = loaded;
        }
        if (done) done();
    });
}

void ZUNImageUploader::fetchLocalImageWithCompletion(Completion completion) {
    fetchLocalImageWithCompletionInternal(
        [completion = std::move(completion)]() mutable { uploaderComplete(std::move(completion)); });
}

void ZUNImageUploader::fetchFilePickerTokenWithCompletion(Completion completion) {
    if (!filePickerToken().empty()) {
        uploaderComplete(std::move(completion));
        return;
    }
    auto self = this->self<ZUNImageUploader>();
    ZUNRunBlockOnMainThread([self, done = shareOnce(std::move(completion))] {
        ZUNHTTPInterfaceManager::manager()->getFilePickerImageTokenWithSuccess(
            [self, done](const std::string& token) {
                ZUNRunBlockOnMainThread([self, done, token] {
                    if (!token.empty()) self->setFilePickerToken(token);
                    if (done) done();
                });
            },
            [done](const auto&) { uploaderComplete(done); });
    });
}

void ZUNImageUploader::saveFileWithCompletion(Completion completion) {
    if (!image() && !asset()) {
        uploaderComplete(std::move(completion));
        return;
    }
    if (localURL() || filePickerURL()) {
        uploaderComplete(std::move(completion));
        return;
    }
    auto self = this->self<ZUNImageUploader>();
    fetchLocalImageWithCompletion([self, done = shareOnce(std::move(completion))] {
        const auto picture = self->image();
        if (!picture) std::fprintf(stderr, "no data to save for image\n");
        dispatch_async(uploaderGlobalQueue(), [self, picture, done] {
            const auto data = picture ? UIImageJPEGRepresentation(picture, 1.0) : std::nullopt;
            if (!data || data->empty()) {
                uploaderComplete(done);
                return;
            }
            const std::string folder = localImagesFolder();
            NSFileManager::defaultManager()->createDirectoryAtPath(folder, false, nullptr);
            const std::string path = folder + "/" + NSUUID::UUID().UUIDString() + ".jpeg";
            const bool written = PlatformFileIO::writeAtomically(
                path, std::string_view(reinterpret_cast<const char*>(data->data()), data->size()), std::nullopt);
            ZUNRunBlockOnMainThread([self, written, path, done] {
                if (written) self->setURL(NSURL::fileURLWithPath(path));
                if (done) done();
            });
        });
    });
}

// MARK: - Upload

void ZUNImageUploader::fetchFilePickerURLWithCompletion(Completion completion) {
    if (filePickerURL()) {
        uploaderComplete(std::move(completion));
        return;
    }
    if (!localURL() && !asset() && !image()) {
        uploaderComplete(std::move(completion));
        return;
    }
    auto self = this->self<ZUNImageUploader>();
    fetchLocalImageWithCompletion([self, completion = std::move(completion)]() mutable {
        self->fetchFilePickerTokenWithCompletion([self, completion = std::move(completion)]() mutable {
            const std::string token = self->filePickerToken();
            if (token.empty()) {
                uploaderComplete(std::move(completion));
                return;
            }
            // Every path from here runs it once: the upload's end, or no data to send.
            const auto done = shareOnce(std::move(completion));
            auto finish = [self, done](const std::optional<std::string>& fileUrl, const std::string& body,
                                       const std::optional<std::string>& signature) {
                self->finishUpload(fileUrl, body, signature, done);
            };
            auto fail = [done](const NSErrorPtr&) { uploaderComplete(done); };
            const auto picture = self->image();
            if (picture) {
                // Preparing a large photo takes a while: off the main thread; the
                // upload itself starts on the main run loop.
                dispatch_async(uploaderGlobalQueue(), [self, picture, token, finish, fail, done] {
                    const auto prepared = zun_suitableImageToBeUploaded(picture);
                    const auto data = prepared ? UIImageJPEGRepresentation(prepared, 0.95) : std::nullopt;
                    ZUNRunBlockOnMainThread([self, prepared, data, token, finish, fail, done] {
                        if (!data || data->empty()) {
                            if (done) done();
                            return;
                        }
                        QWDSFilePickerTask::uploadWithData(*data, token, finish, fail);
                        const std::string taskName = self->imageUploaderTaskName();
                        if (!taskName.empty()) {
                            FlurryWrapper::logUploadedImage(prepared, taskName);
                            GaugewellWrapper::logUploadedImage(prepared, taskName);
                        }
                    });
                });
                return;
            }
            const auto local = self->localURL();
            if (local && QWDSFilePickerTask::checkPath(local->path())) {
                QWDSFilePickerTask::uploadWithFileAtPath(local->path(), token, finish, fail);
                return;
            }
            uploaderComplete(done);
        });
    });
}

void ZUNImageUploader::finishUpload(const std::optional<std::string>& fileUrl, const std::string& body,
                                    const std::optional<std::string>& signature, Completion completion) {
    const auto remote = uploaderRemoteURL(fileUrl);
    if (!remote) {
        // An answer without a usable remote URL is a failed upload: the local
        // copy stays for the next attempt.
        uploaderComplete(std::move(completion));
        return;
    }
    auto self = this->self<ZUNImageUploader>();
    const auto previous = localURL();
    ZUNRunBlockOnMainThread([self, remote, body, signature, previous, done = shareOnce(std::move(completion))] {
        // Recorded first: the local copy goes only once the remote URL is kept.
        self->setURL(remote);
        self->setAuthentication(authenticationForFilePickerResponseBody(body, signature));
        dispatch_async(uploaderGlobalQueue(), [self, remote, previous, done] {
            if (previous) NSFileManager::defaultManager()->removeItemAtPath(previous->path());
            const std::string key = ZUNWebImageManager::sharedManager()->cacheKeyForURL(remote);
            if (const auto picture = self->storedImage()) {
                // Stored as JPEG under the remote URL, so lists show it without a download.
                ZUNImageCache::sharedImageCache()->storeImage(picture, true, NSData{0xFF, 0xD8, 0xFF}, key, true);
            } else {
                ZUNImagePrefetcher::sharedImagePrefetcher()->prefetchURLs({*remote});
            }
            uploaderComplete(done);
        });
    });
}

void ZUNImageUploader::uploadWithCompletion(Completion completion) {
    auto self = this->self<ZUNImageUploader>();
    fetchFilePickerURLWithCompletion([self, completion = std::move(completion)]() mutable {
        if (self->filePickerURL()) {
            if (completion) completion();
            return;
        }
        self->saveFileWithCompletion(std::move(completion));
    });
}

// MARK: - Blocking forms

bool ZUNImageUploader::fetchLocalImage() {
    UploaderWait wait;
    auto self = this->self<ZUNImageUploader>();
    dispatch_async(uploaderGlobalQueue(),
                   [self, done = wait.releaser()] { self->fetchLocalImageWithCompletionInternal(done); });
    return wait.wait();
}

bool ZUNImageUploader::fetchFilePickerURL() {
    UploaderWait wait;
    auto self = this->self<ZUNImageUploader>();
    dispatch_async(uploaderGlobalQueue(),
                   [self, done = wait.releaser()] { self->fetchFilePickerURLWithCompletion(done); });
    return wait.wait();
}

bool ZUNImageUploader::saveFile() {
    UploaderWait wait;
    saveFileWithCompletion(wait.releaser());
    return wait.wait();
}

namespace {

// Starts one operation on every uploader at once; the last completion (on the
// main thread) releases the waiter.
bool uploaderRunAll(const std::vector<std::shared_ptr<ZUNImageUploader>>& uploaders,
                    void (ZUNImageUploader::*operation)(ZUNImageUploader::Completion)) {
    UploaderWait wait;
    auto remaining = std::make_shared<std::size_t>(uploaders.size());
    auto release = wait.releaser();
    for (const auto& uploader : uploaders) {
        ((*uploader).*operation)([remaining, release] {
            if (--*remaining == 0) release();
        });
    }
    return wait.wait();
}

}  // namespace

bool ZUNImageUploader::fetchFilePickerURLs(const std::vector<std::shared_ptr<ZUNImageUploader>>& uploaders) {
    if (uploaders.empty()) return true;
    for (const auto& uploader : uploaders) {
        if (!uploader) return false;
    }
    if (!uploaderRunAll(uploaders, &ZUNImageUploader::fetchFilePickerURLWithCompletion)) return false;
    for (const auto& uploader : uploaders) {
        if (!uploader->filePickerURL()) return false;
    }
    return true;
}

void ZUNImageUploader::saveFiles(const std::vector<std::shared_ptr<ZUNImageUploader>>& uploaders) {
    std::vector<std::shared_ptr<ZUNImageUploader>> present;
    for (const auto& uploader : uploaders) {
        if (uploader) present.push_back(uploader);
    }
    if (present.empty()) return;
    uploaderRunAll(present, &ZUNImageUploader::saveFileWithCompletion);
}

// MARK: - Disposal and the stored form

void ZUNImageUploader::deleteLocalFileIfNeeded() {
    const auto local = localURL();
    if (!local) return;
    if (NSFileManager::defaultManager()->removeItemAtPath(local->path())) {
        std::lock_guard lock(mutex_);
        if (url_ && url_->isFileURL() && url_->path() == local->path()) url_.reset();
    }
}

std::string ZUNImageUploader::databaseStringFromImageLoaders(
    const std::vector<std::shared_ptr<ZUNImageUploader>>& uploaders) {
    Json list = Json::array();
    for (const auto& uploader : uploaders) {
        Json element = Json::object();
        if (uploader) {
            if (const auto url = uploader->URLString()) element["url"] = *url;
            const Json authentication = uploader->authentication();
            if (!authentication.is_null()) element["authentication"] = authentication;
        }
        list.push_back(std::move(element));
    }
    return stringWithJSONObject(list).value_or("[]");
}

std::vector<std::shared_ptr<ZUNImageUploader>> ZUNImageUploader::imageLoadersFromDatabaseString(
    const std::optional<std::string>& text) {
    std::vector<std::shared_ptr<ZUNImageUploader>> uploaders;
    if (!text) return uploaders;
    const auto parsed = JSONObjectWithString(std::string_view(*text));
    if (!parsed || !parsed->is_array()) return uploaders;
    for (const auto& element : *parsed) {
        if (!element.is_object()) continue;
        const auto url = element.find("url");
        if (url == element.end() || !url->is_string() || url->get<std::string>().empty()) continue;
        const auto parsedURL = NSURL::URLWithString(url->get<std::string>());
        const auto authentication = element.find("authentication");
        auto uploader =
            authentication != element.end() ? initWithURL(parsedURL, *authentication) : initWithURL(parsedURL);
        if (uploader) uploaders.push_back(std::move(uploader));
    }
    return uploaders;
}

#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/OnceBlock.h"
#include "Platform/Foundation/PassKey.h"

class UIImage;
class ZUNAPCAsset;

// One image attached to something the app sends (a comment, a post, a
// question): from a picked asset, an image in memory, or a URL (a local JPEG
// copy under Application Support/ZUNImageLoaderLocalImages, or an uploaded
// image on the file service). It loads its image, keeps a local copy so an
// unsent item survives a restart, fetches its upload token once and uploads
// the prepared image, after which URL is the remote URL and authentication
// holds the service's answer body and signature.
//
// Threads: the fields may be read and written from any thread (they are
// guarded). Completions of the asynchronous operations run on the main
// thread, exactly once. The blocking operations wait on the calling thread
// and must not run on the main thread; they give up after
// blockingWaitTimeout() seconds of the platform clock (a time-out is a
// failure; the late completion changes the uploader but reports nothing).
class ZUNImageUploader : public NSObject {
public:
    // Runs once, whatever the outcome (OnceBlock: reported when lost).
    using Completion = OnceBlock<void()>;

    static std::shared_ptr<ZUNImageUploader> initWithAsset(std::shared_ptr<ZUNAPCAsset> asset);
    static std::shared_ptr<ZUNImageUploader> initWithImage(std::shared_ptr<UIImage> image);
    static std::shared_ptr<ZUNImageUploader> initWithURL(const std::optional<NSURL>& url);
    static std::shared_ptr<ZUNImageUploader> initWithURL(const std::optional<NSURL>& url, const Json& authentication);
    // A file URL only when the file exists; any other URL when present.
    static bool validateURL(const std::optional<NSURL>& url);
    // {"body": body, "sign": signature} when both are non-empty texts; else null.
    static Json authenticationForFilePickerResponseBody(const std::optional<std::string>& body,
                                                        const std::optional<std::string>& signature);

    explicit ZUNImageUploader(PassKey<ZUNImageUploader>);
    ~ZUNImageUploader() override;
    virtual void setup() {}

    // The stored image; without one and with a remote URL, the image cache's
    // memory copy of that URL; otherwise none.
    std::shared_ptr<UIImage> image() const;
    void setImage(std::shared_ptr<UIImage> image);
    std::optional<NSURL> URL() const;
    void setURL(std::optional<NSURL> url);
    Json authentication() const;
    void setAuthentication(Json authentication);
    std::shared_ptr<ZUNAPCAsset> asset() const;
    std::optional<NSURL> filePickerURL() const;
    std::optional<NSURL> localURL() const;
    std::optional<std::string> URLString() const;
    std::string filePickerToken() const;
    void setFilePickerToken(std::string token);
    std::string imageUploaderTaskName() const;
    void setImageUploaderTaskName(std::string name);

    void fetchLocalImageWithCompletion(Completion completion);
    void fetchFilePickerTokenWithCompletion(Completion completion);
    void saveFileWithCompletion(Completion completion);
    void fetchFilePickerURLWithCompletion(Completion completion);
    void uploadWithCompletion(Completion completion);
    // Completes on the thread where loading finished.
    void fetchLocalImageWithCompletionInternal(Completion completion);

    // Blocking forms; each answers false when it timed out.
    bool fetchLocalImage();
    bool fetchFilePickerURL();
    bool saveFile();
    // Uploads all at once; true when every uploader then has a remote URL
    // (at once for none). False on a time-out.
    static bool fetchFilePickerURLs(const std::vector<std::shared_ptr<ZUNImageUploader>>& uploaders);
    static void saveFiles(const std::vector<std::shared_ptr<ZUNImageUploader>>& uploaders);

    void deleteLocalFileIfNeeded();
    void deleteLocalFile() { deleteLocalFileIfNeeded(); }
    void dispose() { deleteLocalFileIfNeeded(); }

    // The stored string form: a JSON array of {"url", "authentication"}.
    static std::string databaseStringFromImageLoaders(const std::vector<std::shared_ptr<ZUNImageUploader>>& uploaders);
    static std::vector<std::shared_ptr<ZUNImageUploader>> imageLoadersFromDatabaseString(
        const std::optional<std::string>& text);

    static double blockingWaitTimeout();
    static void setBlockingWaitTimeout(double seconds);
    // Application Support/ZUNImageLoaderLocalImages.
    static std::string localImagesFolder();

private:
    std::shared_ptr<UIImage> storedImage() const;
    void finishUpload(const std::optional<std::string>& fileUrl, const std::string& body,
                      const std::optional<std::string>& signature, Completion completion);

    mutable std::mutex mutex_;
    std::shared_ptr<UIImage> image_;
    std::optional<NSURL> url_;
    std::unique_ptr<Json> authentication_;
    std::shared_ptr<ZUNAPCAsset> asset_;
    std::string filePickerToken_;
    std::string imageUploaderTaskName_;
};

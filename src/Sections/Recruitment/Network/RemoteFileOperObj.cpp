/*
 * Moves whole files over HTTP and reports each result through a callback. Both upload methods
 * differ in how they fill the multipart body and share one helper for the URL check, the POST and
 * the reading of the reply. Downloads run through a single closure that drops superseded results,
 * writes the optional destination file and then calls the block. A refused URL is reported through
 * the main queue, so the caller's block does not run inside the call that started it.
 */
#include "Sections/Recruitment/Network/RemoteFileOperObj.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSFileManager.h"
#include "Sections/Recruitment/Foundation/Functions.h"
#include "Sections/Recruitment/Foundation/NSDictionary+Extension.h"
#include "Sections/Recruitment/Network/HRRequestManager.h"
#include "Support/HTTP/HTTPMultipartFormData.h"
#include "Support/HTTP/HTTPRequestOperationManager.h"
#include "Support/HTTP/HTTPResponseSerializer.h"

namespace {

constexpr const char* kUploadPart = "Filedata";
constexpr const char* kUploadType = "application/octet-stream";

void reportOnMain(std::function<void()> report) {
    dispatch_async(dispatch_get_main_queue(), std::move(report));
}

void uploadWith(const std::string& url, const HTTPRequestOperationManager::ConstructingBodyBlock& body,
                RemoteFileOperObj::UploadBlock block) {
    if (!HRRequestManager::isPermittedURL(url)) {
        if (block) reportOnMain([block] { block(RemoteFileOperObj::kFailure, Json()); });
        return;
    }
    HTTPRequestOperationManager::manager()->POST(
        url, Json(), body,
        [block](const std::shared_ptr<HTTPRequestOperation>&, const Json& responseObject) {
            // Without a block there is nobody to tell, so the reply is not even parsed.
            if (!block) return;
            const Json reply = Functions::dictionaryWithResponseObject(responseObject);
            if (stringForKey(reply, "ret") != "sucess") return block(RemoteFileOperObj::kFailure, Json());
            const auto id = reply.find("id");
            // The id is passed on with the JSON type it arrived in: 17 stays a number and "17"
            // stays a string. A reply without one still counts as a success.
            block(RemoteFileOperObj::kSuccess, id == reply.end() ? Json() : *id);
        },
        [block](const std::shared_ptr<HTTPRequestOperation>&, const NSErrorPtr&) {
            if (block) block(RemoteFileOperObj::kFailure, Json());
        });
}

}  // namespace

void RemoteFileOperObj::uploadFile(const std::string& path, const std::string& url, UploadBlock block) {
    const std::size_t slash = path.rfind('/');
    // "/tmp/cv.pdf" has its last slash at index 4, so the name is "cv.pdf"; a path without a slash
    // is used whole, and one ending in a slash gives an empty name.
    const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    uploadWith(
        url,
        [path, fileName](HTTPMultipartFormData& form) {
            form.appendPartWithFileURL(NSURL::fileURLWithPath(path), kUploadPart, fileName, kUploadType);
        },
        [block](int code, const Json&) {
            // This wrapper is itself never empty, so the caller's block has to be tested here. It
            // passes the code on and replaces the id with null, which makes uploadData the way to
            // learn the id.
            if (block) block(code, Json());
        });
}

void RemoteFileOperObj::uploadData(const NSData& data, const std::string& url, const std::string& fileName,
                                   UploadBlock block) {
    uploadWith(
        url,
        [data, fileName](HTTPMultipartFormData& form) {
            // The closure holds its own data and fileName, because the body may be built after the
            // caller's references have gone.
            form.appendPartWithFileData(data, kUploadPart, fileName, kUploadType);
        },
        std::move(block));
}

void RemoteFileOperObj::downloadFrom(const std::string& url, const std::optional<std::string>& destination,
                                     DownloadBlock block) {
    // Taken before the URL check, so even a refused URL supersedes the download already running.
    const std::uint64_t number = ++download_;
    auto self = this->self<RemoteFileOperObj>();
    const auto finish = [self, number, url, destination, block](std::optional<NSData> data) {
        // Tested before the write: if download 2 starts while 1 is running, 1 finds download_ at 2
        // and leaves without touching its destination. An empty block ends here too.
        if (self->download_ != number || !block) return;  // a later download replaced this one
        // A failed write clears the bytes, so the block sees the same result as for a failed
        // transfer.
        if (data && destination && !writeDataToFile(*data, *destination, true)) data.reset();
        block(url, destination, data);
    };
    if (!HRRequestManager::isPermittedURL(url)) {
        reportOnMain([finish] { finish(std::nullopt); });
        return;
    }
    auto manager = HTTPRequestOperationManager::manager();
    manager->setResponseSerializer(std::make_shared<HTTPResponseSerializer>());
    manager->GET(
        url, Json(),
        [finish](const std::shared_ptr<HTTPRequestOperation>&, const Json& responseObject) {
            // A successful reply without bytes becomes empty data rather than none, which keeps it
            // distinct from a failure.
            finish(NSDataFromResponseObject(responseObject).value_or(NSData{}));
        },
        [finish](const std::shared_ptr<HTTPRequestOperation>&, const NSErrorPtr&) { finish(std::nullopt); });
}

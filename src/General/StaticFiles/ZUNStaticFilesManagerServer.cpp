// The manager's way to the application server: the two static-resources
// endpoints of the interface manager, answering on the update queue.
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"

ZUNStaticFilesManager::Server ZUNStaticFilesManager::interfaceManagerServer(const dispatch_queue_t& queue) {
    Server server;
    server.filesInfo = [queue](std::int64_t currentVersion, std::function<void(const Json&)> success,
                               std::function<void()> notModified, std::function<void()> failure) {
        auto interface = ZUNHTTPInterfaceManager::manager();
        interface->completionQueue = queue;
        interface->staticFilesInfoWithCurrentVersion(
            std::to_string(currentVersion),
            [success](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& object) {
                success(object ? object->responseObject() : Json());
            },
            std::move(notModified), [failure](const auto&) { failure(); });
    };
    server.package = [queue](std::int64_t version, const std::vector<std::string>& files,
                             const std::string& packagePath, std::function<void()> success,
                             std::function<void()> failure) {
        auto interface = ZUNHTTPInterfaceManager::manager();
        interface->completionQueue = queue;
        interface->staticFilesPackageWithVersion(std::to_string(version), files, packagePath, std::move(success),
                                                 [failure](const auto&) { failure(); });
    };
    return server;
}

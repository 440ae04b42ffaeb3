#include "General/Base/UploadManager/ZUNUploadManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "General/Base/UploadManager/ZUNOperation.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSOperationQueue.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

std::shared_ptr<ZUNUploadManager> ZUNUploadManager::manager() {
    static dispatch_once_t once;
    static std::shared_ptr<ZUNUploadManager> shared;
    dispatch_once(&once, [] { shared = std::make_shared<ZUNUploadManager>(); });
    return shared;
}

ZUNUploadManager::ZUNUploadManager() {
    createQueue();
}

ZUNUploadManager::~ZUNUploadManager() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZUNUploadManager::createQueue() {
    queue_ = std::make_shared<NSOperationQueue>();
    queue_->setMaxConcurrentOperationCount(1);
    notificationDictionary_.clear();
    operations_.clear();
}

bool ZUNUploadManager::identifierIsBusy(const std::string& identifier) const {
    if (queue_) {
        for (const auto& queued : queue_->operations()) {
            auto operation = std::dynamic_pointer_cast<ZUNOperation>(queued);
            if (operation && !operation->isFinished() && operation->identifier() == identifier) return true;
        }
    }
    for (const auto& kept : operations_) {
        if (kept->identifier() == identifier && kept->isInFlight()) return true;
    }
    return false;
}

void ZUNUploadManager::sendOperation(const std::shared_ptr<ZUNOperation>& operation) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!operation) return;
    auto copy = operation->copy();
    if (!copy || !queue_) return;
    const std::string identifier = copy->identifier();
    if (identifierIsBusy(identifier)) return;
    for (auto it = operations_.begin(); it != operations_.end(); ++it) {
        if ((*it)->identifier() == identifier) {
            operations_.erase(it);
            break;
        }
    }
    operations_.push_back(copy);
    queue_->addOperation(copy);
}

void ZUNUploadManager::resendOperationWithIdentifier(const std::string& identifier) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto found = std::find_if(operations_.begin(), operations_.end(),
                                    [&](const auto& kept) { return kept->identifier() == identifier; });
    if (found == operations_.end() || !queue_) return;
    // A resend while the same item still uploads would send it twice.
    if (identifierIsBusy(identifier)) return;
    auto copy = (*found)->copy();
    if (!copy) return;
    operations_.erase(found);
    operations_.push_back(copy);
    queue_->addOperation(copy);
}

void ZUNUploadManager::cancelAll() {
    ZUN_ASSERT_MAIN_THREAD();
    if (queue_) queue_->cancelAllOperations();
    operations_.clear();
}

void ZUNUploadManager::shouldListenNotification(const std::string& name, Listener block) {
    ZUN_ASSERT_MAIN_THREAD();
    if (notificationDictionary_.count(name)) return;
    notificationDictionary_[name] = std::move(block);
    const std::weak_ptr<ZUNUploadManager> weak = self<ZUNUploadManager>();
    NSNotificationCenter::defaultCenter()->addObserver(weak, bindWeak(weak, &ZUNUploadManager::notificationFunction),
                                                       name);
}

void ZUNUploadManager::notificationFunction(const NSNotification& notification) {
    const Json& info = notification.userInfo();
    if (info.is_object()) {
        const auto identifier = info.find("identifier");
        if (identifier != info.end() && identifier->is_string() && !identifier->get<std::string>().empty()) {
            const std::string id = identifier->get<std::string>();
            const auto found = std::find_if(operations_.begin(), operations_.end(),
                                            [&](const auto& kept) { return kept->identifier() == id; });
            if (found != operations_.end()) operations_.erase(found);
        }
    }
    const auto listener = notificationDictionary_.find(notification.name());
    if (listener != notificationDictionary_.end() && listener->second) listener->second(notification);
}

#include "General/Base/Login/ZUNLoginManager.h"

#include "General/Base/Login/ZUNLoginUser.h"

ZUNLoginManager::ZUNLoginManager() = default;
ZUNLoginManager::~ZUNLoginManager() = default;

std::shared_ptr<ZUNLoginManager> ZUNLoginManager::manager() {
    static const std::shared_ptr<ZUNLoginManager> shared = std::make_shared<ZUNLoginManager>();
    return shared;
}

bool ZUNLoginManager::hasLogin() const {
    std::lock_guard lock(mutex_);
    return currentUser_ != nullptr;
}

std::shared_ptr<ZUNLoginUser> ZUNLoginManager::currentUser() const {
    std::lock_guard lock(mutex_);
    return currentUser_;
}

void ZUNLoginManager::setCurrentUser(std::shared_ptr<ZUNLoginUser> user) {
    std::lock_guard lock(mutex_);
    currentUser_ = std::move(user);
}

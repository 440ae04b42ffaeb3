#include "General/Base/HTTP/ZUNLoginHTTPRequestOperationManager.h"

#include "General/Base/Login/ZUNLoginUser.h"
#include "Support/HTTP/HTTPRequestSerializer.h"

ZUNLoginHTTPRequestOperationManager::ZUNLoginHTTPRequestOperationManager(const std::shared_ptr<ZUNLoginUser>& user) {
    const auto serializer = requestSerializer();
    serializer->setValue(user ? std::optional(user->userId) : std::nullopt, "COINRAIL-USER-ID");
    serializer->setValue(user ? std::optional(user->deviceId) : std::nullopt, "COINRAIL-DEVICE-ID");
    serializer->setValue(user ? std::optional(user->token) : std::nullopt, "COINRAIL-TOKEN");
}

ZUNLoginHTTPRequestOperationManager::~ZUNLoginHTTPRequestOperationManager() = default;

std::shared_ptr<ZUNLoginHTTPRequestOperationManager> ZUNLoginHTTPRequestOperationManager::initWithUser(
    const std::shared_ptr<ZUNLoginUser>& user) {
    return std::make_shared<ZUNLoginHTTPRequestOperationManager>(user);
}

void ZUNLoginHTTPRequestOperationManager::setCaptchaTypeForJustRegisted() {
    requestSerializer()->setValue("true", "Just-Registered");
}

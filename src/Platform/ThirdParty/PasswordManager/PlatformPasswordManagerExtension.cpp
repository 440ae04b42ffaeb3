#include "Platform/ThirdParty/PasswordManager/PlatformPasswordManagerExtension.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIViewController.h"

namespace {

// The host a saved login belongs to ("" when the text is no URL with a host).
std::string passwordManagerHostOf(const std::string& urlString) {
    const auto url = NSURL::URLWithString(urlString);
    if (!url) return {};
    return url->host().value_or("");
}

void passwordManagerAnswerLater(PlatformPasswordManagerExtension::LoginCompletion completion, Json login,
                                NSErrorPtr error) {
    if (!completion) return;
    dispatch_async(dispatch_get_main_queue(), [completion = std::move(completion), login = std::move(login),
                                               error = std::move(error)] { completion(login, error); });
}

NSErrorPtr passwordManagerError(long code, const std::string& description) {
    return NSError::errorWithDomain(PlatformPasswordManagerExtension::kErrorDomain, code,
                                    Json{{"NSLocalizedDescription", description}});
}

}  // namespace

std::shared_ptr<PlatformPasswordManagerExtension> PlatformPasswordManagerExtension::sharedExtension() {
    static const auto shared = std::make_shared<PlatformPasswordManagerExtension>();
    return shared;
}

void PlatformPasswordManagerExtension::findLoginForURLString(const std::string& urlString,
                                                             const std::shared_ptr<UIViewController>& from,
                                                             const std::shared_ptr<NSObject>& sender,
                                                             LoginCompletion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!installed_) {
        passwordManagerAnswerLater(std::move(completion), Json::object(),
                                   passwordManagerError(kNotAvailable, "the password manager is not installed"));
        return;
    }
    if (!from) {
        passwordManagerAnswerLater(std::move(completion), Json::object(),
                                   passwordManagerError(kNoPresentingScreen, "no screen to show the sheet over"));
        return;
    }
    Request request{urlString, from, sender, {}};
    const std::string host = passwordManagerHostOf(urlString);
    if (!host.empty())
        for (const auto& login : saved_)
            if (passwordManagerHostOf(login["url_string"].get<std::string>()) == host) request.logins.push_back(login);
    requests_.push_back(std::move(request));
    completions_.push_back(std::move(completion));
}

void PlatformPasswordManagerExtension::uninstall() {
    installed_ = false;
    while (cancel()) {
    }
}

void PlatformPasswordManagerExtension::saveLogin(const std::string& urlString, const std::string& username,
                                                 const std::string& password) {
    const std::string host = passwordManagerHostOf(urlString);
    std::erase_if(saved_, [&](const Json& login) {
        return login["username"] == username && passwordManagerHostOf(login["url_string"].get<std::string>()) == host;
    });
    saved_.push_back(Json{{"username", username}, {"password", password}, {"url_string", urlString}});
}

bool PlatformPasswordManagerExtension::chooseLogin(std::size_t index) {
    ZUN_ASSERT_MAIN_THREAD();
    if (requests_.empty() || index >= requests_.front().logins.size()) return false;
    const Json chosen = requests_.front().logins[index];
    finish(0, chosen, nullptr);
    return true;
}

bool PlatformPasswordManagerExtension::cancel() {
    ZUN_ASSERT_MAIN_THREAD();
    if (requests_.empty()) return false;
    finish(0, Json::object(), passwordManagerError(kCancelledByUser, "cancelled by the user"));
    return true;
}

void PlatformPasswordManagerExtension::finish(std::size_t which, const Json& login, const NSErrorPtr& error) {
    auto completion = std::move(completions_[which]);
    requests_.erase(requests_.begin() + static_cast<std::ptrdiff_t>(which));
    completions_.erase(completions_.begin() + static_cast<std::ptrdiff_t>(which));
    passwordManagerAnswerLater(std::move(completion), login, error);
}

#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSObject.h"

class UIViewController;

// Stand-in for a password manager's app extension on the device, and the
// bridge through which an app asks it for a saved login.
//
// The app side (sharedExtension): isAppExtensionAvailable tells whether a
// password manager with its extension is installed; findLoginForURLString
// shows the extension's sheet over a screen, listing the saved logins of the
// URL's host, and calls the completion once, on the main queue, when the
// user picked one ({"username", "password", "url_string"}) or left the sheet
// (an empty dictionary and an error with code kCancelledByUser). Without the
// extension, or without a screen to show the sheet over, the completion gets
// an empty dictionary and kNotAvailable / kNoPresentingScreen: nothing is
// ever filled in without the user's choice.
//
// The device side (tests, the app host): install and uninstall the extension,
// save logins, and act as the user on the sheet shown (pendingRequests,
// chooseLogin, cancel). Main thread only.
class PlatformPasswordManagerExtension : public NSObject {
public:
    using LoginCompletion = std::function<void(const Json& loginDictionary, const NSErrorPtr& error)>;

    static constexpr const char* kErrorDomain = "PlatformPasswordManagerExtension";
    static constexpr long kCancelledByUser = 0;
    static constexpr long kNotAvailable = 1;
    static constexpr long kNoPresentingScreen = 2;

    // One sheet shown and not yet answered.
    struct Request {
        std::string urlString;
        std::weak_ptr<UIViewController> from;
        std::weak_ptr<NSObject> sender;
        // The saved logins offered (each {"username", "password", "url_string"}).
        std::vector<Json> logins;
    };

    static std::shared_ptr<PlatformPasswordManagerExtension> sharedExtension();

    // --- App side ---
    bool isAppExtensionAvailable() const { return installed_; }
    void findLoginForURLString(const std::string& urlString, const std::shared_ptr<UIViewController>& from,
                               const std::shared_ptr<NSObject>& sender, LoginCompletion completion);

    // --- Device side ---
    void install() { installed_ = true; }
    // Uninstalling closes an open sheet as a cancel.
    void uninstall();
    // Saves a login for the host of the URL (a later one for the same host
    // and user name replaces it).
    void saveLogin(const std::string& urlString, const std::string& username, const std::string& password);
    const std::vector<Request>& pendingRequests() const { return requests_; }
    // The user picks the offered login at index on the oldest open sheet;
    // false when there is no sheet or no such login.
    bool chooseLogin(std::size_t index);
    // The user closes the oldest open sheet without a choice; false when none.
    bool cancel();

private:
    void finish(std::size_t which, const Json& login, const NSErrorPtr& error);

    bool installed_ = false;
    std::vector<Json> saved_;
    std::vector<Request> requests_;
    std::vector<LoginCompletion> completions_;
};

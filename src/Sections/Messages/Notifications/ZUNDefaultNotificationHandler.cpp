/*
 * Turns a push payload into an opened screen, either directly or after an alert.
 * handleNotification picks the path from the payload's entry, the application state and the
 * entry's type. Both opening paths end in openEntry, which the alert's delegate calls later, when
 * a button is tapped. The shared handler stores nothing between notifications, so an alert carries
 * all it needs itself.
 */
#include "Sections/Messages/Notifications/ZUNDefaultNotificationHandler.h"

#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "General/Navigation/ZUNPresentWithCloseItem.h"
#include "General/Router/ZUNEntryHandler.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIUserNotificationSettings.h"

namespace {

// Opens the entry when the user picks "去看看"; kept alive by the alert.
class DefaultNotificationAlertDelegate : public UIAlertViewDelegate {
public:
    // Holds its own entry because the tap comes after handleNotification has returned, when the
    // caller's payload may be gone.
    explicit DefaultNotificationAlertDelegate(Json entry) : entry_(std::move(entry)) {}
    void alertViewClickedButtonAtIndex(const std::shared_ptr<UIAlertView>& alert, long buttonIndex) override {
        if (buttonIndex != alert->cancelButtonIndex()) (void)ZUNDefaultNotificationHandler::openEntry(entry_);
    }

private:
    Json entry_;
};

// Only the address matters, as the association key; the value is not read.
const int kDefaultNotificationAlertDelegateKey = 0;

// A missing key, a non-string and "" all give nullopt, so the caller keeps its default: {"title":
// ""} leaves the standard title.
std::optional<std::string> defaultNotificationNonEmptyText(const Json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_string() || found->get<std::string>().empty()) return std::nullopt;
    return found->get<std::string>();
}

void defaultNotificationShowAlert(const Json& payload, const Json& entry) {
    const auto texts = ZUNDefaultNotificationHandler::alertForPayload(payload);
    auto delegate = std::make_shared<DefaultNotificationAlertDelegate>(entry);
    auto view = std::make_shared<UIAlertView>(texts.title, texts.message, delegate, std::string("取消"),
                                              std::vector<std::string>{texts.actionTitle});
    // The local pointer ends with this function; the association makes the delegate live as long
    // as the alert.
    view->setAssociatedObject(&kDefaultNotificationAlertDelegateKey, std::shared_ptr<UIAlertViewDelegate>(delegate));
    view->show();
}

}  // namespace

std::shared_ptr<ZUNDefaultNotificationHandler> ZUNDefaultNotificationHandler::handler() {
    static std::once_flag once;
    static std::shared_ptr<ZUNDefaultNotificationHandler> shared;
    std::call_once(once, [] { shared = std::make_shared<ZUNDefaultNotificationHandler>(); });
    return shared;
}

ZUNDefaultNotificationHandler::~ZUNDefaultNotificationHandler() = default;

std::shared_ptr<UIUserNotificationCategory> ZUNDefaultNotificationHandler::notificationCategory() const {
    return std::make_shared<UIMutableUserNotificationCategory>();
}

void ZUNDefaultNotificationHandler::handleNotification(const Json& payload, FetchCompletion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    // Captures completion by reference, so it may only be called before this method returns.
    const auto done = [&completion] {
        if (completion) completion(UIBackgroundFetchResultNoData);
    };
    // value() throws on a non-object, hence the check first; a missing "entry" becomes null and is
    // rejected below.
    const Json entry = payload.is_object() ? payload.value("entry", Json()) : Json();
    if (!entry.is_object() || entry.empty()) {
        done();
        return;
    }
    // Inactive counts here like background: only the active state leads to the alert.
    if (UIApplication::sharedApplication()->applicationState() != UIApplicationStateActive) {
        (void)openEntry(entry);
        done();
        return;
    }
    // If no type is found, the empty optional compares unequal and the entry goes on to the alert.
    if (ZUNEntryHandler::typeOfEntry(entry) == std::optional<std::string>("open_app")) {
        done();
        return;
    }
    defaultNotificationShowAlert(payload, entry);
    done();
}

ZUNDefaultNotificationHandler::Alert ZUNDefaultNotificationHandler::alertForPayload(const Json& payload) {
    Alert texts;
    if (!payload.is_object()) return texts;
    const auto aps = payload.find("aps");
    if (aps == payload.end() || !aps->is_object()) return texts;
    const auto alert = aps->find("alert");
    if (alert == aps->end()) return texts;
    if (alert->is_string()) {
        texts.message = alert->get<std::string>();
    } else if (alert->is_object()) {
        if (auto text = defaultNotificationNonEmptyText(*alert, "title")) texts.title = *text;
        if (auto text = defaultNotificationNonEmptyText(*alert, "action-loc-key")) texts.actionTitle = *text;
        // Unlike the title, an empty body is accepted: "" gives an empty message, not an absent
        // one.
        auto body = alert->find("body");
        if (body != alert->end() && body->is_string()) texts.message = body->get<std::string>();
    }
    return texts;
}

bool ZUNDefaultNotificationHandler::openEntry(const Json& entry) {
    ZUN_ASSERT_MAIN_THREAD();
    // Parameters are added before the router builds the screen, and to a copy, so the caller's
    // entry stays unchanged.
    const Json finalEntry = ZUNFinalEntryGenerator::finalEntryGenerator()->addParametersToEntryIfNeeded(entry);
    auto screen = ZUNEntryHandler::handler()->getViewControllerWithEntryFromOutside(finalEntry);
    return zun_presentOnFrontmostWithCloseItem(screen);
}

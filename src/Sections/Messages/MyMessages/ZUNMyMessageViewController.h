#pragma once
#include <functional>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"

inline constexpr const char* ZUNMyMessageViewControllerNewMessageNotification =
    "ZUNMyMessageViewControllerNewMessageNotification";

// The class side of the my-messages list: the check for new messages and the
// version of the list the user has read.
//
// The check compares the server's version of the list with the read version
// (kept per user, "ZUNMyMessageVersion" followed by the user id), keeps a
// newer answer in the my-messages store, sets the mine tab's "message" badge
// (a flag, 1 or 0) and, when it ends with the badge up, posts
// "ZUNMyMessageViewControllerNewMessageNotification" (no object) before
// calling back. It never writes the read version. Main thread only; the
// completion runs on the main thread, once.
class ZUNMyMessageViewController {
public:
    using CheckCompletion = std::function<void(bool hasNew)>;

    // Without the "我的消息" function: badge 0, NO, no request. Not forcing
    // (updateDatabase false) with stored messages: badge 1, YES, no request.
    // Otherwise GET "/messages/mine/" with the read version: an answer with a
    // non-empty version that differs from the read one and brings items is
    // stored, badge 1, YES; any other answer badge 0, NO. A failed request
    // leaves the badge as it was and answers NO.
    static void checkNewMessage(CheckCompletion completion, bool updateDatabase);

    static std::string localVersionKey();
    static std::optional<std::string> getLocalVersion();
    static void setLocalVersion(const std::string& version);
    static void removeLocalVersion();
    // False for an empty version.
    static bool isSameVersion(const std::string& version);
    static void updateDataBase(const Json& answer);
    static std::optional<Json> readDataFromLocal();
};

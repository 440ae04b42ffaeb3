#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

class UIViewController;
class ZUNUserInfoModel;

// The screens the chat tasks open, which stand beside or above them (the
// chat page and the conversation list use the tasks' permission prompt; the
// message centre shows the conversation list). The launch installs them.
// While one is missing, the task that needs it shows "not available" on the
// HUD, records it in the app event log, and opens nothing.
struct ZUNChatTaskServices {
    // A chat page with a user, by id or by profile.
    std::function<std::shared_ptr<UIViewController>(const std::string& userId)> makeChatPage;
    std::function<std::shared_ptr<UIViewController>(const std::shared_ptr<ZUNUserInfoModel>& user)>
        makeChatPageWithUser;
    // The peer's user id when the controller is a chat page; none otherwise.
    std::function<std::optional<std::string>(const std::shared_ptr<UIViewController>& controller)> chatPageUserId;
    // The conversation list.
    std::function<std::shared_ptr<UIViewController>()> makeConversationList;
    // Whether the controller is the message centre, and its switch to a chat
    // (pops back to itself, selects its private-message tab, pushes the chat).
    std::function<bool(const std::shared_ptr<UIViewController>& controller)> isMessageCentre;
    std::function<void(const std::shared_ptr<UIViewController>& centre, const std::string& userId)>
        beginOrSubstituteChat;

    static ZUNChatTaskServices& shared();
};

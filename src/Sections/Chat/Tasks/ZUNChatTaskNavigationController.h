#pragma once
#include <memory>
#include <string>

#include "General/Navigation/ZUNUINavigationController.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/PassKey.h"

class ZUNUserInfoModel;

// The navigation presented over whatever is on screen when a chat has to be
// opened and the message centre is not in front: the conversation list
// titled "私信" with a "关闭" item, and the chat pushed on top. At most one
// exists at a time; closing it (or its destruction) drops it, so the next
// chat push builds a fresh list. Main thread only.
class ZUNChatTaskNavigationController : public ZUNUINavigationController {
public:
    static constexpr const char* kTitle = "私信";
    static constexpr const char* kCloseTitle = "关闭";

    // A new one with its conversation list (through ZUNChatTaskServices;
    // none when the list is not installed).
    static std::shared_ptr<ZUNChatTaskNavigationController> create();
    ~ZUNChatTaskNavigationController() override;

    // The instance, created when there is none and presented, animated, from
    // the app's frontmost controller when it is not presented yet; none when
    // it cannot be built.
    static std::shared_ptr<ZUNChatTaskNavigationController> presentOnTopIfNeeded();
    static bool isPresenting();
    static std::shared_ptr<ZUNChatTaskNavigationController> instance();
    explicit ZUNChatTaskNavigationController(PassKey<ZUNChatTaskNavigationController>) {}
    static void deleteSingleton();

    void beginChatWithUserId(const std::string& userId);
    void beginChatWithUser(const std::shared_ptr<ZUNUserInfoModel>& user);
    // beginChatWithUserId with "user_id_from" when it is a non-empty string.
    void beginChatWithParams(const Json& params);
    // Back to the list without animation, then (on the main queue's next
    // turn) the chat pushed without animation.
    void beginChatViewController(const std::shared_ptr<UIViewController>& chat);
    // Dismisses, animated, and drops the instance once dismissed.
    void touchExitBarButtonItem();
};

#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

class UIViewController;
class ZUNUserInfoModel;

// A chat party as sharing names it: a user on the chat domain. The chat
// library makes its account from the two parts.
struct ZUNChatAddress {
    std::string user;
    std::string domain;
    friend bool operator==(const ZUNChatAddress&, const ZUNChatAddress&) = default;
};

// What sharing needs of subsystems that are built elsewhere: the friend list's
// picker and the chat library's text-message sending. The launch's
// composition root fills them from those sections when it installs their
// screens; while one is empty (a test, a host without them), a share that
// needs it ends with an explicit "not available" outcome (an error HUD and
// state 2 with a message naming the missing piece), never a pretended
// success. Main thread only.
struct ZUNShareServices {
    using FriendPicked = std::function<void(std::shared_ptr<ZUNUserInfoModel> chosenFriend)>;

    // Presents the friend list for one choice from the controller and calls
    // back with the chosen friend, or with none when the user chose nobody.
    std::function<void(const std::shared_ptr<UIViewController>& from, FriendPicked picked)> pickFriend;
    // Hands a chat text message with the body to the chat library for the
    // address; delivery, resending and failures are the library's.
    std::function<void(const std::string& body, const ZUNChatAddress& address)> sendChatMessage;
    // The chat domain; the default reads the bundle configuration's
    // "WrenletDomainName".
    std::function<std::string()> chatDomainName;

    static ZUNShareServices& shared();
};

// The messages of the "not available" outcomes.
inline constexpr const char* ZUNShareFriendPickerNotAvailable = "not available: friend list";
inline constexpr const char* ZUNShareChatSendingNotAvailable = "not available: chat message sending";

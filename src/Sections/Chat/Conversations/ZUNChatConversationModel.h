#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/NSObject.h"

class WrenletConversation;
class ZUNUserInfoModel;

// One row of the conversation list: the chat library's conversation, the
// peer's profile once known and the conversation's draft. Main thread only.
class ZUNChatConversationModel : public NSObject {
public:
    std::shared_ptr<WrenletConversation> conversation;
    std::shared_ptr<ZUNUserInfoModel> chatUser;
    // chatUser is the stand-in given when no profile could be had: it is
    // shown, never handed on as the peer's record.
    bool chatUserIsStandIn = false;
    std::optional<std::string> draft;
};

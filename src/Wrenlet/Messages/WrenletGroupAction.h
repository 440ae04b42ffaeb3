#pragma once
#include <cstdint>
#include <memory>

#include "Wrenlet/Messages/WrenletMessage.h"

// What a conversation shows for a stored room presence.
enum WrenletGroupActionType : std::uint64_t {
    WrenletGroupActionTypeUnknown = 0,  // also a nickname change
    WrenletGroupActionTypeJoin = 1,
    WrenletGroupActionTypeLeave = 2,
    WrenletGroupActionTypeKick = 3,
    WrenletGroupActionTypeDestroy = 4,
};

// A group action: the target is the occupant whose presence this is (its
// nickname on the user's domain); the operator is who caused it.
class WrenletGroupAction : public WrenletMessage {
public:
    using WrenletMessage::WrenletMessage;
    void updateData() override;
    bool isEqualToMessage(const WrenletMessage* other) const override;
    using WrenletMessage::isEqualToMessage;

    std::uint64_t actionType() const { return actionType_; }
    const std::shared_ptr<WrenletAccount>& operatorAccount() const { return operatorAccount_; }
    const std::shared_ptr<WrenletAccount>& targetAccount() const { return targetAccount_; }

private:
    std::uint64_t actionType_ = WrenletGroupActionTypeUnknown;
    std::shared_ptr<WrenletAccount> operatorAccount_;
    std::shared_ptr<WrenletAccount> targetAccount_;
};

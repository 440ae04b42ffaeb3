/*
 * Derives from a stored room presence what happened, to whom and by whom. The base class reads the
 * message first; the presence's action code then selects the action type and the place the
 * operator is taken from.
 */
#include "Wrenlet/Messages/WrenletGroupAction.h"

#include "Wrenlet/Account/WrenletAccount.h"
#include "Wrenlet/XMPP/XMPPLogging.h"
#include "Wrenlet/XMPP/XMPPMUCStanza.h"

void WrenletGroupAction::updateData() {
    // Must come first, since fromAccount_ and the stanza are used right below. The resets that
    // follow keep a repeated call from leaving an earlier operator or type behind.
    WrenletMessage::updateData();
    targetAccount_ = fromAccount_;
    operatorAccount_.reset();
    actionType_ = WrenletGroupActionTypeUnknown;
    const auto& stanza = this->stanza();
    if (!stanza) return;
    const XMPPPresence presence(stanza);
    const unsigned action = presence.mucAction();
    switch (action) {
        case XMPPPresenceMUCActionAvailable: {
            actionType_ = WrenletGroupActionTypeJoin;
            const auto inviter = stanza->attribute("inviter");
            // With an inviter the join counts as that account's doing; without one the occupant is
            // its own operator.
            operatorAccount_ = inviter ? WrenletAccount::accountWithString(*inviter) : targetAccount_;
            break;
        }
        case XMPPPresenceMUCActionUnavailable:
            actionType_ = WrenletGroupActionTypeLeave;
            operatorAccount_ = targetAccount_;
            break;
        case XMPPPresenceMUCActionKick:
            actionType_ = WrenletGroupActionTypeKick;
            // The kick actor is a bare user name, so it is completed with the domain of the user's
            // account, whereas inviter and destroy operator are parsed as whole addresses.
            operatorAccount_ = WrenletAccount::accountWithUser(presence.kickActor().value_or(""),
                                                               userAccount_ ? userAccount_->domain() : "");
            break;
        case XMPPPresenceMUCActionDestroy:
            actionType_ = WrenletGroupActionTypeDestroy;
            operatorAccount_ = WrenletAccount::accountWithString(presence.destroyOperator().value_or(""));
            break;
        default:
            XMPPLog(XMPPLogFlagInfo, "Undefined mucAction Type: " + std::to_string(action));
            break;
    }
}

bool WrenletGroupAction::isEqualToMessage(const WrenletMessage* other) const {
    const auto* action = dynamic_cast<const WrenletGroupAction*>(other);
    // Both accounts must be present on this side. An action of unknown type has no operator and so
    // equals nothing, not even itself.
    return action && WrenletMessage::isEqualToMessage(other) && actionType_ == action->actionType_ &&
           operatorAccount_ && operatorAccount_->isEqualToAccount(action->operatorAccount_) && targetAccount_ &&
           targetAccount_->isEqualToAccount(action->targetAccount_);
}

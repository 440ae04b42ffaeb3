/*
 * Holds the out-of-line parts of a chat row: copying the sender's record, reading the message's
 * time, and describing the class for JSON on top of ZUNBaseModel's description.
 */
#include "Sections/Chat/Model/ZUNChatMessageModel.h"

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Wrenlet/Messages/WrenletMessage.h"

ZUNChatMessageModel::~ZUNChatMessageModel() = default;

void ZUNChatMessageModel::setChatUser(const std::shared_ptr<ZUNUserInfoModel>& chatUser) {
    chatUser_ = chatUser ? std::make_shared<ZUNUserInfoModel>(*chatUser) : nullptr;
}

double ZUNChatMessageModel::timeStamp() const {
    // Both the message and its timestamp may be null.
    if (!message_ || !message_->timestamp()) return 0;
    return message_->timestamp()->timeIntervalSince1970();
}

const JSONModelClass& ZUNChatMessageModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNChatMessageModel>("ZUNChatMessageModel", &ZUNBaseModel::modelClass()).build();
    return cls;
}

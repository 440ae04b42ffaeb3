#pragma once
#include <memory>
#include <optional>
#include <string>

#include "General/Base/HTTP/ZUNBaseModel.h"

class WrenletMessage;
class ZUNUserInfoModel;

// One row of the chat page: a message with its sender (the user's own record
// for outgoing messages, the peer's for incoming ones). The page swaps in the
// newest instance of the message whenever the row is asked for.
class ZUNChatMessageModel : public ZUNBaseModel {
public:
    ZUNChatMessageModel() = default;
    ZUNChatMessageModel(const ZUNChatMessageModel&) = default;
    ~ZUNChatMessageModel() override;

    const std::shared_ptr<WrenletMessage>& message() const { return message_; }
    void setMessage(std::shared_ptr<WrenletMessage> message) {
        if (message != message_) displayType_.reset();
        message_ = std::move(message);
    }
    // The display type the cells worked out for the current message (its
    // body read as JSON), kept until another message is set: a row is asked
    // for its kind by its height, its reuse identifier, its content manager
    // and its insets.
    const std::optional<std::string>& displayType() const { return displayType_; }
    void setDisplayType(std::string type) const { displayType_ = std::move(type); }
    // The record is copied on set: later changes of the caller's record do
    // not reach the row.
    const std::shared_ptr<ZUNUserInfoModel>& chatUser() const { return chatUser_; }
    void setChatUser(const std::shared_ptr<ZUNUserInfoModel>& chatUser);
    // The message's time in seconds since 1970 (0 without one).
    double timeStamp() const;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }

private:
    std::shared_ptr<WrenletMessage> message_;
    std::shared_ptr<ZUNUserInfoModel> chatUser_;
    mutable std::optional<std::string> displayType_;
};

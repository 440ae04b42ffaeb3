#pragma once
#include <optional>
#include <string>

#include "General/Base/HTTP/ZUNBaseModel.h"

// What every share payload shows: a headline, a description and an icon (the
// absolute URL text of an image). Keys "title", "content", "icon".
//
// Values are kept as the JSON gives them, without type checks (a record may
// carry a number where a text is expected); readers take them through the
// *Text accessors, which answer only a non-empty text.
class ZUNShareBaseModel : public ZUNBaseModel {
public:
    Json title;
    Json content;
    Json icon;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }

    std::optional<std::string> titleText() const { return validText(title); }
    std::optional<std::string> contentText() const { return validText(content); }
    std::optional<std::string> iconText() const { return validText(icon); }

    // The value when it is a text of at least one character.
    static std::optional<std::string> validText(const Json& value);
};

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

// One job application the user sent. Texts stay none when the record was made
// from something that is not an object. Main thread.
class ApplicationObj : public NSObject {
public:
    static std::shared_ptr<ApplicationObj> applicationFromDictionary(const Json& dictionary);

    std::int64_t Id = 0;
    std::int64_t type = 0;         // resume type; every value but 1 is an art application
    std::int64_t recruitType = 0;  // 0 campus, 1 social, 2 intern
    std::optional<std::string> positionName;
    std::optional<std::string> positionCode;
    std::optional<std::string> resumeName;
    std::int64_t resumeId = 0;
    std::int64_t commitTime = 0;  // milliseconds since 1970
    // commitTime as "yyyy-MM-dd HH:mm:ss" in the device's time zone ("" for 0).
    std::optional<std::string> commitTimeString;
    std::optional<std::string> status;  // "未处理", "已处理", "未通过", …
    std::optional<std::string> resumeAppendix;
    std::optional<std::string> degree;
    std::optional<std::string> expectCity;
    std::optional<std::string> userName;
};

// One message of the recruitment service about an application. Texts stay
// none when the record was made from something that is not an object.
class MessageObj : public NSObject {
public:
    static std::shared_ptr<MessageObj> messageWithDictionary(const Json& dictionary);

    std::int64_t Id = 0;
    std::int64_t resumePositionId = 0;
    std::optional<std::string> dbtype;
    std::int64_t property = 0;
    std::optional<std::string> content;  // HTML
    std::optional<std::string> email;
    bool isRead = false;
    std::optional<std::string> passport;
    std::optional<std::string> positionName;
    std::optional<std::string> resumeName;
    std::int64_t sendTime = 0;  // milliseconds since 1970
};

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

class UIImage;

// The resume types of a resume's "type".
inline constexpr std::int64_t kNonArtResume = 1;
inline constexpr std::int64_t kArtResume = 2;

// The summary of one of the user's resumes, as the resume list gives it.
// Read with the lenient getters; never none. Main thread.
class ResumeInfoObj : public NSObject {
public:
    // Given something that is not an object: a record of zeros and empty texts.
    static std::shared_ptr<ResumeInfoObj> resumeInfoFromDictionary(const Json& dictionary);

    std::int64_t Id = 0;
    std::int64_t type = 0;         // 1 non-art, 2 art
    std::int64_t recruitType = 0;  // 0 campus, 1 social
    std::string resumeName;
    std::string name;
    std::int64_t sex = 0;
    std::int64_t birthDate = 0;  // milliseconds since 1970
    std::int64_t passportType = 0;
    std::string passportNum;
    std::string mobilePhone;
    std::string email;
    std::int64_t workYear = 0;
    std::string highDegreeStr;
    std::string highSchool;
    std::string eduMajors;
    bool isComplet = false;  // the server's "isCompleted"
    std::int64_t updateTime = 0;
    std::string companyName;
    std::int64_t startDate = 0;  // the server's "stateDate"
    std::int64_t endDate = 0;
    std::shared_ptr<UIImage> portraintImage;  // set once the preview has loaded it
    bool expectWorkMatching = false;
};

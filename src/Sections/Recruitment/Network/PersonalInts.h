#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Sections/Recruitment/Network/BaseInts.h"

class ApplicationObj;
class MessageObj;
class PageObj;
class PositionObj;
class ResumeInfoObj;

// The personal centre's server interface: resumes and applying, favourites,
// applications, messages, personal information, feedback and passport
// binding (see BaseInts for the reply rules). "message" is the reply's
// "desc" (none where an operation gives none), or the failure text after a
// transport failure. Null Json stands for "nothing". Integers travel as
// decimal text.
class PersonalInts : public BaseInts {
public:
    using Message = std::optional<std::string>;
    using SuccessBlock = std::function<void(bool success, const Message& message)>;
    using ObjectBlock = std::function<void(const Json& object, const Message& message)>;
    template <typename Record>
    using Records = std::optional<std::vector<std::shared_ptr<Record>>>;

    // The resume list's limits when the server gave none.
    static constexpr std::int64_t kDefaultSocialMax = 5;
    static constexpr std::int64_t kDefaultCampusArtMax = 3;
    static constexpr std::int64_t kDefaultCampusOtherMax = 3;

    static std::shared_ptr<PersonalInts> share();

    // Resumes and applying.
    using ResumeListBlock =
        std::function<void(const Records<ResumeInfoObj>& resumes, std::int64_t socialMax, std::int64_t campusArtMax,
                           std::int64_t campusOtherMax, std::int64_t count, const Message& message)>;
    // "positionId" is sent only when above 0. Reply: ("list", "sociologyAll",
    // "schoolArt", "schoolInartistic", "count", "desc"); error or failure:
    // (none, 5, 3, 3, 0, message).
    void getResumeListWithRecruitType(std::int64_t recruitType, std::int64_t type, std::int64_t positionId,
                                      ResumeListBlock block) const;
    // "data"."bean" / none.
    void getResumeDetailByRecruitType(std::int64_t recruitType, std::int64_t type, std::int64_t Id,
                                      ObjectBlock block) const;
    // The whole "data" / none.
    void getMiniResumeDetailByRecruitType(std::int64_t recruitType, std::int64_t type, std::int64_t Id,
                                          ObjectBlock block) const;
    void getPhotoByResumeId(std::int64_t Id, std::int64_t type, ObjectBlock block) const;
    using InsertDataBlock = std::function<void(const Json& bean, const Json& selectInfo, const Message& message)>;
    void getInsertDataWithRecruitType(std::int64_t recruitType, std::int64_t type, InsertDataBlock block) const;
    // "data"."resumeId" (0 when missing) / -1.
    using CreateBlock = std::function<void(std::int64_t resumeId, const Message& message)>;
    void createResume(const Json& fields, CreateBlock block) const;
    void updateResume(const Json& fields, SuccessBlock block) const;
    void deleteResumeById(std::int64_t Id, std::int64_t recruitType, std::int64_t type, SuccessBlock block) const;
    // The password travels enciphered under the time key ("userPwd"; empty
    // when absent or when it cannot be enciphered); "sys" is "ios".
    void getOtherResumesBy(const std::optional<std::string>& account, const std::optional<std::string>& password,
                           std::int64_t type, std::int64_t recruitType, std::int64_t resumeType,
                           ObjectBlock block) const;
    void importReusmeBy(const std::optional<std::string>& account, const std::optional<std::string>& password,
                        std::int64_t type, std::int64_t recruitType, std::int64_t resumeType, std::int64_t index,
                        SuccessBlock block) const;
    void applyWithResumeId(std::int64_t resumeId, std::int64_t positionId, SuccessBlock block) const;
    void easeApplyWithParams(const Json& fields, SuccessBlock block) const;

    // Fixed texts for option ids.
    static std::string contryForId(std::int64_t Id);      // 1 "中国", else ""
    static std::string marryStateForId(std::int64_t Id);  // 1 "未婚", 2 "已婚", else "未选"
    static std::string partyNameForId(std::int64_t Id);   // 1 "中共党员", 2 "团员", 3 "群众", else ""
    static std::string languageForId(std::int64_t Id);    // 1 "普通话", else ""
    static std::string capabilityForId(std::int64_t Id);  // 1 "精通", else ""

    // Favourites, applications, messages, information, feedback, binding.
    using CollectionBlock = std::function<void(const Records<PositionObj>& positions,
                                               const std::shared_ptr<PageObj>& page, const Message& message)>;
    // Both "page" and "list" present: (positions or none when empty, page,
    // none); one missing: (none, none, none).
    void getCollectionWithPageSize(std::int64_t pageSize, std::int64_t pageNumber, CollectionBlock block) const;
    // "positionCode" and "token" (AppInfo loginUser's token).
    void collectPositionWithCode(const std::string& code, SuccessBlock block) const;
    // "ids" and "token".
    void uncollectPositionWithCode(const std::string& ids, SuccessBlock block) const;
    using ApplicationsBlock = std::function<void(const Records<ApplicationObj>& applications, const Message& message)>;
    void getApplicationsWithBlock(ApplicationsBlock block) const;
    // Built from any reply, whatever its "error" says.
    using MessagesBlock = std::function<void(const Records<MessageObj>& messages, const Message& message)>;
    void getMessagesWithBlock(MessagesBlock block) const;
    // ("data"."bean", "data"."selectInfo"."highDegreeStrList", none).
    using MyInfoBlock = std::function<void(const Json& bean, const Json& degrees, const Message& message)>;
    void getMyInfoWithBlock(MyInfoBlock block) const;
    void updateMyInfoWithParams(const Json& fields, SuccessBlock block) const;
    // Types: 1 bind a listed passport, 2 bind with a password (sent as the
    // upper-case hex MD5), 3 unbind; "password" is empty but for type 2.
    void passportOperationWithType(std::int64_t type, const std::string& passport, const std::string& password,
                                   SuccessBlock block) const;
    // "data"."list" as it came / none.
    void getFeedbackList(ObjectBlock block) const;
    // "type", "email", "context".
    void submitFeedbackWithType(std::int64_t type, const std::string& email, const std::string& content,
                                SuccessBlock block) const;
};

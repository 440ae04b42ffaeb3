/*
 * Carries the personal centre's requests to the server and hands the answers back through the
 * caller's block. Three local helpers cover the common answer shapes: success with the server's
 * text, success without it, and a single JSON value picked out by a small reader function. Calls
 * that return several values or lists of model objects use post directly and build their own
 * handlers. The handlers test the block before calling it, so a caller may pass an empty one. The
 * favourites changes also depend on the token that a login left in AppInfo.
 */
#include "Sections/Recruitment/Network/PersonalInts.h"

#include <nlohmann/json.hpp>

#include "Sections/Recruitment/Foundation/AppInfo.h"
#include "Sections/Recruitment/Foundation/Functions.h"
#include "Sections/Recruitment/Foundation/HRDes.h"
#include "Sections/Recruitment/Foundation/LoginUser.h"
#include "Sections/Recruitment/Foundation/NSDictionary+Extension.h"
#include "Sections/Recruitment/Model/ApplicationObj.h"
#include "Sections/Recruitment/Model/PositionObj.h"
#include "Sections/Recruitment/Model/ResumeInfoObj.h"

namespace {

using Reply = BaseInts::Reply;

// (true, desc) without "error", (false, desc) with it; (false, failure) on a failure.
void postForSuccess(const PersonalInts& ints, const std::string& path, const Json& fields,
                    PersonalInts::SuccessBlock block) {
    // The server's text accompanies success as well, so a caller must judge by the flag and not by
    // the presence of a message.
    ints.post(
        path, fields,
        [block](const Reply& reply) {
            if (block) block(!reply.error, reply.desc);
        },
        [block](const std::string& failure) {
            if (block) block(false, failure);
        });
}

// (true, none) / (false, desc) / (false, failure).
void postForQuietSuccess(const PersonalInts& ints, const std::string& path, const Json& fields,
                         PersonalInts::SuccessBlock block) {
    // Differs from postForSuccess in dropping the server's text on success, so here a successful
    // call never brings a message.
    ints.post(
        path, fields,
        [block](const Reply& reply) {
            if (!block) return;
            if (reply.error) return block(false, reply.desc);
            block(true, std::nullopt);
        },
        [block](const std::string& failure) {
            if (block) block(false, failure);
        });
}

// (read(reply), none) / (null, desc) / (null, failure).
template <typename Read>
void postForObject(const PersonalInts& ints, const std::string& path, const Json& fields,
                   PersonalInts::ObjectBlock block, Read read) {
    // The reader is copied into the handler and runs after this function has returned, so a reader
    // must not capture references to locals. The ones passed in this file capture nothing.
    ints.post(
        path, fields,
        [block, read](const Reply& reply) {
            if (!block) return;
            // The default-constructed Json is null, which marks "no object"; the reader is not run
            // on a reply that carries an error.
            if (reply.error) return block(Json(), reply.desc);
            block(read(reply), std::nullopt);
        },
        [block](const std::string& failure) {
            if (block) block(Json(), failure);
        });
}

// Builds the fields that listing and importing resumes have in common, so both requests describe
// the account and password in the same way.
Json importFields(const std::optional<std::string>& account, const std::optional<std::string>& password,
                  std::int64_t type, std::int64_t recruitType, std::int64_t resumeType) {
    const auto info = AppInfo::share();
    std::string enciphered;
    // A failed encipherment ends as an empty text instead of stopping the call, so the request is
    // still sent and the password never goes out in its plain form.
    if (password) enciphered = HRDes::encryptUseDES(*password, info->timeKey(), info->desVector()).value_or("");
    return Json{
        {"type", type}, {"recruitType", recruitType}, {"resumeType", resumeType}, {"userName", account.value_or("")},
        {"sys", "ios"}, {"userPwd", enciphered}};
}

// Reads the token anew at each call, so a login made after the shared PersonalInts was created is
// picked up.
std::string sessionToken() {
    return AppInfo::share()->loginUser()->token;
}

}  // namespace

std::shared_ptr<PersonalInts> PersonalInts::share() {
    // A function-local static is built once, on first use, and the language makes that first use
    // safe across threads; each caller gets a pointer to the same object.
    static const auto shared = std::make_shared<PersonalInts>();
    return shared;
}

void PersonalInts::getResumeListWithRecruitType(std::int64_t recruitType, std::int64_t type, std::int64_t positionId,
                                                ResumeListBlock block) const {
    Json fields = {{"recruitType", recruitType}, {"type", type}};
    // With 12 the field is added; with 0 or a negative number the key is missing altogether, which
    // differs from sending it as 0.
    if (positionId > 0) fields["positionId"] = positionId;
    post(
        "/resume/list.api", fields,
        [block](const Reply& reply) {
            if (!block) return;
            // On an error the limits fall back to 5, 3 and 3 while the count becomes 0, so the
            // caller still has limits to work with.
            if (reply.error) {
                return block(std::nullopt, kDefaultSocialMax, kDefaultCampusArtMax, kDefaultCampusOtherMax, 0,
                             reply.desc);
            }
            // The four numbers share one type, so the compiler would not notice a swap: their
            // order must stay social, campus art, campus other, count, as in ResumeListBlock.
            block(HRRecordList<ResumeInfoObj>(arrayForKey(reply.data, "list"), ResumeInfoObj::resumeInfoFromDictionary),
                  integerForKey(reply.data, "sociologyAll"), integerForKey(reply.data, "schoolArt"),
                  integerForKey(reply.data, "schoolInartistic"), integerForKey(reply.data, "count"), reply.desc);
        },
        [block](const std::string& failure) {
            if (block) block(std::nullopt, kDefaultSocialMax, kDefaultCampusArtMax, kDefaultCampusOtherMax, 0, failure);
        });
}

void PersonalInts::getResumeDetailByRecruitType(std::int64_t recruitType, std::int64_t type, std::int64_t Id,
                                                ObjectBlock block) const {
    // The block is moved into the helper, which keeps it for both handlers; it must not be used in
    // this method afterwards.
    postForObject(*this, "/resume/selectByKey.api", Json{{"recruitType", recruitType}, {"type", type}, {"id", Id}},
                  std::move(block), [](const Reply& reply) { return dictionaryForKey(reply.data, "bean"); });
}

void PersonalInts::getMiniResumeDetailByRecruitType(std::int64_t recruitType, std::int64_t type, std::int64_t Id,
                                                    ObjectBlock block) const {
    // Hands over the whole "data" value, where the full detail call unwraps "bean", so the two
    // results cannot be read with the same code.
    postForObject(*this, "/resume/selectByKeyForMiniResume.api",
                  Json{{"recruitType", recruitType}, {"type", type}, {"id", Id}}, std::move(block),
                  [](const Reply& reply) { return reply.data; });
}

void PersonalInts::getPhotoByResumeId(std::int64_t Id, std::int64_t type, ObjectBlock block) const {
    postForObject(*this, "/resume/getPhoto", Json{{"type", type}, {"id", Id}}, std::move(block),
                  [](const Reply& reply) { return dictionaryForKey(reply.data, "bean"); });
}

void PersonalInts::getInsertDataWithRecruitType(std::int64_t recruitType, std::int64_t type,
                                                InsertDataBlock block) const {
    // Two values come back from one reply, which ObjectBlock cannot carry, so the handlers are
    // written out here instead of going through postForObject.
    post(
        "/resume/getInesrtData.api", Json{{"recruitType", recruitType}, {"type", type}},
        [block](const Reply& reply) {
            if (!block) return;
            if (reply.error) return block(Json(), Json(), reply.desc);
            block(dictionaryForKey(reply.data, "bean"), dictionaryForKey(reply.data, "selectInfo"), std::nullopt);
        },
        [block](const std::string& failure) {
            if (block) block(Json(), Json(), failure);
        });
}

void PersonalInts::createResume(const Json& fields, CreateBlock block) const {
    post(
        "/resume/insert.api", fields,
        [block](const Reply& reply) {
            if (!block) return;
            // -1 marks an error or a failure and stays distinct from the 0 given when a successful
            // reply has no "resumeId". A caller testing only for -1 would take that 0 for a real
            // id.
            if (reply.error) return block(-1, reply.desc);
            block(integerForKey(reply.data, "resumeId"), std::nullopt);
        },
        [block](const std::string& failure) {
            if (block) block(-1, failure);
        });
}

void PersonalInts::updateResume(const Json& fields, SuccessBlock block) const {
    // The fields are passed on unchecked, so the caller must supply whatever identifies the resume
    // to be updated.
    postForQuietSuccess(*this, "/resume/update.api", fields, std::move(block));
}

void PersonalInts::deleteResumeById(std::int64_t Id, std::int64_t recruitType, std::int64_t type,
                                    SuccessBlock block) const {
    postForQuietSuccess(*this, "/resume/delete.api", Json{{"id", Id}, {"recruitType", recruitType}, {"type", type}},
                        std::move(block));
}

void PersonalInts::getOtherResumesBy(const std::optional<std::string>& account,
                                     const std::optional<std::string>& password, std::int64_t type,
                                     std::int64_t recruitType, std::int64_t resumeType, ObjectBlock block) const {
    // The entries under "resumeList" are returned as raw JSON, with no conversion into
    // ResumeInfoObj as in getResumeListWithRecruitType.
    postForObject(*this, "/resume/importList.api", importFields(account, password, type, recruitType, resumeType),
                  std::move(block), [](const Reply& reply) { return arrayForKey(reply.data, "resumeList"); });
}

void PersonalInts::importReusmeBy(const std::optional<std::string>& account, const std::optional<std::string>& password,
                                  std::int64_t type, std::int64_t recruitType, std::int64_t resumeType,
                                  std::int64_t index, SuccessBlock block) const {
    // Kept non-const so that the index can be added to the common fields; the other values should
    // match those used for getOtherResumesBy, since the index is sent along with them.
    Json fields = importFields(account, password, type, recruitType, resumeType);
    fields["resumeIndex"] = index;
    // Uses the variant that keeps the server's text, so the caller can show it after a successful
    // import too.
    postForSuccess(*this, "/resume/importDetail.api", fields, std::move(block));
}

void PersonalInts::applyWithResumeId(std::int64_t resumeId, std::int64_t positionId, SuccessBlock block) const {
    // "resumePosition.positionId" is one flat key with a dot in its name, not a nested object;
    // splitting it would change the form field that is sent.
    postForSuccess(*this, "/resumePosition/applicant.api",
                   Json{{"id", resumeId}, {"resumePosition.positionId", positionId}}, std::move(block));
}

void PersonalInts::easeApplyWithParams(const Json& fields, SuccessBlock block) const {
    postForSuccess(*this, "/resumePosition/applicantSmall.api", fields, std::move(block));
}

std::string PersonalInts::contryForId(std::int64_t Id) {
    // Only id 1 has a text; 0, 2 or a negative id gives an empty one, which a caller can test for.
    return Id == 1 ? "中国" : "";
}

std::string PersonalInts::marryStateForId(std::int64_t Id) {
    // Unknown ids, 0 among them, give the visible text "未选", so unlike the neighbouring look-ups
    // the result is never empty.
    switch (Id) {
        case 1:
            return "未婚";
        case 2:
            return "已婚";
        default:
            return "未选";
    }
}

std::string PersonalInts::partyNameForId(std::int64_t Id) {
    // Ids outside 1 to 3 fall to the default and give an empty text, so an unset id shows nothing.
    switch (Id) {
        case 1:
            return "中共党员";
        case 2:
            return "团员";
        case 3:
            return "群众";
        default:
            return "";
    }
}

std::string PersonalInts::languageForId(std::int64_t Id) {
    return Id == 1 ? "普通话" : "";
}

std::string PersonalInts::capabilityForId(std::int64_t Id) {
    return Id == 1 ? "精通" : "";
}

void PersonalInts::getCollectionWithPageSize(std::int64_t pageSize, std::int64_t pageNumber,
                                             CollectionBlock block) const {
    post(
        "/passportCollection/list.api", Json{{"pageSize", pageSize}, {"pageNumber", pageNumber}},
        [block](const Reply& reply) {
            if (!block) return;
            if (reply.error) return block(std::nullopt, nullptr, reply.desc);
            // Both parts are fetched before either is used, because the block gets a page and its
            // positions together or neither.
            const Json page = dictionaryForKey(reply.data, "page");
            const Json list = arrayForKey(reply.data, "list");
            // Tests for null, not for emptiness: a list that is present but has no entries goes on
            // to the next step, and the caller still gets the page. When a part is missing there
            // is no message either, so a block must check the page pointer even without an error.
            if (page.is_null() || list.is_null()) return block(std::nullopt, nullptr, std::nullopt);
            block(HRRecordList<PositionObj>(list, PositionObj::positionFromDictionary),
                  PageObj::pageFromDictionary(page), std::nullopt);
        },
        [block](const std::string& failure) {
            if (block) block(std::nullopt, nullptr, failure);
        });
}

void PersonalInts::collectPositionWithCode(const std::string& code, SuccessBlock block) const {
    // The token is read while the request is being built, so the login has to be finished before
    // this call.
    postForSuccess(*this, "/passportCollection/insert.api", Json{{"positionCode", code}, {"token", sessionToken()}},
                   std::move(block));
}

void PersonalInts::uncollectPositionWithCode(const std::string& ids, SuccessBlock block) const {
    // Removal goes by "ids", while adding goes by the position's code, so the text used to add a
    // favourite is not what this call sends. The ids are passed on exactly as given.
    postForSuccess(*this, "/passportCollection/delete.api", Json{{"ids", ids}, {"token", sessionToken()}},
                   std::move(block));
}

void PersonalInts::getApplicationsWithBlock(ApplicationsBlock block) const {
    post(
        "/resumePosition/list.api", Json(),
        [block](const Reply& reply) {
            if (!block) return;
            if (reply.error) return block(std::nullopt, reply.desc);
            // The server's text comes with the list on success as well, so a message alone does
            // not mean that the call failed.
            block(HRRecordList<ApplicationObj>(arrayForKey(reply.data, "list"),
                                               ApplicationObj::applicationFromDictionary),
                  reply.desc);
        },
        [block](const std::string& failure) {
            if (block) block(std::nullopt, failure);
        });
}

void PersonalInts::getMessagesWithBlock(MessagesBlock block) const {
    post(
        "/message/list.api", Json(),
        [block](const Reply& reply) {
            if (!block) return;
            // No error test comes first, so an error reply reaches the block in the same form as a
            // good one: whatever list it held, plus the server's text.
            block(HRRecordList<MessageObj>(arrayForKey(reply.data, "list"), MessageObj::messageWithDictionary),
                  reply.desc);
        },
        [block](const std::string& failure) {
            if (block) block(std::nullopt, failure);
        });
}

void PersonalInts::getMyInfoWithBlock(MyInfoBlock block) const {
    post(
        "/account/editInfo.api", Json(),
        [block](const Reply& reply) {
            if (!block) return;
            if (reply.error) return block(Json(), Json(), reply.desc);
            // The degree list lies one level deeper than "bean", inside "selectInfo", hence the
            // nested look-up; the rest of "selectInfo" is not handed on.
            block(dictionaryForKey(reply.data, "bean"),
                  arrayForKey(dictionaryForKey(reply.data, "selectInfo"), "highDegreeStrList"), std::nullopt);
        },
        [block](const std::string& failure) {
            if (block) block(Json(), Json(), failure);
        });
}

void PersonalInts::updateMyInfoWithParams(const Json& fields, SuccessBlock block) const {
    // Success brings no message and no data, so a caller that wants the stored values must ask
    // again with getMyInfoWithBlock.
    postForQuietSuccess(*this, "/account/update.api", fields, std::move(block));
}

void PersonalInts::passportOperationWithType(std::int64_t type, const std::string& passport,
                                             const std::string& password, SuccessBlock block) const {
    // For types 1 and 3 a password given by the caller is dropped, yet the "password" field is
    // still sent, empty. This digest is upper-case while the login's is lower-case, so the two MD5
    // helpers cannot be exchanged.
    const std::string digest = type == 2 ? Functions::makeMd5(password) : std::string();
    postForQuietSuccess(*this, "/lockpipLogin/access.api",
                        Json{{"passport", passport}, {"password", digest}, {"type", type}}, std::move(block));
}

void PersonalInts::getFeedbackList(ObjectBlock block) const {
    // The entries stay raw JSON, so the caller reads the fields of each one itself.
    postForObject(*this, "/feedback/list.api", Json(), std::move(block),
                  [](const Reply& reply) { return arrayForKey(reply.data, "list"); });
}

void PersonalInts::submitFeedbackWithType(std::int64_t type, const std::string& email, const std::string& content,
                                          SuccessBlock block) const {
    // The feedback text is sent under the key "context", although the parameter is called content;
    // the key is what the request carries, so renaming one must not change the other.
    postForQuietSuccess(*this, "/feedback/insert.api", Json{{"type", type}, {"email", email}, {"context", content}},
                        std::move(block));
}

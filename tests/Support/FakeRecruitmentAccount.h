#pragma once
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "FakeRecruitmentServer.h"
#include "Platform/Foundation/Json.h"

// One user's personal-centre data on a FakeRecruitmentServer, served the way
// the recruitment server serves it. Construction routes, on that server:
// - "resume/list" (recruitType 0 or 1, type 0, 1 or 2, positionId above 0 if
//   sent): the resumes of the recruit type (and of the type unless 0) with
//   the limits "sociologyAll", "schoolArt", "schoolInartistic" (a limit set
//   to none is left out of the reply) and "count";
// - "resume/delete" (id, recruitType and type of a stored resume): removes it;
//   an unknown id answers failure("简历不存在");
// - "passportCollection/list" (pageSize and pageNumber at least 1): one page
//   of the favourites, {"page": {pageSize, pageNumber, pageTotal}, "list"};
// - "passportCollection/delete" ("ids" a stored code, "token" present);
// - "resume/getInesrtData" (recruitType 0 or 1, type 1 or 2): a new
//   resume's default data {"bean": {recruitType, type, "resumeName"
//   "新简历"}, "selectInfo": {}};
// - "resumePosition/list" and "message/list" (no fields): {"list"};
// - "position/introduction" ("code"): {"bean"} of a position added with
//   addPosition, else failure("职位不存在");
// - "lockpipLogin/isAccess" (no fields): {"bindedPassport", "passprotList"}
//   (the server's spelling) of setPassports;
// - "lockpipLogin/access" ("passport" not empty, "password", "type"): type 1
//   binds a listed passport (password empty), type 2 one whose password was
//   given to setPassword, sent as the upper-case hex MD5 (a wrong one answers
//   failure("通行证或密码错误")), type 3 unbinds the bound passport (password
//   empty);
// - "account/editInfo" (no fields): {"bean": setMyInfo's record,
//   "selectInfo": {"highDegreeStrList"}}; "account/update": exactly
//   "userName", "sex", "mobilePhone", "email", "workYear", "highDegreeStr",
//   "highSchool" (integers for the three choices; no spaces in the mobile
//   number and e-mail address), merged into the record;
// - "feedback/list" (no fields): {"list"}; "feedback/insert": "type" an
//   integer, "email" and "context" not empty: adds {"code": "FB<n>", "type",
//   "email", "context", "state": 0} at the front;
// - "resume/importList" and "resume/importDetail": an outside site's resumes
//   (setSiteResumes), "type" a known site, "recruitType" 0 or 1,
//   "resumeType" 1 or 2, "sys" "ios", "userName" and "userPwd" (the password
//   enciphered under the time key, Base64) as given to setSiteResumes, else
//   failure("用户名或密码错误"); importList answers {"resumeList"},
//   importDetail ("resumeIndex" within the list) adds the resume to the
//   account's resumes as the kinds asked;
// - "resumePosition/applicantSmall": exactly "recruitType", "type",
//   "positionId", "name", "gender", "mobilePhone", "email", "highSchool",
//   "highDegree", "paperNum", "unit", "jobName", and any of "paperType",
//   "startDate", "endDate"; the six required values present (gender 0 or 1),
//   no spaces in the mobile number; recorded in quickApplications().
// A request that breaks these rules is recorded as a server rejection (and
// answered failure("bad request")), so the tests' "no rejections" check
// catches it.
//
// holdDeletes() makes resume deletes wait until releaseDeletes(), before or
// after the server removes the resume, so a test can let a reload overtake a
// delete's answer. Thread-safe: the server
// answers on its own threads.
class FakeRecruitmentAccount {
public:
    struct Limits {
        std::optional<std::int64_t> social = 5;
        std::optional<std::int64_t> campusArt = 3;
        std::optional<std::int64_t> campusOther = 3;
    };

    explicit FakeRecruitmentAccount(FakeRecruitmentServer& server);
    ~FakeRecruitmentAccount();

    // A resume summary: "id", "recruitType" (0 campus, 1 social), "type" (1
    // non-art, 2 art), "resumeName", and any other summary keys.
    static Json resume(std::int64_t id, std::int64_t recruitType, std::int64_t type, const std::string& name);
    void setResumes(std::vector<Json> resumes);
    std::vector<Json> resumes() const;
    void setLimits(Limits limits);

    // Favourite positions (each with a "code"), in the server's order.
    void setFavourites(std::vector<Json> positions);
    std::vector<Json> favourites() const;
    void setApplications(std::vector<Json> applications);
    void setMessages(std::vector<Json> messages);
    void addPosition(const Json& position);

    // The token-app account's passports and the bound one ("" for none).
    void setPassports(std::vector<std::string> passports, std::string bound);
    std::string boundPassport() const;
    void setPassword(const std::string& passport, const std::string& password);

    // The personal information record and the degrees the form offers.
    void setMyInfo(Json bean, Json degrees);
    Json myInfo() const;
    // Feedback records, newest first.
    void setFeedbacks(std::vector<Json> feedbacks);
    std::vector<Json> feedbacks() const;

    // An outside job site (code) with an account: the resumes kept there
    // (each with at least "resumeName").
    void setSiteResumes(std::int64_t site, std::string userName, std::string password, std::vector<Json> resumes);
    // Quick applications as sent.
    std::vector<std::map<std::string, std::string>> quickApplications() const;

    // Resume deletes answer failure(desc) and delete nothing while set.
    void failDeletesWith(std::optional<std::string> desc);

    enum class Hold { BeforeApplying, AfterApplying };
    void holdDeletes(Hold hold);
    // Lets the held deletes answer.
    void releaseDeletes();
    // Deletes waiting for releaseDeletes().
    size_t heldDeletes() const;

private:
    Json resumeList(const FakeRecruitmentServer::Call& call);
    Json deleteResume(const FakeRecruitmentServer::Call& call);
    Json favouritePage(const FakeRecruitmentServer::Call& call);
    Json deleteFavourite(const FakeRecruitmentServer::Call& call);
    Json bad(const FakeRecruitmentServer::Call& call, const std::string& reason);
    Json passportAccess(const FakeRecruitmentServer::Call& call);
    Json updateMyInfo(const FakeRecruitmentServer::Call& call);
    Json insertFeedback(const FakeRecruitmentServer::Call& call);
    // The site's resumes when the call names a known site with its account;
    // else the failure envelope in reply.
    const std::vector<Json>* siteResumes(const FakeRecruitmentServer::Call& call, Json& reply);
    Json quickApply(const FakeRecruitmentServer::Call& call);
    void waitWhileHeld(std::unique_lock<std::mutex>& lock);

    FakeRecruitmentServer& server_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool holding_ = false;
    Hold hold_ = Hold::BeforeApplying;
    std::optional<std::string> deleteFailure_;
    bool closing_ = false;
    size_t held_ = 0;
    std::vector<Json> resumes_;
    Limits limits_;
    std::vector<Json> favourites_;
    std::vector<Json> applications_;
    std::vector<Json> messages_;
    std::map<std::string, Json> positions_;
    std::vector<std::string> passports_;
    std::string bound_;
    std::map<std::string, std::string> passwords_;
    Json myInfo_;
    Json degrees_ = Json::array();
    std::vector<Json> feedbacks_;
    std::int64_t nextFeedback_ = 1;
    struct Site {
        std::string userName;
        std::string password;
        std::vector<Json> resumes;
    };
    std::map<std::int64_t, Site> sites_;
    std::int64_t nextImportedId_ = 9001;
    std::vector<std::map<std::string, std::string>> quickApplications_;
};

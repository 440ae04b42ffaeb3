#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "AppHost/RecruitmentServer/FakeRecruitmentServer.h"
#include "Platform/Foundation/Json.h"

// The least state of one user the app host's demo needs to create a resume,
// apply with it and follow the application, routed on a FakeRecruitmentServer
// by install() (the demo's fixture routes, installed after, replace these
// for the operations they name):
// - "resume/getInesrtData" ("recruitType" 0 or 1, "type" 1 or 2): a new
//   resume's default data (newResumeData);
// - "resume/insert" ("recruitType" 0 or 1, "type" 1 or 2, any other fields):
//   stores a resume holding the fields as the server's record does (the
//   form's "sex" as "gender", "papersType" and "papersNumber" as "idType" and
//   "idNumber" but in social non-art resumes, a social non-art "birthDate" as
//   "birthday", "yyyy-MM-dd" dates as the milliseconds of their midnight in
//   the server's zone, UTC+8, the choices as numbers, the education the
//   form asks for as the first entry of "resumeEducationList"); answers
//   {"resumeId"} (from 1001);
// - "resume/list" ("recruitType" 0 or 1, "type" 0 for every kind, 1 or 2,
//   "positionId" optional): the summaries of the stored resumes of the kind
//   ({"id", "recruitType", "type", "resumeName", "isCompleted": true,
//   "updateTime"}), with "count" and the limits "sociologyAll" 5,
//   "schoolArt" 3, "schoolInartistic" 3;
// - "resume/selectByKey" ("recruitType", "type", "id" of a stored resume of
//   that kind): {"bean"} of its record with "id", "recruitType", "type" and
//   "updateTime";
//   an unknown one answers failure("简历不存在");
// - "resumePosition/applicant" ("id" of a stored resume, and
//   "resumePosition.positionId" of a position given to addPosition): adds
//   the application {"id", "positionName", "positionCode", "resumeName",
//   "resumeId", "recruitType", "type", "status": "未处理", "commitTime"} at
//   the front; a second application for one position answers
//   failure("您已投递过该职位");
// - "resumePosition/list" (no fields): {"list"} of the applications, newest
//   first.
// Times (a resume's "updateTime", an application's "commitTime") are kDay,
// whatever day the demo runs (the device's date is the real one, also on the
// manual clock), so its transcript stays the same. A request that
// breaks these rules is recorded as a rejection on the server and answered
// failure("bad request"). Thread-safe: the server answers on its own threads.
class RecruitmentDemoAccount {
public:
    // 2025-12-16 00:00 in the server's zone (UTC+8), in milliseconds.
    static constexpr std::int64_t kDay = 1765814400000;
    // How long "resume/insert" takes to answer (real time, on the server's
    // thread), so a demo's submit tap prints what it hit before the answer
    // changes the screen.
    static constexpr std::chrono::milliseconds kInsertLatency{500};

    explicit RecruitmentDemoAccount(FakeRecruitmentServer& server) : server_(server) {}
    void install();

    // The answer to "resume/getInesrtData": {"bean": {"recruitType", "type",
    // "resumeName": "新简历"}, "selectInfo": {}} for a call with "recruitType"
    // 0 or 1 and "type" 1 or 2; any other call is noted as a rejection on
    // server and answered failure("bad request"). Shared with the tests' fake
    // account.
    static Json newResumeData(FakeRecruitmentServer& server, const FakeRecruitmentServer::Call& call);

    // A position one may apply for: its "id" (integer), "code" and "name".
    void addPosition(const Json& position);

    std::vector<Json> applications() const;

private:
    struct Resume {
        std::int64_t recruitType = 0;
        std::int64_t type = 0;
        Json fields = Json::object();
        std::int64_t updateTime = 0;
    };

    Json insert(const FakeRecruitmentServer::Call& call);
    Json list(const FakeRecruitmentServer::Call& call);
    Json select(const FakeRecruitmentServer::Call& call);
    Json apply(const FakeRecruitmentServer::Call& call);
    Json bad(const FakeRecruitmentServer::Call& call, const std::string& reason);

    FakeRecruitmentServer& server_;
    mutable std::mutex mutex_;
    std::map<std::int64_t, Resume> resumes_;
    std::int64_t nextResumeId_ = 1001;
    std::map<std::int64_t, Json> positions_;
    std::vector<Json> applications_;  // newest first
    std::int64_t nextApplicationId_ = 1;
};

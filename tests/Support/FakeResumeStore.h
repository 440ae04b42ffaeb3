#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "FakeRecruitmentServer.h"

// The recruitment server's resumes as the resume form and preview use them,
// installed on a FakeRecruitmentServer (install()) as the operations
// "resume/insert", "resume/update", "resume/selectByKey" and
// "resume/selectByKeyForMiniResume".
//
// Saves are read strictly, the way the server reads a resume form: "recruitType"
// 0 or 1 and "type" 1 or 2 (decimal); exactly the keys of that kind's form
// (see kindKeys), nothing more or less, plus "Id" of a stored resume for an
// update and no "Id" for an insert; choices as decimal integers ("-9999" for an
// unset optional one); dates "yyyy-MM-dd" or ""; mobile numbers and e-mail
// addresses without spaces. A save that breaks a rule is answered with an error
// envelope and listed in problems() (tests assert there are none); a good one
// stores the fields as the resume's short form (the "bean" of
// selectByKeyForMiniResume). The full detail (selectByKey's "bean") is what
// setDetail() gave, else the short form.
class FakeResumeStore {
public:
    struct Resume {
        std::int64_t recruitType = 0;
        std::int64_t type = 0;
        Json mini = Json::object();  // the fields as sent ("Id" left out)
        Json detail;                 // null: the mini form serves as detail
    };

    explicit FakeResumeStore(FakeRecruitmentServer& server) : server_(server) {}
    void install();

    // The form keys of a kind, in form order.
    static std::vector<std::string> kindKeys(std::int64_t recruitType, std::int64_t type);

    // A stored resume; returns its id.
    std::int64_t add(std::int64_t recruitType, std::int64_t type, Json mini, Json detail = Json());
    void setDetail(std::int64_t id, Json detail);
    // The next insert or update fails with this text (once).
    void failNextSave(std::string desc);

    std::map<std::int64_t, Resume> resumes() const;
    std::vector<std::string> problems() const;

private:
    Json save(const FakeRecruitmentServer::Call& call, bool insert);
    Json select(const FakeRecruitmentServer::Call& call, bool mini);

    FakeRecruitmentServer& server_;
    mutable std::mutex mutex_;
    std::map<std::int64_t, Resume> resumes_;
    std::int64_t nextId_ = 101;
    std::vector<std::string> problems_;
    std::string failNext_;
};

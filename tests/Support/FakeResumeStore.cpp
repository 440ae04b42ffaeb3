/*
 * Keeps resumes in a map by id and answers four operations on it, two that write and two that
 * read. The writing pair shares save(), which holds a form against the key list of its kind and
 * changes the map only after every field has passed. The reading pair shares select(), which finds
 * a resume by id and kind. Server calls and test calls meet in the same map, id counter and
 * problem list, so each method that uses them takes mutex_ first.
 */
#include "FakeResumeStore.h"

#include <nlohmann/json.hpp>
#include <regex>
#include <set>

namespace {

// Leaves value untouched when the text is no integer. At most 18 digits are taken, which fits 64
// bits, so stoll cannot throw: "-9999" gives -9999, while "", "+5" and " 5" are refused.
bool fakeResumeInteger(const std::string& text, std::int64_t& value) {
    static const std::regex integer("^-?[0-9]{1,18}$");
    if (!std::regex_match(text, integer)) return false;
    value = std::stoll(text);
    return true;
}

// save() stores these as JSON integers; a form key in neither this set nor the date set is stored
// as the text sent.
const std::set<std::string>& fakeResumeChoiceKeys() {
    static const std::set<std::string> keys{"sex", "expectWorkPlaceId", "papersType", "highDegreeStr"};
    return keys;
}

const std::set<std::string>& fakeResumeDateKeys() {
    static const std::set<std::string> keys{"birthDate", "startDate", "endDate"};
    return keys;
}

}  // namespace

// Both numbers together pick the form: recruitType 1 with type 2, for example, has companyName but
// no highSchool or eduMajors. Any other pair gives an empty list, which save() avoids by checking
// the ranges first.
std::vector<std::string> FakeResumeStore::kindKeys(std::int64_t recruitType, std::int64_t type) {
    if (recruitType == 0 && type == 2) {
        return {"resumeName",   "name",  "sex",         "birthDate",  "expectWorkPlaceId", "papersType",
                "papersNumber", "email", "mobilePhone", "highSchool", "highDegreeStr",     "eduMajors"};
    }
    if (recruitType == 0 && type == 1) {
        return {"resumeName", "name",        "sex",        "birthDate",     "papersType", "papersNumber",
                "email",      "mobilePhone", "highSchool", "highDegreeStr", "eduMajors"};
    }
    if (recruitType == 1 && type == 2) {
        return {"resumeName",   "name",  "sex",         "birthDate",     "expectWorkPlaceId", "papersType",
                "papersNumber", "email", "mobilePhone", "highDegreeStr", "companyName"};
    }
    if (recruitType == 1 && type == 1) {
        return {"resumeName",  "name",       "sex",           "birthDate", "papersType",  "papersNumber", "email",
                "mobilePhone", "highSchool", "highDegreeStr", "eduMajors", "companyName", "startDate",    "endDate"};
    }
    return {};
}

// The handlers capture this, so the store must stay alive for as long as the server may call them.
void FakeResumeStore::install() {
    server_.route("resume/insert", [this](const FakeRecruitmentServer::Call& call) { return save(call, true); });
    server_.route("resume/update", [this](const FakeRecruitmentServer::Call& call) { return save(call, false); });
    server_.route("resume/selectByKey",
                  [this](const FakeRecruitmentServer::Call& call) { return select(call, false); });
    server_.route("resume/selectByKeyForMiniResume",
                  [this](const FakeRecruitmentServer::Call& call) { return select(call, true); });
}

// Shares its id counter with inserts, so the first resume of a store gets 101 either way. Unlike
// save(), it checks neither the kind nor the fields.
std::int64_t FakeResumeStore::add(std::int64_t recruitType, std::int64_t type, Json mini, Json detail) {
    const std::lock_guard lock(mutex_);
    const auto id = nextId_++;
    resumes_[id] = Resume{recruitType, type, std::move(mini), std::move(detail)};
    return id;
}

void FakeResumeStore::setDetail(std::int64_t id, Json detail) {
    const std::lock_guard lock(mutex_);
    resumes_[id].detail = std::move(detail);
}

// An empty text arms nothing, because save() reads an empty failNext_ as no failure due.
void FakeResumeStore::failNextSave(std::string desc) {
    const std::lock_guard lock(mutex_);
    failNext_ = std::move(desc);
}

std::map<std::int64_t, FakeResumeStore::Resume> FakeResumeStore::resumes() const {
    const std::lock_guard lock(mutex_);
    return resumes_;
}

std::vector<std::string> FakeResumeStore::problems() const {
    const std::lock_guard lock(mutex_);
    return problems_;
}

Json FakeResumeStore::save(const FakeRecruitmentServer::Call& call, bool insert) {
    const std::lock_guard lock(mutex_);
    // Runs under the lock taken above, so it can append to problems_ directly.
    const auto refuse = [&](const std::string& why) {
        problems_.push_back(call.operation + ": " + why);
        return FakeRecruitmentServer::failure("bad resume: " + why);
    };
    std::int64_t recruitType = -1;
    std::int64_t type = -1;
    // A missing field becomes "" and fails the integer test, so it is refused like a malformed
    // one.
    if (!fakeResumeInteger(call.field("recruitType").value_or(""), recruitType) || recruitType < 0 || recruitType > 1) {
        return refuse("recruitType");
    }
    if (!fakeResumeInteger(call.field("type").value_or(""), type) || type < 1 || type > 2) return refuse("type");
    const auto keys = kindKeys(recruitType, type);
    // Holds the names still due and shrinks as fields are met. An insert that sends "Id" is
    // therefore refused as unexpected, and whatever remains after the loop was not sent.
    std::set<std::string> expected(keys.begin(), keys.end());
    expected.insert({"recruitType", "type"});
    if (!insert) expected.insert("Id");
    std::int64_t id = 0;
    Json mini = Json::object();
    for (const auto& [name, value] : call.fields) {
        if (!expected.count(name)) return refuse("unexpected field " + name);
        expected.erase(name);
        if (name == "Id") {
            if (!fakeResumeInteger(value, id) || !resumes_.count(id)) return refuse("no resume " + value);
            continue;
        }
        if (name == "recruitType" || name == "type") continue;
        if (fakeResumeChoiceKeys().count(name)) {
            std::int64_t choice = 0;
            if (!fakeResumeInteger(value, choice)) return refuse(name + " is no integer: " + value);
            mini[name] = choice;
        } else if (fakeResumeDateKeys().count(name)) {
            // Tests the shape only, not whether the day exists in the calendar.
            static const std::regex day("^[0-9]{4}-[0-9]{2}-[0-9]{2}$");
            if (!value.empty() && !std::regex_match(value, day)) return refuse(name + " is no day: " + value);
            mini[name] = value;
        } else {
            if ((name == "mobilePhone" || name == "email") && value.find(' ') != std::string::npos) {
                return refuse(name + " holds spaces");
            }
            mini[name] = value;
        }
    }
    if (!expected.empty()) return refuse("missing field " + *expected.begin());
    // Comes after the field checks, so a malformed save does not use up the planned failure. The
    // planned failure stores nothing and is not listed in problems_.
    if (!failNext_.empty()) {
        auto desc = std::move(failNext_);
        failNext_.clear();
        return FakeRecruitmentServer::failure(desc);
    }
    if (insert) {
        id = nextId_++;
        resumes_[id] = Resume{recruitType, type, std::move(mini), Json()};
        return FakeRecruitmentServer::ok({{"resumeId", id}});
    }
    // Cannot create an entry here, since an update must carry an "Id" and the loop has looked it
    // up.
    auto& resume = resumes_[id];
    if (resume.recruitType != recruitType || resume.type != type) return refuse("kind changed");
    // Only the short form is replaced; a detail given earlier stays and is still what selectByKey
    // answers.
    resume.mini = std::move(mini);
    return FakeRecruitmentServer::ok();
}

Json FakeResumeStore::select(const FakeRecruitmentServer::Call& call, bool mini) {
    const std::lock_guard lock(mutex_);
    std::int64_t id = 0;
    std::int64_t recruitType = 0;
    std::int64_t type = 0;
    // The key is "id" here but "Id" in save(). Exactly these three fields may be sent.
    if (!fakeResumeInteger(call.field("id").value_or(""), id) ||
        !fakeResumeInteger(call.field("recruitType").value_or(""), recruitType) ||
        !fakeResumeInteger(call.field("type").value_or(""), type) || call.fields.size() != 3) {
        problems_.push_back(call.operation + ": fields");
        return FakeRecruitmentServer::failure("bad request");
    }
    const auto found = resumes_.find(id);
    // A wrong kind is answered like an unknown id, and neither is listed in problems_: a resume
    // stored as (0, 1) and asked for as (0, 2) ends here.
    if (found == resumes_.end() || found->second.recruitType != recruitType || found->second.type != type) {
        return FakeRecruitmentServer::failure("简历不存在");
    }
    const auto& resume = found->second;
    if (mini) return FakeRecruitmentServer::ok({{"bean", resume.mini}});
    return FakeRecruitmentServer::ok({{"bean", resume.detail.is_null() ? resume.mini : resume.detail}});
}

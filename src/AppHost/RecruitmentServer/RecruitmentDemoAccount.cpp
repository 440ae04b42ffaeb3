/*
 * Plays the recruitment server for one demo user, keeping everything in memory. Requests arrive
 * through the handlers that install() registers; each checks its fields first and only then takes
 * mutex_ to read or change the shared state. A resume form is turned into a JSON record and stored
 * under a new id, and later requests list it, read it back or apply with it. An application joins
 * a stored resume to a position that addPosition must have supplied beforehand. Malformed requests
 * are noted on the server, while well-formed ones that merely find nothing get a plain failure.
 */
#include "AppHost/RecruitmentServer/RecruitmentDemoAccount.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

namespace {

// The field as a whole decimal integer, else none.
std::optional<std::int64_t> demoAccountInteger(const FakeRecruitmentServer::Call& call, const char* name) {
    const auto text = call.field(name);
    if (!text || text->empty()) return std::nullopt;
    std::int64_t value = 0;
    // from_chars skips no blanks and takes no plus sign, and a value too large for 64 bits sets
    // error. The check on end refuses leftovers: "12" gives 12, "-3" gives -3, "12x" stops at the
    // x and gives none.
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
    return value;
}

// A form date "yyyy-MM-dd" as the server stores it: its midnight in the
// server's zone (UTC+8), in milliseconds; none when the text is not a date.
std::optional<std::int64_t> demoAccountFormDate(const std::string& text) {
    std::tm day{};
    // Catches a character after the day. "2025-12-16" fills three values and passes; "2025-12-16x"
    // fills four and is refused.
    char rest = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &day.tm_year, &day.tm_mon, &day.tm_mday, &rest) != 3)
        return std::nullopt;
    // std::tm counts years from 1900 and months from 0, so 2025-12 becomes 125 and 11.
    day.tm_year -= 1900;
    day.tm_mon -= 1;
    // timegm reads the fields as UTC, and midnight in UTC+8 comes eight hours earlier. For
    // 2025-12-16 it gives 1765843200; less 28800 that is 1765814400 seconds, which times 1000
    // equals kDay.
    return (static_cast<std::int64_t>(timegm(&day)) - 8 * 3600) * 1000;
}

// A form value as the record keeps it: a choice as its number, a date as
// milliseconds, else the text.
Json demoAccountValue(const std::string& key, const std::string& text) {
    if (key == "birthDate" || key == "startDate" || key == "endDate") {
        if (const auto milliseconds = demoAccountFormDate(text)) return *milliseconds;
        return text;
    }
    // Only these choice keys become numbers, so digits typed into any other field, a phone number
    // or a name, stay text with their leading zeros.
    if (key != "sex" && key != "papersType" && key != "highDegreeStr" && key != "expectWorkPlaceId") return text;
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // A choice that is not wholly an integer is kept as sent rather than dropped.
    if (!text.empty() && error == std::errc() && end == text.data() + text.size()) return number;
    return text;
}

// The record the server keeps for a resume form's fields: most keys as sent,
// some under the record's own names, the education of the form as the
// record's first education entry (the keys the preview reads).
Json demoAccountRecord(std::int64_t recruitType, std::int64_t type, const FakeRecruitmentServer::Call& call) {
    // The two flags pick the key names below. Where a condition excludes social non-art resumes,
    // their field falls through to the last branch and keeps its form key.
    const bool social = recruitType == 1;
    const bool art = type == 2;
    Json record = Json::object();
    Json education = Json::object();
    for (const auto& [key, text] : call.fields) {
        // Converted under the form's key, before any renaming, because demoAccountValue knows only
        // the form's names.
        const Json value = demoAccountValue(key, text);
        // The kind is held in the Resume itself; select() writes both values back into its answer.
        if (key == "recruitType" || key == "type") continue;
        if (key == "sex") {
            record["gender"] = value;
        } else if (key == "birthDate") {
            record[social && !art ? "birthday" : "birthDate"] = value;
        } else if (key == "papersType" && !(social && !art)) {
            record["idType"] = value;
        } else if (key == "papersNumber" && !(social && !art)) {
            record["idNumber"] = value;
        } else if (key == "highDegreeStr" && !(social && !art)) {
            // One answer can land in two places: for a school non-art form, "highDegreeStr" = "3"
            // sets both "educationLevel" and the education entry's "education" to 3. An art form
            // sets only the latter.
            if (!art) record["educationLevel"] = value;
            education["education"] = value;
        } else if (key == "highSchool" && !social) {
            if (art) record["educationOtherSchool"] = value;
            education["otherSchool"] = value;
        } else if (key == "eduMajors" && !social) {
            education["major"] = value;
        } else if (key == "companyName" && social && art) {
            record["currentCompany"] = value;
        } else {
            record[key] = value;
        }
    }
    // A form without education fields leaves the key out altogether instead of storing an empty
    // entry.
    if (!education.empty()) record["resumeEducationList"] = Json::array({education});
    return record;
}

}  // namespace

// The handlers capture this, so the account has to outlive any call the server may still route to
// them.
void RecruitmentDemoAccount::install() {
    server_.route("resume/getInesrtData", [this](const auto& call) { return newResumeData(server_, call); });
    server_.route("resume/insert", [this](const auto& call) { return insert(call); });
    server_.route("resume/list", [this](const auto& call) { return list(call); });
    server_.route("resume/selectByKey", [this](const auto& call) { return select(call); });
    server_.route("resumePosition/applicant", [this](const auto& call) { return apply(call); });
    server_.route("resumePosition/list", [this](const auto& call) {
        if (!call.fields.empty()) return bad(call, "fields sent");
        // Held while the list is copied, so an application added on another server thread is
        // either wholly in the answer or not there.
        std::lock_guard lock(mutex_);
        Json list = Json::array();
        for (const auto& application : applications_) list.push_back(application);
        return FakeRecruitmentServer::ok({{"list", list}});
    });
}

// Static and free of account state, so it needs no lock, and it reports to the server passed in
// because bad() belongs to an instance.
Json RecruitmentDemoAccount::newResumeData(FakeRecruitmentServer& server, const FakeRecruitmentServer::Call& call) {
    const auto recruitType = demoAccountInteger(call, "recruitType");
    const auto type = demoAccountInteger(call, "type");
    if (!recruitType || (*recruitType != 0 && *recruitType != 1) || !type || (*type != 1 && *type != 2)) {
        server.noteRejection(call.operation, "recruitType and type");
        return FakeRecruitmentServer::failure("bad request");
    }
    return FakeRecruitmentServer::ok(
        {{"bean", {{"recruitType", *recruitType}, {"type", *type}, {"resumeName", "新简历"}}},
         {"selectInfo", Json::object()}});
}

// Input that is no object, or has no integer "id", is ignored silently. A repeated id replaces the
// earlier position. "code" and "name" are not checked here; apply() reads them as text, with an
// empty string when absent.
void RecruitmentDemoAccount::addPosition(const Json& position) {
    if (!position.is_object()) return;
    const auto id = position.find("id");
    if (id == position.end() || !id->is_number_integer()) return;
    std::lock_guard lock(mutex_);
    positions_[id->get<std::int64_t>()] = position;
}

// Returns a copy made under the lock, so the caller can walk it while requests go on adding
// applications.
std::vector<Json> RecruitmentDemoAccount::applications() const {
    std::lock_guard lock(mutex_);
    return applications_;
}

// Callers use this before they take mutex_, so the account's lock is not held while the server
// notes the rejection.
Json RecruitmentDemoAccount::bad(const FakeRecruitmentServer::Call& call, const std::string& reason) {
    server_.noteRejection(call.operation, reason);
    return FakeRecruitmentServer::failure("bad request");
}

Json RecruitmentDemoAccount::insert(const FakeRecruitmentServer::Call& call) {
    const auto recruitType = demoAccountInteger(call, "recruitType");
    const auto type = demoAccountInteger(call, "type");
    if (!recruitType || (*recruitType != 0 && *recruitType != 1) || !type || (*type != 1 && *type != 2))
        return bad(call, "recruitType and type");
    // A save takes the server a moment: the form's submit tap has printed
    // before its answer pops the form, however busy the machine.
    std::this_thread::sleep_for(kInsertLatency);
    // The wait and the building of the record both come before the lock, so other requests are not
    // held up by a save in progress.
    Resume resume{*recruitType, *type, demoAccountRecord(*recruitType, *type, call), kDay};
    std::lock_guard lock(mutex_);
    // The id is taken and used under one lock, so two saves at once cannot share a number: the
    // first gets 1001, the next 1002.
    const auto id = nextResumeId_++;
    resumes_[id] = std::move(resume);
    return FakeRecruitmentServer::ok({{"resumeId", id}});
}

Json RecruitmentDemoAccount::list(const FakeRecruitmentServer::Call& call) {
    const auto recruitType = demoAccountInteger(call, "recruitType");
    const auto type = demoAccountInteger(call, "type");
    if (!recruitType || (*recruitType != 0 && *recruitType != 1) || !type || *type < 0 || *type > 2)
        return bad(call, "recruitType and type");
    // The field may be absent, but if sent it must be a positive integer: "0", "-4" and "abc" all
    // end up at 0 or below and are refused. It does not narrow the list.
    if (call.field("positionId") && demoAccountInteger(call, "positionId").value_or(0) <= 0)
        return bad(call, "positionId");
    std::lock_guard lock(mutex_);
    Json summaries = Json::array();
    for (const auto& [id, resume] : resumes_) {
        // Type 0 skips only the type test; recruitType must still match. The map is ordered by id,
        // so summaries come out oldest first.
        if (resume.recruitType != *recruitType || (*type != 0 && resume.type != *type)) continue;
        summaries.push_back({{"id", id},
                             {"recruitType", resume.recruitType},
                             {"type", resume.type},
                             {"resumeName", resume.fields.value("resumeName", std::string())},
                             {"isCompleted", true},
                             {"updateTime", resume.updateTime}});
    }
    // Taken before the list is moved into the answer, since a moved-from value can't be relied on
    // for its size. It counts the summaries that passed the filter, not all stored resumes.
    const auto count = summaries.size();
    return FakeRecruitmentServer::ok({{"list", std::move(summaries)},
                                      {"sociologyAll", 5},
                                      {"schoolArt", 3},
                                      {"schoolInartistic", 3},
                                      {"count", count}});
}

Json RecruitmentDemoAccount::select(const FakeRecruitmentServer::Call& call) {
    const auto id = demoAccountInteger(call, "id");
    const auto recruitType = demoAccountInteger(call, "recruitType");
    const auto type = demoAccountInteger(call, "type");
    // The size test refuses a request that carries anything beyond the three named fields.
    if (!id || !recruitType || !type || call.fields.size() != 3) return bad(call, "fields");
    std::lock_guard lock(mutex_);
    const auto found = resumes_.find(*id);
    // A resume asked for under the wrong kind is answered like an unknown id, without noting a
    // rejection.
    if (found == resumes_.end() || found->second.recruitType != *recruitType || found->second.type != *type)
        return FakeRecruitmentServer::failure("简历不存在");
    Json bean = found->second.fields;
    // Written after the record is copied, so these values win over a form field of the same name,
    // such as an "id" sent with the insert. The stored record stays unchanged.
    bean["id"] = *id;
    bean["recruitType"] = *recruitType;
    bean["type"] = *type;
    bean["updateTime"] = found->second.updateTime;
    return FakeRecruitmentServer::ok({{"bean", std::move(bean)}});
}

Json RecruitmentDemoAccount::apply(const FakeRecruitmentServer::Call& call) {
    const auto resumeId = demoAccountInteger(call, "id");
    const auto positionId = demoAccountInteger(call, "resumePosition.positionId");
    if (!resumeId || !positionId || call.fields.size() != 2) return bad(call, "fields");
    std::lock_guard lock(mutex_);
    const auto resume = resumes_.find(*resumeId);
    const auto position = positions_.find(*positionId);
    // With both ids unknown, the missing resume is the one reported.
    if (resume == resumes_.end()) return FakeRecruitmentServer::failure("简历不存在");
    if (position == positions_.end()) return FakeRecruitmentServer::failure("职位不存在");
    // Repeats are recognised by the position's code, not its id or the resume: a second resume
    // sent to the same position is refused, and so is another position with the same code.
    const auto code = position->second.value("code", std::string());
    for (const auto& application : applications_) {
        if (application.value("positionCode", std::string()) == code)
            return FakeRecruitmentServer::failure("您已投递过该职位");
    }
    // Names are copied in, so an application keeps its wording if addPosition later replaces the
    // position. Inserting at the front keeps the newest first.
    applications_.insert(applications_.begin(),
                         Json{{"id", nextApplicationId_++},
                              {"positionName", position->second.value("name", std::string())},
                              {"positionCode", code},
                              {"resumeName", resume->second.fields.value("resumeName", std::string())},
                              {"resumeId", *resumeId},
                              {"recruitType", resume->second.recruitType},
                              {"type", resume->second.type},
                              {"status", "未处理"},
                              {"commitTime", kDay}});
    return FakeRecruitmentServer::ok();
}

#include "FakeRecruitmentAccount.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "AppHost/RecruitmentServer/RecruitmentDemoAccount.h"
#include "Platform/CommonCrypto/CommonDigest.h"

namespace {

// The field as a whole decimal integer, else none.
std::optional<std::int64_t> integerField(const FakeRecruitmentServer::Call& call, const char* name) {
    const auto text = call.field(name);
    if (!text || text->empty()) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
    return value;
}

std::int64_t integerOf(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_number_integer() ? found->get<std::int64_t>() : -1;
}

std::string textOf(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

Json arrayOf(const std::vector<Json>& items) {
    Json list = Json::array();
    for (const auto& item : items) list.push_back(item);
    return list;
}

}  // namespace

FakeRecruitmentAccount::FakeRecruitmentAccount(FakeRecruitmentServer& server) : server_(server) {
    server.route("resume/list", [this](const auto& call) { return resumeList(call); });
    server.route("resume/delete", [this](const auto& call) { return deleteResume(call); });
    server.route("passportCollection/list", [this](const auto& call) { return favouritePage(call); });
    server.route("passportCollection/delete", [this](const auto& call) { return deleteFavourite(call); });
    server.route("resumePosition/list", [this](const auto& call) {
        if (!call.fields.empty()) return bad(call, "fields sent");
        std::lock_guard lock(mutex_);
        return FakeRecruitmentServer::ok({{"list", arrayOf(applications_)}});
    });
    server.route("message/list", [this](const auto& call) {
        if (!call.fields.empty()) return bad(call, "fields sent");
        std::lock_guard lock(mutex_);
        return FakeRecruitmentServer::ok({{"list", arrayOf(messages_)}});
    });
    server.route("resume/getInesrtData",
                 [&server](const auto& call) { return RecruitmentDemoAccount::newResumeData(server, call); });
    server.route("position/introduction", [this](const auto& call) {
        const auto code = call.field("code");
        if (!code) return bad(call, "no code");
        std::lock_guard lock(mutex_);
        const auto found = positions_.find(*code);
        if (found == positions_.end()) return FakeRecruitmentServer::failure("职位不存在");
        return FakeRecruitmentServer::ok({{"bean", found->second}, {"list", Json::array()}});
    });
    server.route("lockpipLogin/isAccess", [this](const auto& call) {
        if (!call.fields.empty()) return bad(call, "fields sent");
        std::lock_guard lock(mutex_);
        Json list = Json::array();
        for (const auto& passport : passports_) list.push_back(passport);
        return FakeRecruitmentServer::ok({{"bindedPassport", bound_}, {"passprotList", list}});
    });
    server.route("lockpipLogin/access", [this](const auto& call) { return passportAccess(call); });
    server.route("account/editInfo", [this](const auto& call) {
        if (!call.fields.empty()) return bad(call, "fields sent");
        std::lock_guard lock(mutex_);
        return FakeRecruitmentServer::ok({{"bean", myInfo_}, {"selectInfo", {{"highDegreeStrList", degrees_}}}});
    });
    server.route("account/update", [this](const auto& call) { return updateMyInfo(call); });
    server.route("feedback/list", [this](const auto& call) {
        if (!call.fields.empty()) return bad(call, "fields sent");
        std::lock_guard lock(mutex_);
        return FakeRecruitmentServer::ok({{"list", arrayOf(feedbacks_)}});
    });
    server.route("feedback/insert", [this](const auto& call) { return insertFeedback(call); });
    server.route("resume/importList", [this](const auto& call) {
        std::lock_guard lock(mutex_);
        Json reply;
        const auto* resumes = siteResumes(call, reply);
        if (!resumes) return reply;
        return FakeRecruitmentServer::ok({{"resumeList", arrayOf(*resumes)}});
    });
    server.route("resume/importDetail", [this](const auto& call) {
        std::lock_guard lock(mutex_);
        Json reply;
        const auto* resumes = siteResumes(call, reply);
        if (!resumes) return reply;
        const auto index = integerField(call, "resumeIndex");
        if (!index || *index < 0 || *index >= static_cast<std::int64_t>(resumes->size()))
            return bad(call, "resumeIndex");
        const auto& chosen = (*resumes)[static_cast<size_t>(*index)];
        resumes_.push_back(resume(nextImportedId_++, *integerField(call, "recruitType"),
                                  *integerField(call, "resumeType"), textOf(chosen, "resumeName")));
        return FakeRecruitmentServer::ok();
    });
    server.route("resumePosition/applicantSmall", [this](const auto& call) { return quickApply(call); });
}

FakeRecruitmentAccount::~FakeRecruitmentAccount() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    released_.notify_all();
}

Json FakeRecruitmentAccount::resume(std::int64_t id, std::int64_t recruitType, std::int64_t type,
                                    const std::string& name) {
    return {{"id", id},           {"recruitType", recruitType}, {"type", type},
            {"resumeName", name}, {"isCompleted", true},        {"updateTime", 1458000000000LL}};
}

void FakeRecruitmentAccount::setResumes(std::vector<Json> resumes) {
    std::lock_guard lock(mutex_);
    resumes_ = std::move(resumes);
}

std::vector<Json> FakeRecruitmentAccount::resumes() const {
    std::lock_guard lock(mutex_);
    return resumes_;
}

void FakeRecruitmentAccount::setLimits(Limits limits) {
    std::lock_guard lock(mutex_);
    limits_ = limits;
}

void FakeRecruitmentAccount::setFavourites(std::vector<Json> positions) {
    std::lock_guard lock(mutex_);
    favourites_ = std::move(positions);
}

std::vector<Json> FakeRecruitmentAccount::favourites() const {
    std::lock_guard lock(mutex_);
    return favourites_;
}

void FakeRecruitmentAccount::setApplications(std::vector<Json> applications) {
    std::lock_guard lock(mutex_);
    applications_ = std::move(applications);
}

void FakeRecruitmentAccount::setMessages(std::vector<Json> messages) {
    std::lock_guard lock(mutex_);
    messages_ = std::move(messages);
}

void FakeRecruitmentAccount::addPosition(const Json& position) {
    std::lock_guard lock(mutex_);
    positions_[textOf(position, "code")] = position;
}

void FakeRecruitmentAccount::failDeletesWith(std::optional<std::string> desc) {
    std::lock_guard lock(mutex_);
    deleteFailure_ = std::move(desc);
}

void FakeRecruitmentAccount::holdDeletes(Hold hold) {
    std::lock_guard lock(mutex_);
    holding_ = true;
    hold_ = hold;
}

void FakeRecruitmentAccount::waitWhileHeld(std::unique_lock<std::mutex>& lock) {
    if (!holding_) return;
    ++held_;
    released_.wait(lock, [this] { return !holding_ || closing_; });
    --held_;
}

void FakeRecruitmentAccount::releaseDeletes() {
    {
        std::lock_guard lock(mutex_);
        holding_ = false;
    }
    released_.notify_all();
}

size_t FakeRecruitmentAccount::heldDeletes() const {
    std::lock_guard lock(mutex_);
    return held_;
}

Json FakeRecruitmentAccount::bad(const FakeRecruitmentServer::Call& call, const std::string& reason) {
    server_.noteRejection(call.operation, reason);
    return FakeRecruitmentServer::failure("bad request");
}

Json FakeRecruitmentAccount::resumeList(const FakeRecruitmentServer::Call& call) {
    const auto recruitType = integerField(call, "recruitType");
    const auto type = integerField(call, "type");
    if (!recruitType || (*recruitType != 0 && *recruitType != 1)) return bad(call, "recruitType");
    if (!type || *type < 0 || *type > 2) return bad(call, "type");
    if (call.field("positionId") && integerField(call, "positionId").value_or(0) <= 0) return bad(call, "positionId");
    std::lock_guard lock(mutex_);
    Json list = Json::array();
    for (const auto& resume : resumes_) {
        if (integerOf(resume, "recruitType") != *recruitType) continue;
        if (*type != 0 && integerOf(resume, "type") != *type) continue;
        list.push_back(resume);
    }
    Json data = {{"count", list.size()}, {"list", list}};
    if (limits_.social) data["sociologyAll"] = *limits_.social;
    if (limits_.campusArt) data["schoolArt"] = *limits_.campusArt;
    if (limits_.campusOther) data["schoolInartistic"] = *limits_.campusOther;
    return FakeRecruitmentServer::ok(data);
}

Json FakeRecruitmentAccount::deleteResume(const FakeRecruitmentServer::Call& call) {
    const auto id = integerField(call, "id");
    const auto recruitType = integerField(call, "recruitType");
    const auto type = integerField(call, "type");
    if (!id || !recruitType || !type) return bad(call, "id, recruitType and type required");
    std::unique_lock lock(mutex_);
    if (hold_ == Hold::BeforeApplying) waitWhileHeld(lock);
    if (deleteFailure_) return FakeRecruitmentServer::failure(*deleteFailure_);
    const auto found = std::find_if(resumes_.begin(), resumes_.end(),
                                    [&](const Json& resume) { return integerOf(resume, "id") == *id; });
    if (found == resumes_.end()) return FakeRecruitmentServer::failure("简历不存在");
    if (integerOf(*found, "recruitType") != *recruitType || integerOf(*found, "type") != *type) {
        lock.unlock();
        return bad(call, "kinds do not match the resume");
    }
    resumes_.erase(found);
    if (hold_ == Hold::AfterApplying) waitWhileHeld(lock);
    return FakeRecruitmentServer::ok();
}

Json FakeRecruitmentAccount::favouritePage(const FakeRecruitmentServer::Call& call) {
    const auto size = integerField(call, "pageSize");
    const auto number = integerField(call, "pageNumber");
    if (!size || *size < 1 || !number || *number < 1) return bad(call, "page");
    std::lock_guard lock(mutex_);
    const auto total = static_cast<std::int64_t>(favourites_.size());
    Json list = Json::array();
    for (std::int64_t i = (*number - 1) * *size; i < std::min(total, *number * *size); ++i) {
        list.push_back(favourites_[static_cast<size_t>(i)]);
    }
    const std::int64_t pages = total == 0 ? 0 : (total + *size - 1) / *size;
    return FakeRecruitmentServer::ok(
        {{"page", {{"pageSize", *size}, {"pageNumber", *number}, {"pageTotal", pages}}}, {"list", list}});
}

Json FakeRecruitmentAccount::deleteFavourite(const FakeRecruitmentServer::Call& call) {
    const auto ids = call.field("ids");
    if (!ids || ids->empty() || !call.field("token")) return bad(call, "ids and token required");
    std::lock_guard lock(mutex_);
    const auto found = std::find_if(favourites_.begin(), favourites_.end(),
                                    [&](const Json& position) { return textOf(position, "code") == *ids; });
    if (found == favourites_.end()) return FakeRecruitmentServer::failure("收藏不存在");
    favourites_.erase(found);
    return FakeRecruitmentServer::ok();
}

// MARK: passport binding

void FakeRecruitmentAccount::setPassports(std::vector<std::string> passports, std::string bound) {
    std::lock_guard lock(mutex_);
    passports_ = std::move(passports);
    bound_ = std::move(bound);
}

std::string FakeRecruitmentAccount::boundPassport() const {
    std::lock_guard lock(mutex_);
    return bound_;
}

void FakeRecruitmentAccount::setPassword(const std::string& passport, const std::string& password) {
    std::lock_guard lock(mutex_);
    passwords_[passport] = password;
}

namespace {

std::string upperHexMD5(const std::string& text) {
    const NSData digest = CC_MD5(dataFromString(text));
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (const std::uint8_t byte : digest) {
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 0xF]);
    }
    return hex;
}

}  // namespace

Json FakeRecruitmentAccount::passportAccess(const FakeRecruitmentServer::Call& call) {
    const auto passport = call.field("passport");
    const auto password = call.field("password");
    const auto type = integerField(call, "type");
    if (!passport || passport->empty() || !password || !type) return bad(call, "passport, password and type");
    std::lock_guard lock(mutex_);
    switch (*type) {
        case 1:
            if (!password->empty()) return bad(call, "a password with a listed passport");
            if (std::find(passports_.begin(), passports_.end(), *passport) == passports_.end())
                return FakeRecruitmentServer::failure("通行证不存在");
            bound_ = *passport;
            return FakeRecruitmentServer::ok();
        case 2: {
            const auto known = passwords_.find(*passport);
            if (known == passwords_.end() || upperHexMD5(known->second) != *password)
                return FakeRecruitmentServer::failure("通行证或密码错误");
            bound_ = *passport;
            if (std::find(passports_.begin(), passports_.end(), *passport) == passports_.end())
                passports_.push_back(*passport);
            return FakeRecruitmentServer::ok();
        }
        case 3:
            if (!password->empty()) return bad(call, "a password with an unbind");
            if (*passport != bound_) return FakeRecruitmentServer::failure("通行证未关联");
            bound_.clear();
            return FakeRecruitmentServer::ok();
        default:
            return bad(call, "type");
    }
}

// MARK: my info

void FakeRecruitmentAccount::setMyInfo(Json bean, Json degrees) {
    std::lock_guard lock(mutex_);
    myInfo_ = std::move(bean);
    degrees_ = std::move(degrees);
}

Json FakeRecruitmentAccount::myInfo() const {
    std::lock_guard lock(mutex_);
    return myInfo_;
}

Json FakeRecruitmentAccount::updateMyInfo(const FakeRecruitmentServer::Call& call) {
    static const std::vector<std::string> keys = {"email", "highDegreeStr", "highSchool", "mobilePhone",
                                                  "sex",   "userName",      "workYear"};
    std::vector<std::string> sent;
    for (const auto& [name, value] : call.fields) sent.push_back(name);
    std::sort(sent.begin(), sent.end());
    if (sent != keys) return bad(call, "the seven fields of my info");
    Json changes = Json::object();
    for (const char* choice : {"sex", "workYear", "highDegreeStr"}) {
        const auto value = integerField(call, choice);
        if (!value) return bad(call, std::string(choice) + " is not an integer");
        changes[choice] = *value;
    }
    for (const char* text : {"userName", "mobilePhone", "email", "highSchool"}) changes[text] = *call.field(text);
    for (const char* spaceless : {"mobilePhone", "email"}) {
        if (changes[spaceless].get<std::string>().find(' ') != std::string::npos)
            return bad(call, std::string(spaceless) + " has spaces");
    }
    std::lock_guard lock(mutex_);
    if (!myInfo_.is_object()) myInfo_ = Json::object();
    myInfo_.update(changes);
    return FakeRecruitmentServer::ok();
}

// MARK: feedback

void FakeRecruitmentAccount::setFeedbacks(std::vector<Json> feedbacks) {
    std::lock_guard lock(mutex_);
    feedbacks_ = std::move(feedbacks);
}

std::vector<Json> FakeRecruitmentAccount::feedbacks() const {
    std::lock_guard lock(mutex_);
    return feedbacks_;
}

Json FakeRecruitmentAccount::insertFeedback(const FakeRecruitmentServer::Call& call) {
    const auto type = integerField(call, "type");
    const auto email = call.field("email");
    const auto context = call.field("context");
    if (!type || !email || email->empty() || !context || context->empty() || call.fields.size() != 3)
        return bad(call, "type, email and context");
    std::lock_guard lock(mutex_);
    feedbacks_.insert(feedbacks_.begin(), Json{{"code", "FB" + std::to_string(nextFeedback_++)},
                                               {"type", *type},
                                               {"email", *email},
                                               {"context", *context},
                                               {"state", 0}});
    return FakeRecruitmentServer::ok();
}

// MARK: import

void FakeRecruitmentAccount::setSiteResumes(std::int64_t site, std::string userName, std::string password,
                                            std::vector<Json> resumes) {
    std::lock_guard lock(mutex_);
    sites_[site] = Site{std::move(userName), std::move(password), std::move(resumes)};
}

const std::vector<Json>* FakeRecruitmentAccount::siteResumes(const FakeRecruitmentServer::Call& call, Json& reply) {
    const auto site = integerField(call, "type");
    const auto recruitType = integerField(call, "recruitType");
    const auto resumeType = integerField(call, "resumeType");
    const auto userName = call.field("userName");
    const auto userPwd = call.field("userPwd");
    if (!site || !recruitType || (*recruitType != 0 && *recruitType != 1) || !resumeType ||
        (*resumeType != 1 && *resumeType != 2) || call.field("sys") != "ios" || !userName || !userPwd) {
        reply = bad(call, "type, recruitType, resumeType, sys, userName and userPwd");
        return nullptr;
    }
    const auto found = sites_.find(*site);
    if (found == sites_.end()) {
        reply = bad(call, "no such site");
        return nullptr;
    }
    const auto password =
        userPwd->empty() ? std::optional<std::string>() : server_.decipher(*userPwd, server_.secrets().timeKey);
    if (!userPwd->empty() && !password) {
        reply = bad(call, "userPwd does not decipher under the time key");
        return nullptr;
    }
    if (*userName != found->second.userName || password != found->second.password) {
        reply = FakeRecruitmentServer::failure("用户名或密码错误");
        return nullptr;
    }
    return &found->second.resumes;
}

// MARK: quick application

std::vector<std::map<std::string, std::string>> FakeRecruitmentAccount::quickApplications() const {
    std::lock_guard lock(mutex_);
    return quickApplications_;
}

Json FakeRecruitmentAccount::quickApply(const FakeRecruitmentServer::Call& call) {
    static const std::vector<std::string> always = {"email",      "gender",      "highDegree", "highSchool",
                                                    "jobName",    "mobilePhone", "name",       "paperNum",
                                                    "positionId", "recruitType", "type",       "unit"};
    static const std::vector<std::string> optional = {"endDate", "paperType", "startDate"};
    std::map<std::string, std::string> fields(call.fields.begin(), call.fields.end());
    for (const auto& key : always) {
        if (!fields.count(key)) return bad(call, "missing " + key);
    }
    for (const auto& [key, value] : fields) {
        if (std::find(always.begin(), always.end(), key) == always.end() &&
            std::find(optional.begin(), optional.end(), key) == optional.end())
            return bad(call, "unknown field " + key);
    }
    for (const char* required : {"name", "mobilePhone", "email", "highSchool"}) {
        if (fields[required].empty()) return bad(call, std::string(required) + " empty");
    }
    const auto gender = integerField(call, "gender");
    if (!gender || (*gender != 0 && *gender != 1)) return bad(call, "gender");
    if (!integerField(call, "highDegree") || !integerField(call, "positionId")) return bad(call, "integers");
    if (fields["mobilePhone"].find(' ') != std::string::npos) return bad(call, "mobilePhone has spaces");
    std::lock_guard lock(mutex_);
    quickApplications_.push_back(fields);
    return FakeRecruitmentServer::ok();
}

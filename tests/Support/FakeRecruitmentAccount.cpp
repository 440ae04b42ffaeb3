#include "FakeRecruitmentAccount.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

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
    server.route("resume/getInesrtData", [this](const auto& call) {
        const auto recruitType = integerField(call, "recruitType");
        const auto type = integerField(call, "type");
        if (!recruitType || (*recruitType != 0 && *recruitType != 1) || !type || (*type != 1 && *type != 2)) {
            return bad(call, "recruitType and type");
        }
        return FakeRecruitmentServer::ok(
            {{"bean", {{"recruitType", *recruitType}, {"type", *type}, {"resumeName", "新简历"}}},
             {"selectInfo", Json::object()}});
    });
    server.route("position/introduction", [this](const auto& call) {
        const auto code = call.field("code");
        if (!code) return bad(call, "no code");
        std::lock_guard lock(mutex_);
        const auto found = positions_.find(*code);
        if (found == positions_.end()) return FakeRecruitmentServer::failure("职位不存在");
        return FakeRecruitmentServer::ok({{"bean", found->second}, {"list", Json::array()}});
    });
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

#pragma once
// The profile and real-person verification routes of the fake application
// server, strict the way the server is. The server keeps each user's profile
// (setProfile: the profile's JSON, "_id" included); the caller is the session
// user of the request ("COINRAIL-USER-ID").
//
// - GET "/shortcut/user-info/" (no parameters): the caller's profile.
// - PUT "/user-info/cert" (no parameters): the application of the caller.
//   Refused {"status": "cert incomplete"} while the profile lacks a nickname
//   of its own, an avatar of its own, a gender or 6 album images, {"status":
//   "cert exists"} while one is reviewed or the user is verified ("status_cert"
//   "init" or "pass"), {"status": "busy"} while failNextApplications() has
//   failures left; otherwise the profile's "status_cert" becomes "init".
// Without a session user both answer {"status": "not logged in"}; a parameter
// where none are taken {"status": "bad parameters"}.
#include <cstddef>
#include <map>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeRouteAnswers.h"

class FakeCertificationRoutes : private FakeRouteAnswers {
public:
    static constexpr const char* kCertPath = "/user-info/cert";
    static constexpr const char* kProfilePath = "/shortcut/user-info/";
    static constexpr const char* kIncompleteMessage = "请先完善资料";
    static constexpr const char* kBusyMessage = "认证申请太多，请稍后再试";

    explicit FakeCertificationRoutes(FakeApplicationServer& server) : server_(server) {
        server_.answer("GET", kProfilePath, [this](const FakeApplicationRequest& r) { return profile(r); });
        server_.answer("PUT", kCertPath, [this](const FakeApplicationRequest& r) { return apply(r); });
    }

    void setProfile(const Json& profile) {
        std::lock_guard lock(mutex_);
        profiles_[profile.at("_id").get<std::string>()] = profile;
    }
    Json profileOf(const std::string& userId) const {
        std::lock_guard lock(mutex_);
        auto found = profiles_.find(userId);
        return found == profiles_.end() ? Json() : found->second;
    }
    void failNextApplications(std::size_t count) {
        std::lock_guard lock(mutex_);
        failures_ = count;
    }
    std::size_t count(const std::string& method, const std::string& path) const {
        std::size_t n = 0;
        for (const auto& request : server_.requests()) {
            if (request.method == method && request.path == path) ++n;
        }
        return n;
    }
    std::size_t applicationCount() const { return count("PUT", kCertPath); }
    std::size_t profileCount() const { return count("GET", kProfilePath); }

private:
    Json* caller(const FakeApplicationRequest& request) {
        auto userId = request.header("COINRAIL-USER-ID");
        if (!userId || userId->empty()) return nullptr;
        auto found = profiles_.find(*userId);
        return found == profiles_.end() ? nullptr : &found->second;
    }
    static bool textOf(const Json& profile, const char* key) {
        auto found = profile.find(key);
        return found != profile.end() && found->is_string() && !found->get<std::string>().empty();
    }
    static bool flagOf(const Json& profile, const char* key) {
        auto found = profile.find(key);
        return found != profile.end() && found->is_boolean() && found->get<bool>();
    }
    static bool complete(const Json& profile) {
        auto images = profile.find("images");
        return textOf(profile, "nickname") && !flagOf(profile, "is_default_nickname") && textOf(profile, "avatar") &&
               !flagOf(profile, "is_default_avatar") && textOf(profile, "gender") && images != profile.end() &&
               images->is_array() && images->size() >= 6;
    }
    Json profile(const FakeApplicationRequest& request) {
        if (!takesNoParameters(request)) return refuse("bad parameters");
        std::lock_guard lock(mutex_);
        Json* user = caller(request);
        if (!user) return refuse("not logged in", "请先登录");
        Json envelope = *user;
        envelope["status"] = "ok";
        return envelope;
    }
    Json apply(const FakeApplicationRequest& request) {
        if (!takesNoParameters(request)) return refuse("bad parameters");
        std::lock_guard lock(mutex_);
        Json* user = caller(request);
        if (!user) return refuse("not logged in", "请先登录");
        if (failures_ > 0) {
            --failures_;
            return refuse("busy", kBusyMessage);
        }
        const std::string status = user->value("status_cert", std::string());
        if (status == "init" || status == "pass") return refuse("cert exists", "已提交过认证");
        if (!complete(*user)) return refuse("cert incomplete", kIncompleteMessage);
        (*user)["status_cert"] = "init";
        return Json{{"status", "ok"}};
    }

    FakeApplicationServer& server_;
    mutable std::mutex mutex_;
    std::map<std::string, Json> profiles_;
    std::size_t failures_ = 0;
};

#pragma once
// The application server's game catalogue, strictly: GET "/games/" without a
// query or a body answers {"games": the games set}; anything else on that
// path answers {"status": "invalid request", "message": why} and counts in
// `refused`. fail(true) makes its answers 500s until fail(false).
#include <atomic>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"

class FakeGameCatalogueRoutes {
public:
    explicit FakeGameCatalogueRoutes(FakeApplicationServer& server) : server_(server) {
        server_.answer("GET", "/games/", [this](const FakeApplicationRequest& request) -> Json {
            if (request.query || !request.bodyText.empty()) {
                ++refused;
                return Json{{"status", "invalid request"}, {"message", "the catalogue takes no query or body"}};
            }
            std::lock_guard lock(mutex_);
            return Json{{"status", "ok"}, {"games", games_}};
        });
    }

    // A game object as the server sends it.
    static Json game(const std::string& id, const std::string& name, const std::string& pinyin,
                     const std::string& category = "mobile") {
        return Json{{"_id", id},           {"name", name},         {"code", "code-" + id},
                    {"pinyin", pinyin},    {"category", category}, {"icon", "https://img.lantingmail.com/" + id + ".png"},
                    {"brief", name + "简介"}};
    }
    void setGames(Json games) {
        std::lock_guard lock(mutex_);
        games_ = std::move(games);
    }
    void fail(bool failing) {
        server_.setFailure("GET", "/games/",
                           failing ? FakeApplicationServer::Failure::ServerErrorHTML : FakeApplicationServer::Failure::None);
    }
    std::size_t requestCount() const {
        std::size_t count = 0;
        for (const auto& request : server_.requests()) {
            if (request.method == "GET" && request.path == "/games/") ++count;
        }
        return count;
    }

    std::atomic<int> refused{0};

private:
    FakeApplicationServer& server_;
    mutable std::mutex mutex_;
    Json games_ = Json::array();
};

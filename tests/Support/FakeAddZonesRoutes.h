#pragma once
// The application server's routes of adding zones, strictly:
// - GET "/games/" with no query and no body: {"games": the list set}.
// - POST "/zones/" with no query and exactly the JSON body
//   {"game_code": [one or more codes as texts]}: the codes are recorded and
//   added to the account's zones; the answer is {"status": "ok"}, or the
//   failure set with failAdding.
// - GET "/zones/" with no query and no body (the zone list of a device
//   without publisher games): {"zones": one zone object per code added so
//   far, in the order added}, or the zones set with serveZones.
// Anything else on these routes answers {"status": "invalid request",
// "message": why} and counts in `refused`.
#include <atomic>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"

class FakeAddZonesRoutes {
public:
    static constexpr const char* kGamesPath = "/games/";
    static constexpr const char* kZonesPath = "/zones/";

    explicit FakeAddZonesRoutes(FakeApplicationServer& server) : server_(server) {
        serveGames({});
        acceptAdding();
        serveZonesOfAddedGames();
    }

    // A game object as the server lists it.
    static Json game(const std::string& code, const std::string& name, bool recommended) {
        return {{"code", code},
                {"name", name},
                {"brief", name + "的简介"},
                {"icon", "http://127.0.0.1:9/games/" + code + ".png"},
                {"category", "mobile"},
                {"status", "zone"},
                {"is_rec", recommended}};
    }
    // A zone object of a game code.
    static Json zone(const std::string& code) {
        return {{"code", code}, {"name", code}, {"support_role", false}, {"common", Json::object()}};
    }

    void serveGames(Json games) {
        server_.answer("GET", kGamesPath, [this, games = std::move(games)](const FakeApplicationRequest& request) {
            if (request.query) return invalid("the game list takes no query");
            if (!request.bodyText.empty()) return invalid("a GET takes no body");
            return Json{{"status", "ok"}, {"games", games}};
        });
    }

    // Every later add answers this failure envelope.
    void failAdding(const std::string& status, const std::string& message) {
        std::lock_guard lock(mutex_);
        addFailure_ = Json{{"status", status}, {"message", message}};
    }
    void succeedAdding() {
        std::lock_guard lock(mutex_);
        addFailure_.reset();
    }

    // The zone list answers these zones whatever was added.
    void serveZones(Json zones) {
        server_.answer("GET", kZonesPath, [this, zones = std::move(zones)](const FakeApplicationRequest& request) {
            if (request.query) return invalid("a device without games asks for the zones without a query");
            return Json{{"status", "ok"}, {"zones", zones}};
        });
    }
    void serveZonesOfAddedGames() {
        server_.answer("GET", kZonesPath, [this](const FakeApplicationRequest& request) {
            if (request.query) return invalid("a device without games asks for the zones without a query");
            Json zones = Json::array();
            std::lock_guard lock(mutex_);
            for (const auto& add : adds_) {
                for (const auto& code : add) zones.push_back(zone(code));
            }
            return Json{{"status", "ok"}, {"zones", zones}};
        });
    }

    // The codes of every accepted add, in order.
    std::vector<std::vector<std::string>> adds() const {
        std::lock_guard lock(mutex_);
        return adds_;
    }
    // How many requests reached a route of this fake.
    int requestCount(const std::string& method, const std::string& path) const {
        int count = 0;
        for (const auto& request : server_.requests()) {
            if (request.method == method && request.path == path) ++count;
        }
        return count;
    }
    // Requests of the server that no route of this fake serves.
    std::vector<std::string> otherRequests() const {
        std::vector<std::string> others;
        for (const auto& request : server_.requests()) {
            const bool ours = (request.method == "GET" && request.path == kGamesPath) ||
                              ((request.method == "GET" || request.method == "POST") && request.path == kZonesPath);
            if (!ours) others.push_back(request.method + " " + request.path);
        }
        return others;
    }

    std::atomic<int> refused{0};

private:
    void acceptAdding() {
        server_.answer("POST", kZonesPath, [this](const FakeApplicationRequest& request) {
            if (request.query) return invalid("adding zones takes no query");
            const Json& body = request.body;
            if (!body.is_object() || body.size() != 1 || !body.contains("game_code") || !body["game_code"].is_array() ||
                body["game_code"].empty())
                return invalid("adding zones takes {\"game_code\": [codes]}");
            std::vector<std::string> codes;
            for (const auto& code : body["game_code"]) {
                if (!code.is_string() || code.get<std::string>().empty()) return invalid("a game code is a text");
                codes.push_back(code.get<std::string>());
            }
            std::lock_guard lock(mutex_);
            if (addFailure_) return *addFailure_;
            adds_.push_back(std::move(codes));
            return Json{{"status", "ok"}};
        });
    }
    Json invalid(const std::string& why) {
        ++refused;
        return Json{{"status", "invalid request"}, {"message", why}};
    }

    FakeApplicationServer& server_;
    mutable std::mutex mutex_;
    std::optional<Json> addFailure_;
    std::vector<std::vector<std::string>> adds_;
};

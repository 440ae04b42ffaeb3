#pragma once
// The application server's paged list routes of articles and albums, strict
// the way the server is: "start" and "span" are required on every page, as
// decimal numbers, span from 1 to 50, and no other query key is accepted than
// the route allows; anything else is answered
// {"status": "invalid range", "message": why} (HTTP 200) and counted in
// `refused`. A page is the slice [start, start + span) of the route's items
// under the route's key. Path segments (game code, tab key) are escaped here
// on their own, so a client that escapes differently gets "no route".
//
//   GET "/articles/games/<code>/albums/"   "albums"   (albums of a game)
//   GET "/zones/<code>/articles/<tab>/"    "items"    (a zone tab's articles)
//   GET "/articles/"                        "articles" (the articles a query selects; the
//                                                       query's own pairs must be exactly
//                                                       those given, decoded, in any order)
#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeExpertHelpRoutes.h"
#include "FakeRoutePaths.h"

class FakeArticleListRoutes {
public:
    explicit FakeArticleListRoutes(FakeApplicationServer& server) : server_(server) {}

    static std::string albumsPath(const std::string& gameCode) {
        return "/articles/games/" + FakeExpertHelpRoutes::segment(gameCode) + "/albums/";
    }
    static std::string zoneTabPath(const std::string& gameCode, const std::string& tab) {
        return "/zones/" + FakeExpertHelpRoutes::segment(gameCode) + "/articles/" + FakeExpertHelpRoutes::segment(tab) +
               "/";
    }

    // Installs (or replaces) the albums of a game.
    void serveAlbums(const std::string& gameCode, std::vector<Json> albums) {
        serve(albumsPath(gameCode), "albums", std::move(albums));
    }
    void serveZoneTab(const std::string& gameCode, const std::string& tab, std::vector<Json> items) {
        serve(zoneTabPath(gameCode, tab), "items", std::move(items));
    }

    void serveArticles(std::vector<std::pair<std::string, std::string>> query, std::vector<Json> items) {
        serve("/articles/", "articles", std::move(items), std::move(query));
    }

    // An album object as the server sends it: style "album", `pictures` cover
    // and image records, and its entry (type "album", params "album_id" and
    // the same "images").
    static Json album(const std::string& id, const std::string& title, int pictures, const std::string& desc = "") {
        Json covers = Json::array();
        Json images = Json::array();
        for (int i = 0; i < pictures; ++i) {
            covers.push_back("http://127.0.0.1:9/albums/" + id + "/" + std::to_string(i) + ".jpg");
            images.push_back({{"url", covers.back()}, {"desc", ""}});
        }
        Json entry{{"type", "album"}, {"params", {{"album_id", id}, {"images", images}}}, {"title", title}};
        Json object{{"style", "album"}, {"type", "album"}, {"title", title}, {"cover", covers},
                    {"images", images}, {"entry", entry},  {"view_count", 3}};
        if (!desc.empty()) object["abstract"] = desc;
        return object;
    }
    // An article object of the "text" style with its entry.
    static Json textArticle(const std::string& id, const std::string& title) {
        return {{"style", "text"},
                {"type", "article"},
                {"title", title},
                {"view_count", 1},
                {"target", "article-" + id},
                {"entry", {{"type", "article"}, {"params", {{"article_id", id}}}, {"title", title}}}};
    }

    // (start, span) of every accepted page of a path, in order.
    std::vector<std::pair<int, int>> pagesAsked(const std::string& path) const {
        return fakeRoutePagesAsked(server_, path);
    }

    std::atomic<int> refused{0};

private:
    Json refuse(const std::string& why) {
        ++refused;
        return {{"status", "invalid range"}, {"message", why}};
    }

    void serve(const std::string& path, std::string key, std::vector<Json> items,
               std::vector<std::pair<std::string, std::string>> query = {}) {
        server_.answer(
            "GET", path,
            [this, key, items = std::move(items), query = std::move(query)](const FakeApplicationRequest& request) {
                std::multiset<std::pair<std::string, std::string>> own;
                for (const auto& [name, value] : request.queryItems()) {
                    if (name != "start" && name != "span") own.emplace(name, value);
                }
                if (own != std::multiset<std::pair<std::string, std::string>>(query.begin(), query.end()))
                    return refuse("query pairs differ");
                const auto start = request.queryItem("start");
                const auto span = request.queryItem("span");
                if (!fakeRouteIsPageNumber(start) || !fakeRouteIsPageNumber(span))
                    return refuse("start and span are not numbers");
                const int from = std::stoi(*start);
                const int count = std::stoi(*span);
                if (count < 1 || count > 50) return refuse("span out of range");
                Json page = Json::array();
                for (int i = from; i < from + count && i < static_cast<int>(items.size()); ++i)
                    page.push_back(items[i]);
                return Json{{"status", "ok"}, {key, page}};
            });
    }

    FakeApplicationServer& server_;
};

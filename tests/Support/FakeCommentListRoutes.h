#pragma once
// The application server's comment list route, strictly: what
// "GET /comments/<type>/<id>" accepts, checked on every request.
#include <atomic>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"

// Installs "GET /comments/<type>/<id>" (type and id as sent, escapes kept).
// The comments of a side tag ("" for the whole target) are listed newest
// first; a request gets the slice from "start", "span" long, and "count",
// the number of that tag's comments; with "sort" = "hot" it gets the tag's hot
// comments. A query key the app does not send, or "start" / "span" that are
// not numbers, answers {"status": "invalid request", "message": why} (HTTP
// 200) and is counted in `refused`.
class FakeCommentListRoutes {
public:
    FakeCommentListRoutes(FakeApplicationServer& server, std::string type, std::string objectId)
        : server_(server), path_("/comments/" + std::move(type) + "/" + std::move(objectId)) {
        server_.answer("GET", path_, [this](const FakeApplicationRequest& request) { return answer(request); });
    }

    const std::string& path() const { return path_; }
    // Set before the requests they answer.
    std::map<std::string, Json> comments;  // by tag, "" = every side
    std::map<std::string, Json> hot;
    std::atomic<int> refused{0};

    // The tag of every list request, in order ("" without one; hot ones too).
    std::vector<std::string> tagsAsked() const {
        std::vector<std::string> tags;
        for (const auto& request : server_.requests()) {
            if (request.method == "GET" && request.path == path_) tags.push_back(request.queryItem("tag").value_or(""));
        }
        return tags;
    }

private:
    static bool isNumber(const std::optional<std::string>& text) {
        return text && !text->empty() && text->find_first_not_of("0123456789") == std::string::npos;
    }

    Json answer(const FakeApplicationRequest& request) {
        static const std::set<std::string> known = {
            "start", "span", "tag", "sort", "direct_comment_of_user", "without_direct_comment_of_user"};
        for (const auto& [key, value] : request.queryItems()) {
            if (!known.count(key)) return refuse("unknown key " + key);
        }
        const std::string tag = request.queryItem("tag").value_or("");
        if (request.queryItem("sort") == "hot") {
            return {{"status", "ok"}, {"comments", hot.count(tag) ? hot[tag] : Json::array()}};
        }
        const auto start = request.queryItem("start");
        const auto span = request.queryItem("span");
        if (!isNumber(start) || !isNumber(span)) return refuse("start and span are not numbers");
        const Json all = comments.count(tag) ? comments[tag] : Json::array();
        Json page = Json::array();
        const std::size_t from = std::stoul(*start);
        const std::size_t length = std::stoul(*span);
        for (std::size_t i = from; i < all.size() && i < from + length; ++i) page.push_back(all[i]);
        return {{"status", "ok"}, {"comments", page}, {"count", all.size()}};
    }
    Json refuse(const std::string& why) {
        ++refused;
        return {{"status", "invalid request"}, {"message", why}};
    }

    FakeApplicationServer& server_;
    std::string path_;
};

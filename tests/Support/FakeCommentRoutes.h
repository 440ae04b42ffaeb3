#pragma once
// The application server's comment posting route, strictly: what
// "POST /comments/<type>/<id>" accepts, checked on every request.
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"

// Installs "POST /comments/<type>/<id>" (type and id as sent, escapes kept).
// A body is accepted when "content" and "parent_id" are texts, "tag" is
// absent or a non-empty text and "images" absent or a non-empty array of
// texts; then the answer is {"status": "ok", "comment": {...},
// "comment_count": n} with the posted values (and "images": the answer's own
// list, which the app must not take as the posted one). Anything else
// answers {"status": "invalid comment", "message": why} (HTTP 200) and is
// counted in `refused`. Failures and delays: the server's per-route calls.
class FakeCommentRoutes {
public:
    FakeCommentRoutes(FakeApplicationServer& server, std::string type, std::string objectId)
        : server_(server), path_("/comments/" + std::move(type) + "/" + std::move(objectId)) {
        server_.answer("POST", path_, [this](const FakeApplicationRequest& request) { return answer(request); });
    }

    const std::string& path() const { return path_; }
    // Accepted posts.
    int posted() const { return posted_.load(); }
    int refused() const { return refused_.load(); }
    // Every POST to the route, refused and failed ones too.
    std::size_t postCount() const {
        std::size_t count = 0;
        for (const auto& request : server_.requests()) {
            if (request.method == "POST" && request.path == path_) ++count;
        }
        return count;
    }
    std::vector<Json> bodies() const {
        std::lock_guard lock(mutex_);
        return bodies_;
    }

private:
    static std::string problem(const Json& body) {
        if (!body.is_object()) return "body is not an object";
        if (!body.contains("content") || !body["content"].is_string()) return "content is not a text";
        if (!body.contains("parent_id") || !body["parent_id"].is_string()) return "parent_id is not a text";
        if (body.contains("tag") && (!body["tag"].is_string() || body["tag"].get<std::string>().empty()))
            return "tag is sent empty";
        if (body.contains("images")) {
            if (!body["images"].is_array() || body["images"].empty()) return "images is sent empty";
            for (const auto& image : body["images"])
                if (!image.is_string()) return "an image is not a text";
        }
        for (const auto& [key, value] : body.items())
            if (key != "content" && key != "parent_id" && key != "tag" && key != "images") return "unknown key " + key;
        return {};
    }

    Json answer(const FakeApplicationRequest& request) {
        {
            std::lock_guard lock(mutex_);
            bodies_.push_back(request.body);
        }
        if (const auto why = problem(request.body); !why.empty()) {
            ++refused_;
            return {{"status", "invalid comment"}, {"message", why}};
        }
        const int n = ++posted_;
        Json comment = {{"_id", "posted-" + std::to_string(n)},
                        {"content", request.body["content"]},
                        {"user", {{"_id", "u1"}}},
                        {"images", Json::array({"https://answer.example.com/not-the-posted-one.jpeg"})}};
        if (request.body.contains("tag")) comment["tag"] = request.body["tag"];
        return {{"status", "ok"}, {"comment", comment}, {"comment_count", 10 + n}};
    }

    FakeApplicationServer& server_;
    std::string path_;
    std::atomic<int> posted_{0};
    std::atomic<int> refused_{0};
    mutable std::mutex mutex_;
    std::vector<Json> bodies_;
};

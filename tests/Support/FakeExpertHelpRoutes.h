#pragma once
// The expert-question routes of the fake application server, strict the way
// the server is: POST "/expert-help/<help id>/questions/" takes a JSON object
// with at most "content" (a non-empty text) and "images" (a non-empty array
// of the file service's URLs), at least one of them; anything else is
// answered {"status": "invalid question", "message": <why>}. An accepted
// question is answered as the created question ("_id" "q1", "q2", ... in
// order, "expert_help_id", "content", "images", "user", "time") and kept.
// The help id goes into the path as one segment, escaped here on its own
// (everything but RFC 3986's unreserved characters), so a client that
// escapes differently gets "no route".
//
// Failures and held answers per route are the server's (setFailure,
// holdRoute on questionsPath()).
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeRoutePaths.h"

class FakeExpertHelpRoutes {
public:
    FakeExpertHelpRoutes(FakeApplicationServer& server, std::string helpId, std::string fileServiceBaseURL,
                         std::string askerId = "u-asker")
        : server_(server),
          helpId_(std::move(helpId)),
          filesBase_(std::move(fileServiceBaseURL) + "/"),
          askerId_(std::move(askerId)) {
        server_.answer("POST", questionsPath(), [this](const FakeApplicationRequest& request) { return ask(request); });
    }

    std::string questionsPath() const { return "/expert-help/" + segment(helpId_) + "/questions/"; }

    // The questions accepted so far, as answered.
    std::vector<Json> questions() const {
        std::lock_guard lock(mutex_);
        return questions_;
    }
    // POSTs that reached the route (accepted, refused and failed ones).
    std::size_t postCount() const {
        std::size_t count = 0;
        for (const auto& request : server_.requests()) {
            if (request.method == "POST" && request.path == questionsPath()) ++count;
        }
        return count;
    }

    static std::string segment(const std::string& text) { return fakeRoutePathSegment(text); }

private:
    Json refuse(const std::string& why) const { return Json{{"status", "invalid question"}, {"message", why}}; }

    Json ask(const FakeApplicationRequest& request) {
        const Json& body = request.body;
        if (!body.is_object()) return refuse("body is not an object");
        for (const auto& [key, value] : body.items()) {
            if (key != "content" && key != "images") return refuse("unknown key " + key);
        }
        if (body.contains("content") && (!body["content"].is_string() || body["content"].get<std::string>().empty())) {
            return refuse("content is not a non-empty text");
        }
        if (body.contains("images")) {
            const Json& images = body["images"];
            if (!images.is_array() || images.empty()) return refuse("images is not a non-empty array");
            for (const auto& image : images) {
                if (!image.is_string() || image.get<std::string>().rfind(filesBase_, 0) != 0) {
                    return refuse("an image is not on the file service");
                }
            }
        }
        if (!body.contains("content") && !body.contains("images")) return refuse("empty question");
        std::lock_guard lock(mutex_);
        Json question{{"_id", "q" + std::to_string(questions_.size() + 1)},
                      {"expert_help_id", helpId_},
                      {"content", body.value("content", std::string())},
                      {"images", body.value("images", Json::array())},
                      {"user", {{"_id", askerId_}}},
                      {"time", 1700000000 + static_cast<double>(questions_.size())},
                      {"featured", false},
                      {"comment_count", 0}};
        questions_.push_back(question);
        Json envelope = question;
        envelope["status"] = "ok";
        return envelope;
    }

    FakeApplicationServer& server_;
    const std::string helpId_;
    const std::string filesBase_;
    const std::string askerId_;
    mutable std::mutex mutex_;
    std::vector<Json> questions_;
};

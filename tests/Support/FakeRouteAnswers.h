#pragma once
// What the strict route fakes of the application server share: the refusal
// envelope and the check that a request carries nothing. Route classes
// derive from it.
#include <string>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"

struct FakeRouteAnswers {
    // {"status": status} with "message" when one is given.
    static Json refuse(const std::string& status, const std::string& message = {}) {
        Json envelope{{"status", status}};
        if (!message.empty()) envelope["message"] = message;
        return envelope;
    }
    // No query items and no body (an empty object or null counts as none).
    static bool takesNoParameters(const FakeApplicationRequest& request) {
        const bool emptyQuery = !request.query || request.query->empty();
        const bool emptyBody =
            request.bodyText.empty() || (request.body.is_object() && request.body.empty()) || request.body.is_null();
        return emptyQuery && emptyBody;
    }
};

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

// Base of the recruitment server interfaces (HomeInts, LoginInts,
// PersonalInts). Every operation is one form POST of host() + its path
// through a new HRRequestManager, and calls its block at most once (never
// when none is given), on the main thread:
// - a reply is read as an object (Functions::dictionaryWithResponseObject: a
//   reply that is not an object reads as one without keys, a success without
//   data); "error" with boolForKey, "desc" with stringForKey, "data" as an
//   object;
// - a transport failure gives the operation's failure values and
//   HRRequestManager::kFailureText.
// Nothing retries, caches or can be cancelled. Form fields travel in the
// order of their names (the request serializer's order). Start operations on
// the main thread.
class BaseInts : public NSObject {
public:
    // The server base (AppInfo host()), read afresh at every call.
    std::string host() const;

    // What an operation reads of a reply.
    struct Reply {
        Json object;  // the reply as an object; null when it was none
        bool error = false;
        std::string desc;
        Json data;  // "data" when it is an object; null otherwise
    };
    using ReplyBlock = std::function<void(const Reply& reply)>;
    using FailureBlock = std::function<void(const std::string& failureText)>;

    // POSTs the fields (an object, or null for none) to host() + path.
    void post(const std::string& path, const Json& fields, ReplyBlock onReply, FailureBlock onFailure) const;
};

// A list of records of a reply's "list": none when the list is missing or
// empty, one record per element otherwise (elements that make no record are
// skipped).
template <typename Record, typename Make>
std::optional<std::vector<std::shared_ptr<Record>>> HRRecordList(const Json& list, Make make) {
    if (!list.is_array() || list.empty()) return std::nullopt;
    std::vector<std::shared_ptr<Record>> records;
    records.reserve(list.size());
    for (const auto& element : list) {
        if (auto record = make(element)) records.push_back(std::move(record));
    }
    return records;
}

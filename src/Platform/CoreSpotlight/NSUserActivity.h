#pragma once
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

class CSSearchableItemAttributeSet;

// Something the user does in the app that search and hand-off can bring back
// (Foundation's class; its search attributes come from CoreSpotlight, so it
// lives here). becomeCurrent makes it the current activity (replacing the
// one before); the platform keeps every activity made current, for tests.
// Main thread only.
class NSUserActivity : public NSObject {
public:
    explicit NSUserActivity(std::string activityType) : activityType_(std::move(activityType)) {}

    const std::string& activityType() const { return activityType_; }
    std::optional<std::string> title;
    std::set<std::string> keywords;
    Json userInfo;  // an object, or null
    std::set<std::string> requiredUserInfoKeys;
    std::optional<std::string> webpageURL;
    bool eligibleForSearch = false;
    bool eligibleForPublicIndexing = false;
    bool eligibleForHandoff = true;
    std::shared_ptr<CSSearchableItemAttributeSet> contentAttributeSet;

    // Merges entries into userInfo.
    void addUserInfoEntriesFromDictionary(const Json& entries);

    void becomeCurrent();
    // Stops being current (when it is).
    void resignCurrent();
    // Ends the activity for good: no longer current, cannot become current again.
    void invalidate();
    bool isCurrent() const;
    bool isInvalidated() const { return invalidated_; }

    // The system's side.
    static std::shared_ptr<NSUserActivity> platformCurrentActivity();
    // The latest 256, oldest first.
    static const std::vector<std::shared_ptr<NSUserActivity>>& platformActivitiesMadeCurrent();

private:
    std::string activityType_;
    bool invalidated_ = false;
};

#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/ServerConfig/ZUNServerConfigModel.h"
#include "Platform/Foundation/NSURL.h"

// One function item of the mine tab: the entry it opens, its icon and label.
class ZUNStartupTabItemModel : public ZUNBaseModel {
public:
    Json entry;                       // "entry" (an entry dictionary)
    std::optional<NSURL> iconURL;     // "icon"
    std::optional<std::string> text;  // "text"

    ZUNStartupTabItemModel() = default;
    ZUNStartupTabItemModel(const ZUNStartupTabItemModel&) = default;
    ~ZUNStartupTabItemModel() override;
    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// Which functions the app offers, from "config/switches/opened-entrances.json";
// every key sits under the platform key "iOS".
class ZUNStartupModel : public ZUNServerConfigModelOf<ZUNStartupModel> {
public:
    using ItemGroups = std::vector<std::vector<std::shared_ptr<ZUNStartupTabItemModel>>>;

    Json tabs;                 // "iOS.tabs", the array as it is
    bool showLockpip = false;  // "iOS.show_lockpip"
    Json myFuncsJSON;          // "iOS.funcs.my", an array of arrays of items
    Json serviceFuncsJSON;     // "iOS.funcs.service", the same

    // The groups of items (an inner array that does not map gives an empty
    // group).
    ItemGroups myFuncs() const { return itemGroups(myFuncsJSON); }
    ItemGroups serviceFuncs() const { return itemGroups(serviceFuncsJSON); }
    static ItemGroups itemGroups(const Json& groups);

    ZUNStartupModel() = default;
    ZUNStartupModel(const ZUNStartupModel&) = default;
    ~ZUNStartupModel() override;
    static std::optional<std::string> configFilePath() { return "config/switches/opened-entrances.json"; }
    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }

    // "iOS." followed by key.
    static std::string keyForIOS(const std::string& key);

    bool isLatchetServiceAvailable() const { return showLockpip; }
    // Whether an item of any group of myFuncs has that text.
    bool isItemAvaliable(const std::string& text) const;
    // Queues, on the main queue, the prefetch of every mine-tab item's icon
    // (in order) into the image cache; returns at once.
    void preloadIconImage() const;
    // The icon URLs preloadIconImage hands to the prefetcher.
    std::vector<NSURL> myFuncsIconURLs() const;
};

// The membership tab, from "config/misc/credit.json".
class ZUNScoreModel : public ZUNServerConfigModelOf<ZUNScoreModel> {
public:
    bool enabled = false;              // "enabled"
    std::optional<std::string> url;    // "url"
    std::optional<std::string> title;  // "title"

    ZUNScoreModel() = default;
    ZUNScoreModel(const ZUNScoreModel&) = default;
    ~ZUNScoreModel() override;
    static std::optional<std::string> configFilePath() { return "config/misc/credit.json"; }
    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// The newest and the oldest allowed app versions, from
// "config/versions/newest.json".
class ZUNApplicationVersionModel : public ZUNServerConfigModelOf<ZUNApplicationVersionModel> {
public:
    std::optional<std::string> newestVersion;   // "iOS.cur_version"
    std::optional<std::string> minimumVersion;  // "iOS.min_version"
    std::optional<std::string> downloadUrl;     // "iOS.download_url"
    bool compulsiveUpdating = false;            // "iOS.check"
    std::optional<std::string> name;            // "iOS.name"
    std::optional<std::string> desc;            // "iOS.desc"

    ZUNApplicationVersionModel() = default;
    ZUNApplicationVersionModel(const ZUNApplicationVersionModel&) = default;
    ~ZUNApplicationVersionModel() override;
    static std::optional<std::string> configFilePath() { return "config/versions/newest.json"; }
    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }

    // The running app's "CFBundleShortVersionString" (none without one).
    std::optional<std::string> currentVersion() const;
    // Both minimumVersion and newestVersion are non-empty texts.
    bool valid() const;
};

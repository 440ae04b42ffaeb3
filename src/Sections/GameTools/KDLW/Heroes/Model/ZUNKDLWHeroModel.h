#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/OnceBlock.h"

class UIColor;
class UIImage;
class ZUNKDLWKeyValueIdentifier;

// One hero of the KDLW game database ("heroes" of GET "game-db/g3/heroes").
// Text, array and object fields are copies of what the server sent; colorData
// and blurryCachedHeaderImage are this app's own and never written to JSON.
//
// The class also keeps the process-wide hero database (the Factory group of
// class operations below): fetched from the server once per process, held in
// memory, never written to disk. The hero records in it are shared by every
// caller, so what one screen caches on a record the others see.
class ZUNKDLWHeroModel : public ZUNBaseModel {
public:
    ZUNKDLWHeroModel() = default;
    ZUNKDLWHeroModel(const ZUNKDLWHeroModel&) = default;
    ~ZUNKDLWHeroModel() override;

    std::optional<std::string> name;      // "name"
    std::optional<std::string> icon;      // "icon": portrait URL text
    std::optional<std::string> idString;  // "id"
    Json basic_info;                      // "basic_info": an array, else null
    Json detail_info;                     // "detail_info": an object, else null
    Json extra;                           // "extra": array of {"name", "data": ["label:value", …]}, else null
    std::optional<std::string> pinyin;    // "pinyin"
    std::optional<std::string> color;     // "color": a key of the database's colour map
    std::optional<std::string> type;      // "type"

    // The colour resolved from color when the database was loaded; none when
    // the colour map has no entry for it. Written under the database's lock
    // before any caller sees the record, read-only afterwards.
    std::shared_ptr<UIColor> colorData;
    // The portrait once downloaded, cached by the hero header view (set
    // and read by screens, on the main thread).
    std::shared_ptr<UIImage> blurryCachedHeaderImage;

    // The second element of the first two-element array of pairs whose first
    // element equals key; none when no pair matches.
    static std::optional<Json> valueInArray(const Json& pairs, const std::string& key);
    // From the first extra block named "特性技能": for each data text, the
    // text before the first ":" and the text between the first and the
    // second ":" (a text without ":" gives the whole text and ""): label,
    // value, label, value… Empty without such a block.
    std::vector<std::string> skills() const;
    // The same for "推荐属性", each value read as the leading decimal integer
    // (optionally signed, after leading white space; 0 without one). Label
    // (JSON string) and number (JSON integer) alternate.
    Json attributeRecommandations() const;

    // ---- Factory: the process-wide hero database ----

    // Runs once, with the list or none.
    using HerosCompletion = OnceBlock<void(std::optional<std::vector<std::shared_ptr<ZUNKDLWHeroModel>>>)>;

    // Returns at once; the work runs on the default global queue. Fetches are
    // serialised: a fetch waits for the one before it to finish (its
    // completion included). With the list in memory the completion runs on
    // that background thread with it, and the loading blocks are not used.
    // Otherwise the server is asked once; the loading blocks run on the main
    // queue around the request and the completion runs on the thread the
    // HTTP interface reports on, with the list or none (failure, or an answer
    // whose "heroes" is no array of heroes). After a failure the next fetch
    // asks again; after a success never again in this process.
    static void fetchHerosWithCompletionBlockAsync(HerosCompletion completion,
                                                   std::function<void()> loadingStart = nullptr,
                                                   std::function<void()> loadingEnd = nullptr);
    // The same, but the completion (optional) always runs on the main queue.
    // Screens use this form.
    static void fetchHerosWithCompletionBlock(HerosCompletion completion, std::function<void()> loadingStart = nullptr,
                                              std::function<void()> loadingEnd = nullptr);
    // The first hero whose idString equals the id, on the main queue. When no
    // hero has it, or the list cannot be had, the completion is not called.
    static void fetchHeroById(const std::string& heroId,
                              std::function<void(std::shared_ptr<ZUNKDLWHeroModel>)> completion);
    // A copy of each stored classifier, in order: each caller gets its own
    // copies. Empty before the first load (or after a load without readable
    // "classes"). Safe from any thread.
    static std::vector<std::shared_ptr<ZUNKDLWKeyValueIdentifier>> classifiers();
    // Loads a database answer into the process-wide state: classifiers (with
    // their colours and first choice), then heroes (with their colours). The
    // one place that writes the lists; safe from any thread.
    static void loadDataFromJsonObject(const Json& object);

    // The hero list in memory, none while unset. Safe from any thread.
    static std::optional<std::vector<std::shared_ptr<ZUNKDLWHeroModel>>> cachedHeros();

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

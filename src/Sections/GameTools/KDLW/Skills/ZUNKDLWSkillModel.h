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
class ZUNKDLWKeyValueIdentifier;

// One skill of the KDLW skill database: the "skills" entries of the document
// GET "game-db/g3/skills" answers. Read from JSON under the property names,
// except classString ("class"); colorData is resolved from the document's
// "color_map" after mapping. The class is described under the property name
// "class", so filters that read a record's property by their key
// (ZUNKDLWKeyValueIdentifier) find a skill's class under "class".
class ZUNKDLWSkillModel : public ZUNBaseModel {
public:
    using SkillArray = std::vector<std::shared_ptr<ZUNKDLWSkillModel>>;
    using ClassifierArray = std::vector<std::shared_ptr<ZUNKDLWKeyValueIdentifier>>;
    // The skills, or null after a failed load; runs once.
    using FetchCompletion = OnceBlock<void(std::shared_ptr<const SkillArray> skills)>;
    using LoadingBlock = std::function<void()>;

    std::optional<std::string> name;   // "name"
    std::optional<std::string> color;  // "color": a key of "color_map"
    std::optional<std::string> icon;   // "icon": URL of the skill's icon
    // "data": labelled facts, [label, value] pairs of texts. Elements that are
    // not a pair of texts are kept as they came and never answer a label.
    Json data;
    std::vector<std::string> desc;           // "desc": one text per paragraph
    std::optional<std::string> classString;  // "class"
    std::shared_ptr<UIColor> colorData;      // from "color_map"; null when unmapped

    // The values labelled "类别", "消耗", "目标" and "类型" in data.
    std::optional<std::string> tag() const { return valueInArray(data, "类别"); }
    std::optional<std::string> cost() const { return valueInArray(data, "消耗"); }
    std::optional<std::string> target() const { return valueInArray(data, "目标"); }
    std::optional<std::string> type() const { return valueInArray(data, "类型"); }

    // The second element of the first [label, value] pair whose first element
    // is the label; none when no pair carries it.
    static std::optional<std::string> valueInArray(const Json& array, const std::string& key);

    // Answers the skills from memory, or loads the document once: loads run
    // one at a time in call order, and a fetch queued behind a load answers
    // from memory when that load succeeded (so two fetches at once cause one
    // request and get the same array). After a failure the next queued fetch
    // asks the server again. Callable from any thread; the completion and the
    // loading blocks (run only by a fetch that sends the request, around it)
    // always run asynchronously on the main queue. Nothing is retried.
    static void fetchSkillsWithCompletionBlock(FetchCompletion completion, LoadingBlock loadingStart = nullptr,
                                               LoadingBlock loadingEnd = nullptr);

    // Fresh copies of the cached filter dimensions (none before the first
    // successful load), so a page can change its copies' selection freely.
    static std::optional<ClassifierArray> classifiers();

    // Replaces both caches from the document (see ZUNKDLWSkillModel.cpp for
    // how colours and classifier selections are completed). A part that is
    // missing or cannot be mapped leaves its cache empty: no "skills" array
    // leaves the skills none, no "classes" array the classifiers none. Any
    // thread.
    static void loadDataFromJsonObject(const Json& document);

    // The cached skills (none before a successful load); for tests and pages
    // that already fetched.
    static std::shared_ptr<const SkillArray> cachedSkills();

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

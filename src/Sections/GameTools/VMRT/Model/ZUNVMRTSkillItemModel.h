#pragma once
// One entry of the VMRT game's skill or talent data: a skill (or talent) at
// one level. The same record carries the entries of the static skill and
// talent files and the skill groups of published builds.
//
// Every field is read leniently: a missing key, JSON null or a value of the
// wrong kind leaves the field absent, so a damaged entry never fails the file
// or the build it belongs to. Levels are texts holding decimal integers; code
// that compares them uses levelValue() and requestLevelValue().

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/Json.h"

class ZUNVMRTSkillItemModel : public ZUNBaseModel {
public:
    using Array = std::vector<std::shared_ptr<ZUNVMRTSkillItemModel>>;

    std::optional<std::string> identifier;          // "id": one skill at one level; compared as text
    std::optional<std::string> icon;                // "icon": URL text of the picture
    std::optional<std::string> name;                // "name": shared by every level of a skill
    std::optional<std::string> level;               // "lv": the entry's level (decimal text)
    std::optional<std::string> pre;                 // "pre": the prerequisite, shown verbatim
    std::optional<std::string> type;                // "prop": "1" active, "2" passive, "3" unique
    std::optional<std::string> requestLevel;        // "req_lv": character level needed (decimal text)
    std::optional<std::string> requestCultivation;  // "req_cul": slot level of a talent ("40" ... "100")
    std::optional<std::string> descString;          // not read: the finished description
    // "desc": index of the description template, an integer; null when the
    // entry has none (also for a value that is not a number).
    Json descIndex;
    // "desc_param": the texts that fill the template's places, in order;
    // numbers are taken in decimal, other elements are left out.
    std::vector<std::string> descParams;

    ZUNVMRTSkillItemModel() = default;
    ZUNVMRTSkillItemModel(const ZUNVMRTSkillItemModel&) = default;
    ~ZUNVMRTSkillItemModel() override;

    // A new item carrying all eleven values.
    std::shared_ptr<ZUNVMRTSkillItemModel> mutableCopy() const;

    // Same entry: both ids absent, or both present and equal as texts. False
    // against nothing.
    bool isEqualToSkillItem(const ZUNVMRTSkillItemModel* other) const;
    bool isEqualToSkillItem(const std::shared_ptr<ZUNVMRTSkillItemModel>& other) const {
        return isEqualToSkillItem(other.get());
    }

    // descIndex as an integer; none without one.
    std::optional<std::int64_t> descIndexValue() const;
    // The integer values of `level` and `requestLevel` (absent or not numeric: 0).
    std::int64_t levelValue() const;
    std::int64_t requestLevelValue() const;

    static std::shared_ptr<ZUNVMRTSkillItemModel> modelFromJSON(const Json& dictionary);
    // The objects of a JSON array as items, in order; other elements are left
    // out, and a value that is not an array gives none.
    static Array modelsFromJSONArray(const Json& array);
    // The transformer of every property that holds a list of entries (reverse:
    // the items' objects).
    static JSONTransformer<Array> arrayTransformer();

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

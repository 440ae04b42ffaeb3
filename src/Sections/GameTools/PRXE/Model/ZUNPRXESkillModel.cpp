/*
 * Maps one tactic, copies it together with its run-time flags, and decides whether a given arm may
 * use it. The match rests on setFromType, which splits both the wanted arms and soldierType into
 * sets of characters that isMatchType then compares.
 */
#include "Sections/GameTools/PRXE/Model/ZUNPRXESkillModel.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/PlatformUTF8.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXELenientMapping.h"
#include "Support/Model/JSONAdapter.h"

// Written out because std::atomic cannot be copied, which rules out a defaulted copy. A field
// added to the class must be added here too, or copies silently lose it. The two flags are loaded
// one after the other, so a copy taken while another thread sets them may hold one new and one old
// value.
ZUNPRXESkillModel::ZUNPRXESkillModel(const ZUNPRXESkillModel& other)
    : ZUNBaseModel(other),
      identifier(other.identifier),
      name(other.name),
      desc(other.desc),
      icon(other.icon),
      type(other.type),
      soldierType(other.soldierType),
      targetType(other.targetType),
      targetShow(other.targetShow),
      probability(other.probability),
      distance(other.distance),
      skillCount(other.skillCount),
      studyDesc(other.studyDesc),
      studyDesc2(other.studyDesc2),
      notice(other.notice),
      isAppear(other.isAppear),
      isDefaultSkill_(other.isDefaultSkill()),
      foundamental_(other.foundamental()) {}

ZUNPRXESkillModel::~ZUNPRXESkillModel() = default;

const JSONModelClass& ZUNPRXESkillModel::modelClass() {
    using M = ZUNPRXESkillModel;
    using Text = std::optional<std::string>;
    using ZUNPRXEMapping::lenient;
    // The run-time flags have no entry here, so a freshly mapped record starts with both false.
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNPRXESkillModel", &ZUNBaseModel::modelClass())
            .property("identifier", &M::identifier, std::string("id"), lenient<std::int64_t>())
            .property("name", &M::name, std::string("name"), lenient<Text>())
            .property("desc", &M::desc, std::string("desc"), lenient<Text>())
            .property("icon", &M::icon, std::string("icon"), lenient<Text>())
            .property("type", &M::type, std::string("type"), lenient<Text>())
            .property("soldierType", &M::soldierType, std::string("soldierType"), lenient<Text>())
            .property("targetType", &M::targetType, std::string("targetType"), lenient<Text>())
            .property("targetShow", &M::targetShow, std::string("targetShow"), lenient<Text>())
            .property("probability", &M::probability, std::string("probability"), lenient<Text>())
            .property("distance", &M::distance, std::string("distance"), lenient<std::int64_t>())
            .property("skillCount", &M::skillCount, std::string("skillCount"), lenient<std::uint64_t>())
            .property("studyDesc", &M::studyDesc, std::string("studyDesc"), lenient<Text>())
            .property("studyDesc2", &M::studyDesc2, std::string("studyDesc2"), lenient<Text>())
            .property("notice", &M::notice, std::string("notice"), lenient<Text>())
            .property("isAppear", &M::isAppear, std::string("isAppear"), lenient<Text>())
            .build();
    return cls;
}

std::shared_ptr<ZUNPRXESkillModel> ZUNPRXESkillModel::modelFromJSON(const Json& dictionary, NSErrorPtr* error) {
    return JSONAdapter::modelOfClass<ZUNPRXESkillModel>(dictionary, error);
}

std::optional<std::set<std::string>> ZUNPRXESkillModel::setFromType(const std::optional<std::string>& type) {
    // None, not an empty set: isMatchType relies on it, since an empty wanted set would pass its
    // loop and match every tactic.
    if (!type || type->empty()) return std::nullopt;
    std::set<std::string> characters;
    std::size_t i = 0;
    while (i < type->size()) {
        std::string character;
        // decodeNext moves i past the character it reads, which is what ends the loop. "步骑" is six
        // bytes and gives two strings of three bytes each; a repeated character is kept once.
        PlatformUTF8::append(character, PlatformUTF8::decodeNext(*type, i));
        characters.insert(std::move(character));
    }
    return characters;
}

// A subset test, so its direction matters. With soldierType "abc" the type "ac" matches and "ad"
// does not; with soldierType "ac" the type "abc" fails on "b". Order and repeats play no part.
bool ZUNPRXESkillModel::isMatchType(const std::optional<std::string>& type) const {
    const auto wanted = setFromType(type);
    const auto allowed = setFromType(soldierType);
    if (!wanted || !allowed) return false;
    for (const auto& character : *wanted) {
        if (!allowed->contains(character)) return false;
    }
    return true;
}

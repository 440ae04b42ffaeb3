#pragma once
// The three files of the PRXE game data in the static-files package. Each is
// one JSON object whose single used key holds an array of records; the
// element records are read leniently (see their headers), and an element
// that is no object (JSON null included) is left out. The array is none when
// neither the installed file nor the bundle's copy gives one under the key.
// currentModel() gives the one instance of each class; readers on any thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/ServerConfig/ZUNServerConfigModel.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEGeneralModel.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEGroupItem.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXESkillModel.h"

class ZUNPRXEGeneralDBModel : public ZUNServerConfigModelOf<ZUNPRXEGeneralDBModel> {
public:
    ZUNPRXEGeneralDBModel() = default;
    ZUNPRXEGeneralDBModel(const ZUNPRXEGeneralDBModel&) = default;
    ~ZUNPRXEGeneralDBModel() override;

    std::optional<std::vector<std::shared_ptr<ZUNPRXEGeneralModel>>> heroes;  // "heroes"

    static std::optional<std::string> configFilePath() { return "u9-res/game/prxe/heroes.json"; }
    // The array as read (anything else reads as null); its records become heroes.
    static JSONTransformer<Json> heroesJSONTransformer();

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
    void modelDidReadJSON() override;

private:
    Json heroesJSON_;
};

class ZUNPRXESkillDBModel : public ZUNServerConfigModelOf<ZUNPRXESkillDBModel> {
public:
    ZUNPRXESkillDBModel() = default;
    ZUNPRXESkillDBModel(const ZUNPRXESkillDBModel&) = default;
    ~ZUNPRXESkillDBModel() override;

    std::optional<std::vector<std::shared_ptr<ZUNPRXESkillModel>>> skills;  // "skills"

    static std::optional<std::string> configFilePath() { return "u9-res/game/prxe/skills.json"; }
    // The array as read (anything else reads as null); its records become skills.
    static JSONTransformer<Json> skillsJSONTransformer();

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
    void modelDidReadJSON() override;

private:
    Json skillsJSON_;
};

class ZUNPRXEGroupsModel : public ZUNServerConfigModelOf<ZUNPRXEGroupsModel> {
public:
    ZUNPRXEGroupsModel() = default;
    ZUNPRXEGroupsModel(const ZUNPRXEGroupsModel&) = default;
    ~ZUNPRXEGroupsModel() override;

    std::optional<std::vector<std::shared_ptr<ZUNPRXEGroupItem>>> groups;  // "groups"

    static std::optional<std::string> configFilePath() { return "u9-res/game/prxe/groups.json"; }
    // The array as read (anything else reads as null); its records become groups.
    static JSONTransformer<Json> groupsJSONTransformer();

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
    void modelDidReadJSON() override;

private:
    Json groupsJSON_;
};

#pragma once
// The skill file of one VMRT school, "u9-res/game/tzo/skills/<school id>.json"
// of the static-files package (the bundle's copy when the installed one is
// missing, not JSON or empty): {"skills": {"skills": [entries], "strings":
// [description templates]}}. A template marks parameter places with "%s" and
// writes a literal percent sign "%%", which reads as "%" in memory.
//
// Each file is read and parsed once per process: later models of the same
// file start from copies of the entries read then, so a model's entries are
// its own (a look-up that fills an entry's description changes only that
// model's entry). A file that neither copy yields is not remembered and gives
// empty lists. Models may be made on any thread; one model is used by one
// thread at a time.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/ServerConfig/ZUNServerConfigModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTSkillItemModel.h"

class ZUNVMRTSkillModel;

class ZUNVMRTSkillDBModel : public ZUNServerConfigModelOf<ZUNVMRTSkillDBModel> {
public:
    ZUNVMRTSkillItemModel::Array skills;   // "skills.skills", in file order
    std::vector<std::string> descStrings;  // "skills.strings", "%%" read as "%"

    ZUNVMRTSkillDBModel() = default;
    ZUNVMRTSkillDBModel(const ZUNVMRTSkillDBModel&) = default;
    ~ZUNVMRTSkillDBModel() override;

    // The skill file of the school.
    static std::shared_ptr<ZUNVMRTSkillDBModel> initWithSchoolId(std::int64_t schoolId);
    // The relative path of that file.
    static std::string skillFilePath(std::int64_t schoolId);

    // The skills a character of the given level (decimal text) can have: for
    // every named skill its highest level whose "req_lv" the level reaches
    // (between equal levels the earlier entry), as copies with their
    // descriptions filled, in the active, passive and unique groups by "prop"
    // ("1", "2", "3"; other types in none). Within a group the skills keep
    // the order in which their names first appear in the file. No talents.
    // The file's entries stay unchanged.
    std::shared_ptr<ZUNVMRTSkillModel> filterByRequestLevel(const std::string& level) const;

    // The first entry with that id, its description filled; none when the file
    // lacks it.
    std::shared_ptr<ZUNVMRTSkillItemModel> skillItemWithId(const std::string& identifier);

    // Fills the item's descString: from its own template index and parameters
    // when it has an index (an index outside the templates leaves it as it
    // was), else from the first entry of the file with the same id whose
    // index names a template (that entry's template and parameters). Nothing
    // for none.
    void setDescStringOfSkill(const std::shared_ptr<ZUNVMRTSkillItemModel>& item) const;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }

protected:
    // Loads a file through the process-wide cache into a new model of cls.
    static std::shared_ptr<ZUNServerConfigModel> loadCached(const JSONModelClass& cls, const std::string& relativePath);
    // The template at index filled with the parameters; none when the index
    // names no template.
    std::optional<std::string> filledTemplate(std::optional<std::int64_t> index,
                                              const std::vector<std::string>& parameters) const;
};

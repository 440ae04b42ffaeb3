#include "Sections/GameTools/VMRT/Model/ZUNVMRTSkillDBModel.h"

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "General/Additions/NSString+Enhanced.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "Platform/Foundation/PlatformNumberText.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTSkillModel.h"

namespace {

// "skills.strings": each text with "%%" read as "%". An element that is not a
// text reads as an empty template, so the others keep their index; a value
// that is not an array gives no templates.
JSONTransformer<std::vector<std::string>> vmrtDescStringsTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<std::vector<std::string>> {
                std::vector<std::string> texts;
                if (!value.is_array()) return texts;
                texts.reserve(value.size());
                for (const auto& element : value) {
                    std::string text;
                    if (element.is_string()) {
                        const auto& raw = element.get_ref<const std::string&>();
                        text.reserve(raw.size());
                        for (std::size_t i = 0; i < raw.size(); ++i) {
                            text.push_back(raw[i]);
                            if (raw[i] == '%' && i + 1 < raw.size() && raw[i + 1] == '%') ++i;
                        }
                    }
                    texts.push_back(std::move(text));
                }
                return texts;
            },
            nullptr};
}

// The files read so far, by class, path and installed package version, so a
// new package version is read again. Only files that gave entries or
// templates are kept.
struct VMRTSkillFileCache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const ZUNVMRTSkillDBModel>> files;
};

VMRTSkillFileCache& vmrtSkillFileCache() {
    static VMRTSkillFileCache cache;
    return cache;
}

// A model of the loaded one's class with entries of its own.
std::shared_ptr<ZUNServerConfigModel> vmrtSkillFileCopy(const ZUNVMRTSkillDBModel& loaded) {
    auto copy = std::dynamic_pointer_cast<ZUNVMRTSkillDBModel>(loaded.copy());
    if (!copy) return nullptr;
    for (auto& item : copy->skills) {
        if (item) item = item->mutableCopy();
    }
    return copy;
}

}  // namespace

ZUNVMRTSkillDBModel::~ZUNVMRTSkillDBModel() = default;

const JSONModelClass& ZUNVMRTSkillDBModel::modelClass() {
    using M = ZUNVMRTSkillDBModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNVMRTSkillDBModel", &ZUNServerConfigModel::modelClass())
            .property("skills", &M::skills, std::string("skills.skills"), ZUNVMRTSkillItemModel::arrayTransformer())
            .property("descStrings", &M::descStrings, std::string("skills.strings"), vmrtDescStringsTransformer())
            .build();
    return cls;
}

std::string ZUNVMRTSkillDBModel::skillFilePath(std::int64_t schoolId) {
    return "u9-res/game/tzo/skills/" + std::to_string(schoolId) + ".json";
}

std::shared_ptr<ZUNVMRTSkillDBModel> ZUNVMRTSkillDBModel::initWithSchoolId(std::int64_t schoolId) {
    return std::dynamic_pointer_cast<ZUNVMRTSkillDBModel>(loadCached(modelClass(), skillFilePath(schoolId)));
}

std::shared_ptr<ZUNServerConfigModel> ZUNVMRTSkillDBModel::loadCached(const JSONModelClass& cls,
                                                                      const std::string& relativePath) {
    const std::string key =
        cls.name() + "|" + relativePath + "|" + std::to_string(ZUNStaticFilesManager::manager()->currentVersion());
    auto& cache = vmrtSkillFileCache();
    std::lock_guard lock(cache.mutex);
    const auto found = cache.files.find(key);
    if (found != cache.files.end()) return vmrtSkillFileCopy(*found->second);

    auto loaded = std::dynamic_pointer_cast<ZUNVMRTSkillDBModel>(ZUNServerConfigModel::initWithPath(cls, relativePath));
    if (!loaded) return nullptr;
    if (loaded->skills.empty() && loaded->descStrings.empty()) return loaded;
    cache.files.emplace(key, loaded);
    return vmrtSkillFileCopy(*loaded);
}

std::shared_ptr<ZUNVMRTSkillModel> ZUNVMRTSkillDBModel::filterByRequestLevel(const std::string& level) const {
    const std::int64_t characterLevel = PlatformNumberText::integerValue(level);
    // The highest allowed level of each name, in the order the names first
    // appear; a later entry replaces only when its level is strictly higher.
    std::vector<std::shared_ptr<ZUNVMRTSkillItemModel>> kept;
    std::unordered_map<std::string, std::size_t> indexByName;
    for (const auto& item : skills) {
        if (!item || item->requestLevelValue() > characterLevel) continue;
        if (!item->name || item->name->empty()) continue;
        const auto [at, inserted] = indexByName.emplace(*item->name, kept.size());
        if (inserted) {
            kept.push_back(item);
        } else if (item->levelValue() > kept[at->second]->levelValue()) {
            kept[at->second] = item;
        }
    }

    auto model = std::make_shared<ZUNVMRTSkillModel>();
    for (const auto& item : kept) {
        auto copy = item->mutableCopy();
        setDescStringOfSkill(copy);
        const std::string type = copy->type.value_or("");
        if (type == "1") {
            model->positiveSkills.push_back(std::move(copy));
        } else if (type == "2") {
            model->negativeSkills.push_back(std::move(copy));
        } else if (type == "3") {
            model->stuntSkills.push_back(std::move(copy));
        }
    }
    return model;
}

std::shared_ptr<ZUNVMRTSkillItemModel> ZUNVMRTSkillDBModel::skillItemWithId(const std::string& identifier) {
    for (const auto& item : skills) {
        if (item && item->identifier == identifier) {
            setDescStringOfSkill(item);
            return item;
        }
    }
    return nullptr;
}

std::optional<std::string> ZUNVMRTSkillDBModel::filledTemplate(std::optional<std::int64_t> index,
                                                               const std::vector<std::string>& parameters) const {
    if (!index || *index < 0 || static_cast<std::uint64_t>(*index) >= descStrings.size()) return std::nullopt;
    return zun_skillDescStringWithFormat(descStrings[static_cast<std::size_t>(*index)], parameters);
}

void ZUNVMRTSkillDBModel::setDescStringOfSkill(const std::shared_ptr<ZUNVMRTSkillItemModel>& item) const {
    if (!item) return;
    if (const auto index = item->descIndexValue()) {
        if (auto text = filledTemplate(index, item->descParams)) item->descString = std::move(text);
        return;
    }
    // An entry of a saved build carries no template: the file's entry of the
    // same id gives it, with that entry's parameters.
    for (const auto& entry : skills) {
        if (!entry || !entry->isEqualToSkillItem(item)) continue;
        if (auto text = filledTemplate(entry->descIndexValue(), entry->descParams)) {
            item->descString = std::move(text);
            return;
        }
    }
}

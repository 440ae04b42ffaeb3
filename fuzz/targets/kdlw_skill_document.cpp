// The KDLW skill document as the application server sends it (JSON text).
// Property: loading never fails loudly; every classifier it keeps has one
// colour per value and starts on its first search value; every skill's facts
// are texts or nothing, and searching it never fails.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWKeyValueIdentifier.h"
#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillModel.h"
#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillViewModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const Json document = Json::parse(input, nullptr, false);
    if (document.is_discarded()) return 0;
    ZUNKDLWSkillModel::loadDataFromJsonObject(document);
    if (auto classifiers = ZUNKDLWSkillModel::classifiers()) {
        for (const auto& classifier : *classifiers) {
            ZUN_FUZZ_CHECK(classifier != nullptr);
            const bool color = classifier->key && *classifier->key == "color";
            ZUN_FUZZ_CHECK(classifier->displayColors.size() ==
                           (color ? classifier->searchValues.size() : classifier->displayValues.size()));
            if (!classifier->searchValues.empty()) ZUN_FUZZ_CHECK(classifier->value == classifier->searchValues[0]);
        }
    }
    if (auto skills = ZUNKDLWSkillModel::cachedSkills()) {
        for (const auto& skill : *skills) {
            ZUN_FUZZ_CHECK(skill != nullptr);
            (void)skill->tag();
            (void)skill->cost();
            (void)skill->target();
            (void)skill->type();
            auto viewModel = ZUNKDLWSkillViewModel::initWithSkillModel(skill);
            std::shared_ptr<NSAttributedString> match;
            const bool found = viewModel->getMatchOfSearchingText("火", &match);
            if (match) ZUN_FUZZ_CHECK(found);
        }
    }
    return 0;
}

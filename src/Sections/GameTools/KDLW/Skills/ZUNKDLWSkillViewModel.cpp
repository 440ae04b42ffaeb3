#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillViewModel.h"

#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillModel.h"

std::shared_ptr<ZUNKDLWSkillViewModel> ZUNKDLWSkillViewModel::initWithSkillModel(
    std::shared_ptr<ZUNKDLWSkillModel> skill) {
    if (!skill) return nullptr;
    return std::make_shared<ZUNKDLWSkillViewModel>(std::move(skill));
}

ZUNKDLWSkillViewModel::ZUNKDLWSkillViewModel(std::shared_ptr<ZUNKDLWSkillModel> skill)
    : skillModel_(std::move(skill)) {}

std::optional<std::string> ZUNKDLWSkillViewModel::iconUrl() const {
    return skillModel_ ? skillModel_->icon : std::nullopt;
}

std::shared_ptr<UIColor> ZUNKDLWSkillViewModel::color() const {
    return skillModel_ ? skillModel_->colorData : nullptr;
}

bool ZUNKDLWSkillViewModel::getMatchOfSearchingText(const std::string& text,
                                                    std::shared_ptr<NSAttributedString>* match) const {
    if (text.empty() || !skillModel_) return false;
    bool matched = skillModel_->name && skillModel_->name->find(text) != std::string::npos;
    const std::u16string needle = utf16FromUTF8(text);
    for (const auto& paragraph : skillModel_->desc) {
        const std::u16string haystack = utf16FromUTF8(paragraph);
        const auto found = haystack.find(needle);
        if (found == std::u16string::npos) continue;
        if (match) {
            auto attributed = std::make_shared<NSMutableAttributedString>(haystack);
            attributed->addAttribute(NSForegroundColorAttributeName, UIColor::redColor(),
                                     NSMakeRange(found, needle.size()));
            *match = attributed;
        }
        return true;
    }
    if (match) *match = nullptr;
    return matched;
}

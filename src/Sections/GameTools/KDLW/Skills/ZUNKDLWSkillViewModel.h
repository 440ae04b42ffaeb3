#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/NSObject.h"

class NSAttributedString;
class UIColor;
class ZUNKDLWSkillModel;

// How the skill view, the skill search and the skill pick page read a skill:
// its icon, its colour and whether a search text matches it. Any thread.
class ZUNKDLWSkillViewModel : public NSObject {
public:
    // Null for a null skill.
    static std::shared_ptr<ZUNKDLWSkillViewModel> initWithSkillModel(std::shared_ptr<ZUNKDLWSkillModel> skill);
    explicit ZUNKDLWSkillViewModel(std::shared_ptr<ZUNKDLWSkillModel> skill);

    const std::shared_ptr<ZUNKDLWSkillModel>& skillModel() const { return skillModel_; }
    std::optional<std::string> iconUrl() const;
    std::shared_ptr<UIColor> color() const;

    // Whether the skill's name or one of its paragraphs contains the text
    // (literal, case-sensitive); an empty text matches nothing and leaves
    // *match untouched. When match is given it receives the first paragraph
    // that contains the text, with that text's first occurrence coloured
    // system red, or null when no paragraph does.
    bool getMatchOfSearchingText(const std::string& text, std::shared_ptr<NSAttributedString>* match) const;

private:
    std::shared_ptr<ZUNKDLWSkillModel> skillModel_;
};

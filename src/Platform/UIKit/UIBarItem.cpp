/*
 * Works out a bar item's title attributes from two maps keyed by state: those set on the item and
 * those taken from appearance rules. Rules gather in lists through addAppearanceRule, and
 * platformApplyAppearance rebuilds the second map from the rules matching a bar. Looks are copied
 * then, so later changes to a rule show only after the next apply.
 */
#include "Platform/UIKit/UIBarItem.h"

#include <algorithm>

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIResponder.h"

namespace {

// Containers match in order, each further out than the one before,
// starting with the bar itself.
bool barItemRuleMatches(const std::vector<PlatformAppearanceContainer>& containers, const UIResponder& bar) {
    std::size_t next = 0;
    if (next < containers.size() && containers[next](bar)) ++next;
    // A responder that does not match is passed over, so containers need not be adjacent, and one
    // responder fills at most one of them. An empty list matches at once, as 0 equals 0.
    for (auto r = bar.nextResponder(); r && next < containers.size(); r = r->nextResponder())
        if (containers[next](*r)) ++next;
    return next == containers.size();
}

}  // namespace

NSAttributeDictionary UIBarItem::titleTextAttributesForState(UIControlState state) const {
    // The found dictionary is returned whole, without merging: an own entry with just a font hides
    // a colour from the appearance.
    if (auto own = ownAttributes_.find(state); own != ownAttributes_.end()) return own->second;
    if (auto given = appearanceAttributes_.find(state); given != appearanceAttributes_.end()) return given->second;
    return {};
}

void UIBarItem::setTitleTextAttributes(NSAttributeDictionary attributes, UIControlState state) {
    ownAttributes_[state] = std::move(attributes);
}

std::shared_ptr<UIBarItemAppearance> UIBarItem::addAppearanceRule(std::vector<AppearanceRule>& rules,
                                                                  std::vector<PlatformAppearanceContainer> containers) {
    ZUN_ASSERT_MAIN_THREAD();
    auto looks = std::make_shared<UIBarItemAppearance>();
    rules.push_back({std::move(containers), looks});
    return looks;
}

void UIBarItem::platformApplyAppearance(const UIResponder& bar) {
    ZUN_ASSERT_MAIN_THREAD();
    std::vector<const AppearanceRule*> matching;
    for (const auto& rule : appearanceRules())
        if (barItemRuleMatches(rule.containers, bar)) matching.push_back(&rule);
    // Least specific first, so the more specific and later rules overwrite.
    std::stable_sort(matching.begin(), matching.end(), [](const AppearanceRule* a, const AppearanceRule* b) {
        return a->containers.size() < b->containers.size();
    });
    // Starting empty drops what rules that no longer match gave earlier.
    appearanceAttributes_.clear();
    for (const auto* rule : matching)
        for (const auto& [state, attributes] : rule->looks->titleTextAttributes)
            appearanceAttributes_[state] = attributes;
}

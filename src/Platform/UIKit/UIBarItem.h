#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/UIKit/PlatformAppearance.h"
#include "Platform/UIKit/UIControlState.h"

class UIResponder;

// The looks set on a bar item class's appearance proxy: title text
// attributes per state.
class UIBarItemAppearance : public NSObject {
public:
    void setTitleTextAttributes(NSAttributeDictionary attributes, UIControlState state) {
        titleTextAttributes[state] = std::move(attributes);
    }
    std::map<UIControlState, NSAttributeDictionary> titleTextAttributes;
};

// What bar button items and tab bar items share: title text attributes per
// state, kept as data.
//
// Appearance: the bar that shows an item (a navigation bar, a tab bar) gives
// it, when the bar enters a window, when its items change while it is in one,
// and at each of its layout passes, the looks of its class's appearance rules
// that match, for every state whose attributes were not set on the item
// itself: the most specific rule last (appearanceWhenContainedIn with more
// containers over fewer, the plain appearance() under all; among equals the
// rule made last). A rule's containers match outward from the bar itself
// along the responder chain (the bar, its superviews and their controllers),
// the first container nearest. Main thread only.
class UIBarItem : public NSObject {
public:
    // Own attributes, else those the appearance gave, else none.
    NSAttributeDictionary titleTextAttributesForState(UIControlState state) const;
    void setTitleTextAttributes(NSAttributeDictionary attributes, UIControlState state);

    // For the bars: applies the appearance rules of the item's class as seen
    // from the bar.
    void platformApplyAppearance(const UIResponder& bar);

    struct AppearanceRule {
        std::vector<PlatformAppearanceContainer> containers;
        std::shared_ptr<UIBarItemAppearance> looks;
    };

protected:
    // The rules of the item's class: each class keeps its own list
    // (rulesOf<Class>()), which its proxies add to.
    virtual const std::vector<AppearanceRule>& appearanceRules() const = 0;
    template <typename Item>
    static std::vector<AppearanceRule>& rulesOf() {
        static std::vector<AppearanceRule> rules;
        return rules;
    }
    static std::shared_ptr<UIBarItemAppearance> addAppearanceRule(std::vector<AppearanceRule>& rules,
                                                                  std::vector<PlatformAppearanceContainer> containers);

private:
    std::map<UIControlState, NSAttributeDictionary> ownAttributes_;
    std::map<UIControlState, NSAttributeDictionary> appearanceAttributes_;
};

#include "Sections/Friends/FindFriends/Deck/UIView+ZUNCardSkipViewReuseIdentifier.h"

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIView.h"

namespace {

const char kCardSkipReuseIdentifierKey = 0;

}  // namespace

std::optional<std::string> zun_cardSkipViewReuseIdentifier(UIView& view) {
    ZUN_ASSERT_MAIN_THREAD();
    auto* held = view.associatedValue<std::string>(&kCardSkipReuseIdentifierKey);
    return held ? std::optional<std::string>(*held) : std::nullopt;
}

void zun_setCardSkipViewReuseIdentifier(UIView& view, std::optional<std::string> identifier) {
    ZUN_ASSERT_MAIN_THREAD();
    view.setAssociatedObject(&kCardSkipReuseIdentifierKey, identifier ? std::any(std::move(*identifier)) : std::any());
}

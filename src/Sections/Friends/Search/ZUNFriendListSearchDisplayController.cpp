/*
 * Hands the starting and ending of a search to ZUNSetSearchDisplayActive, adding what is
 * particular to the friend list: the colour of its search bar, the height of the strip and the
 * member that keeps the strip between calls.
 */
#include "Sections/Friends/Search/ZUNFriendListSearchDisplayController.h"

#include "General/BaseControllers/ZUNSearchDisplayActivation.h"
#include "General/StyleSheets/Areas/ZUNFriendStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

namespace {

constexpr CGFloat kFriendSearchStatusStripHeight = 20;

}  // namespace

ZUNFriendListSearchDisplayController::~ZUNFriendListSearchDisplayController() = default;

void ZUNFriendListSearchDisplayController::setActive(bool visible, bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNSetSearchDisplayActive(*this, visible, animated, supplementaryBackgroundView_,
                              ZUNFriendStyleSheet::currentStyleSheet()->friendListSearchBarBackgroundColor(),
                              kFriendSearchStatusStripHeight);
}

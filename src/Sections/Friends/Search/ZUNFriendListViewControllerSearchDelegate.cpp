/*
 * Turns a typed text into the ranked rows of the search results table. The reload callback runs
 * search, which scores the owner's friends and refills searchResults_, and then chooses the footer
 * from that list. The table callbacks take their rows from searchResults_, so the table has to be
 * reloaded whenever the list changes. An empty list still gives one placeholder row, which has no
 * entry in searchResults_. The begin and end callbacks keep the searching flag and hold off
 * touches on the list's screen while a search opens.
 */
#include "Sections/Friends/Search/ZUNFriendListViewControllerSearchDelegate.h"

#include <algorithm>

#include "General/StyleSheets/Areas/ZUNFriendStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSStringCompare.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UIViewController.h"
#include "Sections/Friends/Search/ZUNFriendModel.h"
#include "Sections/Friends/Search/ZUNFriendTableViewCell.h"

namespace {

constexpr const char* kFriendSearchResultCellIdentifier = "ZUNFriendTableViewCell";
constexpr const char* kFriendSearchNoResultCellIdentifier = "cell";
// The two factors keep the kinds of match in order. A variant score is at most 90 + 10 = 100, so
// initials reach at most 100 × 100 = 10000, the score of one nickname hit, while a full reading
// stays at 100 or below. Changing the points in the variant score means checking these factors
// again.
constexpr std::int64_t kFriendSearchNicknameHitScore = 10000;
constexpr std::int64_t kFriendSearchInitialsFactor = 100;

// The number of offsets of an ascending list that pass a test on the offset.
template <typename Test>
std::int64_t friendSearchCount(const std::vector<NSUInteger>& offsets, Test test) {
    return static_cast<std::int64_t>(std::count_if(offsets.begin(), offsets.end(), test));
}

}  // namespace

ZUNFriendListSearchOwner::~ZUNFriendListSearchOwner() = default;

ZUNFriendListViewControllerSearchDelegate::ZUNFriendListViewControllerSearchDelegate(
    const std::shared_ptr<ZUNFriendListSearchOwner>& owner)
    : owner_(owner) {
    const auto css = ZUNFriendStyleSheet::currentStyleSheet();
    emptyView_ = std::make_shared<UIView>(
        CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, css->friendListSearchEmptyViewHeight()));
    auto label = std::make_shared<UILabel>();
    label->setText(std::string("无搜索结果"));
    label->setTextColor(css->colorOfDarkText());
    label->setFont(css->fontOfH4());
    // sizeToFit measures the text in its font, so both are set before it.
    label->sizeToFit();
    label->setCenter(CGPointMake(emptyView_->bounds().size.width / 2, emptyView_->bounds().size.height / 2));
    // Four flexible margins keep the label centred when the table gives the footer another width
    // than the screen's.
    label->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                               UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
    emptyView_->addSubview(label);
    // One cell kept for the placeholder row; it is not taken from the table's reuse queue.
    noResultDummyCell_ =
        std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, kFriendSearchNoResultCellIdentifier);
}

ZUNFriendListViewControllerSearchDelegate::~ZUNFriendListViewControllerSearchDelegate() = default;

std::int64_t ZUNFriendListViewControllerSearchDelegate::similarityForFriend(ZUNFriendModel& friendModel,
                                                                            const std::string& searchString,
                                                                            std::vector<NSRange>& hitRanges) {
    std::string text = searchString;
    // Works on bytes, which is sound in UTF-8: a space byte is never part of a longer character.
    // Other white space stays in the text.
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    if (text.empty()) return 0;

    const std::string nickname = friendModel.nickname();
    const NSUInteger nicknameLength = utf16Length(nickname);
    std::int64_t occurrences = 0;
    NSUInteger from = 0;
    // Going on from the end of the last hit keeps hits apart: "aa" in "aaaa" is found at 0 and 2,
    // giving two ranges and 20000. Offsets are UTF-16 units, as in the ranges the cell paints.
    while (from < nicknameLength) {
        const NSRange found =
            rangeOfString(nickname, text, NSCaseInsensitiveSearch, NSMakeRange(from, nicknameLength - from));
        if (found.location == NSNotFound) break;
        hitRanges.push_back(found);
        ++occurrences;
        from = NSMaxRange(found);
    }
    if (occurrences > 0) return kFriendSearchNicknameHitScore * occurrences;

    const std::int64_t initials =
        similarityForFriend(friendModel, text, friendModel.pinyinInitialForSearch(), hitRanges);
    // An initials match that starts at nickname offset 10 or later scores 0 or less, so the full
    // readings are still tried.
    if (initials > 0) return kFriendSearchInitialsFactor * initials;
    return similarityForFriend(friendModel, text, friendModel.pinyinForSearch(), hitRanges);
}

// Maps a match in a variant back to the nickname through the entry starts. For 小明 with the variant
// "xiaoming" and starts 0 and 4, "aom" is found at 2 and ends at 5, so it touches entries 0 and 1.
// The range is then 0 to 2 in the nickname, both characters, and the score is 90 + 2 = 92. The
// same range found through the initials "xm" counts 9200.
std::int64_t ZUNFriendListViewControllerSearchDelegate::similarityForFriend(ZUNFriendModel& friendModel,
                                                                            const std::string& searchString,
                                                                            const SearchVariants& searchTarget,
                                                                            std::vector<NSRange>& hitRanges) {
    const auto& entries = friendModel.searchEntries();
    const auto& sums = friendModel.pinyinSum();
    for (const auto& [variant, starts] : searchTarget) {
        const NSRange found = rangeOfString(variant, searchString, NSCaseInsensitiveSearch);
        // A friend without usable entries has a single empty variant with no starts, which is
        // passed over here.
        if (found.location == NSNotFound || starts.empty()) continue;
        const NSUInteger b = found.location;
        const NSUInteger end = NSMaxRange(found);
        // Every variant starts its first entry at 0, so both counts are at
        // least 1 and the entries exist.
        const auto first =
            static_cast<std::size_t>(friendSearchCount(starts, [b](NSUInteger s) { return s <= b; }) - 1);
        // The end lies one past the match, hence the strict test: "xiao" in "xiaoming" ends at 4
        // and must not take in the entry that starts at 4.
        const auto last =
            static_cast<std::size_t>(friendSearchCount(starts, [end](NSUInteger s) { return s < end; }) - 1);
        if (first >= entries.size() || last >= entries.size()) continue;

        std::int64_t f = static_cast<std::int64_t>(sums[first]);
        // An entry that is its own reading matches letter by letter, so the range may begin inside
        // it. With "Tom明" and the initials "Tomm", "omm" starts at 1, which gives f = 1 and not 0.
        // Other entries are painted whole.
        if (friendModel.shouldPerformOriginalSearchForPinyinAt(first)) {
            f += static_cast<std::int64_t>(b - starts[first]);
        }
        std::int64_t e = static_cast<std::int64_t>(sums[last] + utf16Length(entries[last].front()));
        // The same at the end: the letters of the last entry after the match are taken off. With
        // "明Tom" and the initials "mTom", "mto" ends at 3 of 4, so e drops from 4 to 3.
        if (friendModel.shouldPerformOriginalSearchForPinyinAt(last)) {
            const NSUInteger next = last + 1 < starts.size() ? starts[last + 1] : utf16Length(variant);
            e -= static_cast<std::int64_t>(next - end);
        }
        const std::int64_t length = e - f;
        hitRanges.push_back(NSMakeRange(static_cast<NSUInteger>(f), static_cast<NSUInteger>(length)));
        // Offset 9 would give 0 points for position; it gets 10, the same as offset 8. At offset
        // 10 the position is -10, which the length, capped at 10, can at best bring to 0.
        const std::int64_t position = f == 9 ? 10 : (9 - f) * 10;
        return position + std::min<std::int64_t>(length, 10);
    }
    return 0;
}

void ZUNFriendListViewControllerSearchDelegate::search(const std::string& searchString) {
    ZUN_ASSERT_MAIN_THREAD();
    // Cleared before the owner is looked up, so a list that is gone leaves no old rows behind.
    searchResults_.clear();
    searchResults_.reserve(30);
    const auto list = owner();
    if (!list) return;
    for (const auto& [title, friends] : list->dataMap()) {
        for (const auto& friendModel : friends) {
            if (!friendModel) continue;
            std::vector<NSRange> ranges;
            const std::int64_t similarity = similarityForFriend(*friendModel, searchString, ranges);
            if (similarity <= 0) continue;
            auto item = std::make_shared<ZUNFriendListSearchResultItem>();
            item->friendModel = friendModel;
            item->highlightedRanges = std::move(ranges);
            item->similarity = static_cast<double>(similarity);
            const auto at =
                std::upper_bound(searchResults_.begin(), searchResults_.end(), item->similarity,
                                 [](double value, const std::shared_ptr<ZUNFriendListSearchResultItem>& shown) {
                                     // The list runs from best to worst, so the comparison is
                                     // turned round: upper_bound stops at the first lower score. A
                                     // 9200 put into 10000, 9200, 92 goes in before the 92.
                                     return value > shown->similarity;
                                 });
            searchResults_.insert(at, std::move(item));
        }
    }
}

void ZUNFriendListViewControllerSearchDelegate::updateTableFooterView(UITableView& tableView) {
    ZUN_ASSERT_MAIN_THREAD();
    if (searchResults_.empty()) {
        tableView.setTableFooterView(emptyView_);
    } else {
        // A footer of no size takes emptyView away and also stops a plain table from drawing
        // separators for blank rows below the results.
        tableView.setTableFooterView(std::make_shared<UIView>(CGRectZero));
    }
}

bool ZUNFriendListViewControllerSearchDelegate::searchDisplayControllerShouldReloadTableForSearchString(
    const std::shared_ptr<UISearchDisplayController>& controller, const std::string& searchString) {
    ZUN_ASSERT_MAIN_THREAD();
    // Has to come before the footer update, which looks at the new results. Returning true then
    // makes the table reload from them.
    search(searchString);
    if (controller) {
        if (auto table = controller->searchResultsTableView()) updateTableFooterView(*table);
    }
    return true;
}

void ZUNFriendListViewControllerSearchDelegate::searchDisplayControllerWillBeginSearch(
    const std::shared_ptr<UISearchDisplayController>&) {
    ZUN_ASSERT_MAIN_THREAD();
    // Set before the status bar update, so that code asking isSearching() during the update gets
    // the new value.
    searching_ = true;
    const auto list = owner();
    const auto screen = list ? list->searchOwnerViewController() : nullptr;
    if (!screen) return;
    // Touches stay off until searchDisplayControllerDidBeginSearch turns them on again; the end
    // callback does not do so.
    screen->view()->setUserInteractionEnabled(false);
    screen->setNeedsStatusBarAppearanceUpdate();
}

void ZUNFriendListViewControllerSearchDelegate::searchDisplayControllerDidBeginSearch(
    const std::shared_ptr<UISearchDisplayController>&) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto list = owner();
    const auto screen = list ? list->searchOwnerViewController() : nullptr;
    if (screen) screen->view()->setUserInteractionEnabled(true);
}

void ZUNFriendListViewControllerSearchDelegate::searchDisplayControllerWillEndSearch(
    const std::shared_ptr<UISearchDisplayController>&) {
    ZUN_ASSERT_MAIN_THREAD();
    searching_ = false;
    const auto list = owner();
    const auto screen = list ? list->searchOwnerViewController() : nullptr;
    if (screen) screen->setNeedsStatusBarAppearanceUpdate();
}

NSInteger ZUNFriendListViewControllerSearchDelegate::numberOfSectionsInTableView(UITableView&) {
    ZUN_ASSERT_MAIN_THREAD();
    return 1;
}

NSInteger ZUNFriendListViewControllerSearchDelegate::numberOfRowsInSection(UITableView&, NSInteger) {
    ZUN_ASSERT_MAIN_THREAD();
    // The single row of an empty list is the placeholder; cellForRowAtIndexPath,
    // heightForRowAtIndexPath and didSelectRowAtIndexPath have to allow for it too.
    return searchResults_.empty() ? 1 : static_cast<NSInteger>(searchResults_.size());
}

std::shared_ptr<UITableViewCell> ZUNFriendListViewControllerSearchDelegate::cellForRowAtIndexPath(
    UITableView& tableView, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    // A negative row becomes a huge unsigned number, so the one comparison below catches it as
    // well.
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= searchResults_.size()) return noResultDummyCell_;
    auto cell = std::dynamic_pointer_cast<ZUNFriendTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(kFriendSearchResultCellIdentifier, indexPath));
    // Also reached when the dequeued cell is of another type, since the cast then gives null.
    if (!cell) return noResultDummyCell_;
    const auto& item = searchResults_[row];
    cell->setData(item->friendModel, item->highlightedRanges);
    cell->setBackgroundColor(UIColor::clearColor());
    return cell;
}

CGFloat ZUNFriendListViewControllerSearchDelegate::heightForRowAtIndexPath(UITableView&, NSIndexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    // One point keeps the placeholder row nearly invisible above the footer with the message.
    if (searchResults_.empty()) return 1;
    const auto css = ZUNFriendStyleSheet::currentStyleSheet();
    return css->friendListAvatarSize() + 2 * css->friendListAvatarTopBottomMargin();
}

void ZUNFriendListViewControllerSearchDelegate::didSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A touch on the placeholder row ends here.
    if (row >= searchResults_.size()) return;
    const auto& friendModel = searchResults_[row]->friendModel;
    if (auto list = owner(); list && friendModel) list->didSelectUser(friendModel->user);
}

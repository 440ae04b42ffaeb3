#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/NSRange.h"
#include "Platform/UIKit/UISearchDisplayController.h"
#include "Platform/UIKit/UITableView.h"

class UITableViewCell;
class UIView;
class UIViewController;
class ZUNFriendModel;
class ZUNUserInfoModel;

// One friend found by the search: the ranges of its nickname to paint
// (UTF-16) and its similarity. (The friend is `friendModel`: "friend" is a
// word of the language.)
class ZUNFriendListSearchResultItem : public NSObject {
public:
    std::shared_ptr<ZUNFriendModel> friendModel;
    std::vector<NSRange> highlightedRanges;
    double similarity = 0;
};

// What the search needs of the friend list it searches: the friends per
// section, the screen, and the choice of a user. The list implements it.
class ZUNFriendListSearchOwner {
public:
    using DataMap = std::map<std::string, std::vector<std::shared_ptr<ZUNFriendModel>>>;
    virtual ~ZUNFriendListSearchOwner();
    virtual const DataMap& dataMap() const = 0;
    virtual std::shared_ptr<UIViewController> searchOwnerViewController() = 0;
    virtual void didSelectUser(const std::shared_ptr<ZUNUserInfoModel>& user) = 0;
};

// The friend search: finds friends by nickname, by the initials of the
// readings of their nicknames and by whole readings (ZUNFriendModel's search
// strings), ranks them by similarity and lists them, best first, in the
// search display controller's results table. Data source and delegate of the
// results table and delegate of the search display controller.
//
// Similarity of a friend for a text (spaces removed; nothing left: 0):
// 10 000 for every occurrence in the nickname (case-insensitive, left to
// right, not overlapping); else 100 × the initials score when that is above
// 0; else the full-reading score, whatever its sign. A variant score is that
// of the first variant holding the text: the place in the nickname where the
// match starts gives (9 − offset) × 10 (10 at offset 9, below 0 from 10 on),
// plus the matched nickname length up to 10. Friends at 0 or below are not
// listed. Every level that found something adds its ranges.
//
// The owner is held weakly. Main thread only.
class ZUNFriendListViewControllerSearchDelegate : public NSObject,
                                                  public UISearchDisplayDelegate,
                                                  public UITableViewDataSource,
                                                  public UITableViewDelegate {
public:
    using SearchVariants = std::vector<std::pair<std::string, std::vector<NSUInteger>>>;
    using Results = std::vector<std::shared_ptr<ZUNFriendListSearchResultItem>>;

    explicit ZUNFriendListViewControllerSearchDelegate(const std::shared_ptr<ZUNFriendListSearchOwner>& owner);
    ~ZUNFriendListViewControllerSearchDelegate() override;

    std::shared_ptr<ZUNFriendListSearchOwner> owner() const { return owner_.lock(); }
    const Results& searchResults() const { return searchResults_; }
    const std::shared_ptr<UIView>& emptyView() const { return emptyView_; }
    const std::shared_ptr<UITableViewCell>& noResultDummyCell() const { return noResultDummyCell_; }
    // Between "will begin" and "will end" of a search.
    bool isSearching() const { return searching_; }

    static std::int64_t similarityForFriend(ZUNFriendModel& friendModel, const std::string& searchString,
                                            std::vector<NSRange>& hitRanges);
    static std::int64_t similarityForFriend(ZUNFriendModel& friendModel, const std::string& searchString,
                                            const SearchVariants& searchTarget, std::vector<NSRange>& hitRanges);

    // Every friend of the owner's sections scored; those above 0 kept, best
    // first (equal similarity: no defined order).
    void search(const std::string& searchString);
    // The results table's footer: emptyView while nothing is found.
    void updateTableFooterView(UITableView& tableView);

    bool searchDisplayControllerShouldReloadTableForSearchString(const std::shared_ptr<UISearchDisplayController>&,
                                                                 const std::string& searchString) override;
    void searchDisplayControllerWillBeginSearch(const std::shared_ptr<UISearchDisplayController>&) override;
    void searchDisplayControllerDidBeginSearch(const std::shared_ptr<UISearchDisplayController>&) override;
    void searchDisplayControllerWillEndSearch(const std::shared_ptr<UISearchDisplayController>&) override;

    NSInteger numberOfSectionsInTableView(UITableView& tableView) override;
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    std::weak_ptr<ZUNFriendListSearchOwner> owner_;
    Results searchResults_;
    std::shared_ptr<UIView> emptyView_;
    std::shared_ptr<UITableViewCell> noResultDummyCell_;
    bool searching_ = false;
};

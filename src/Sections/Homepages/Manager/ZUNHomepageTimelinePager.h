#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/NSRange.h"

class ZUNPostCellModel;

// The items of a homepage's posts tab and their pages. The first page comes
// with the homepage record (its "timeline"); older pages from GET
// "/timelines/users/<owner>/" with "span" 10 and "last_id" the identifier
// of the oldest item listed (left out while the list is empty).
//
// The list: items ordered by time, newest first; items of equal time keep the
// order they arrived in (a refresh's new items before the listed ones, a
// page's after them). An item whose identifier is already listed is never
// added twice. A page whose "timeline" holds no item (or is none) ends the
// paging: hasMore turns false and reachedEnd runs; a later page with items
// turns it true again. Nothing stops a caller from asking once more.
//
// Main thread only (checked in debug builds). Request callbacks hold the
// pager weakly, so a pager that is gone reports nothing.
class ZUNHomepageTimelinePager : public NSObject {
public:
    using Items = std::vector<std::shared_ptr<ZUNPostCellModel>>;
    static constexpr NSInteger kPageSpan = 10;

    ZUNHomepageTimelinePager();
    ~ZUNHomepageTimelinePager() override;

    // After a page with items is stored; added: whether any of them was new.
    std::function<void(bool added)> pageLoaded;
    std::function<void()> reachedEnd;
    // A page failed; the list stays as it is.
    std::function<void()> pageFailed;

    const std::string& ownerId() const { return ownerId_; }
    void setOwnerId(const std::string& ownerId);

    const Items& items() const { return items_; }
    bool hasMore() const { return hasMore_; }

    // The items of a timeline (a record's first page): new ones go in front of
    // the listed ones, then the list is ordered. True when any was added.
    bool mergeItems(const Items& items);
    // Asks for the page after the oldest item listed.
    void loadNextPage();
    // Drops every item standing for the record (ZUNPostCellModel::
    // holdsRecordWithIdentifier); answers how many went.
    std::size_t removeItemsOfRecord(std::string_view recordId);

    // The items of a "timeline" array; those that do not map are left out.
    static Items itemsOfTimeline(const Json& timeline);
    // The items of a page answer ({"timeline": [...]}); none when it has no array there.
    static Items itemsOfAnswer(const Json& answer);

private:
    // Adds the items whose identifier is not listed yet; true when any was added.
    bool appendNew(const Items& items, bool atFront);
    void sortItems();
    void handlePage(const Items& items);

    std::string ownerId_;
    Items items_;
    bool hasMore_ = true;
};

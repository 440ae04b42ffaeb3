#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

class ZUNFriendRequestModel;

// The rows of the friend-request list, newest first, and how they load: GET
// "/friends/requests/" with "start" and "span". The first page asks 10 from 0
// through a fresh ZUNHTTPInterfaceManager (its loading hooks report
// loadingStarted / loadingEnded); each next page asks 10 from start(), which
// grows by the requests received (not by the rows added); a next page without
// requests is the end. The head refresh asks 30 from 0 and puts the requests
// not shown yet in front. A request already shown (same identifier) is not
// added again. Accepting is ZUNFriendRelations' friend request to the
// requester (POST "/friends/requests/<user>"); deleting is DELETE
// "/friends/requests/<user>", whose answer nobody waits for.
//
// Each row has a loading flag, true while its accept runs (set by the caller
// when the button is touched, cleared when the answer comes); a loading row
// cannot be deleted.
//
// The version: the first page and the head refresh carry the server's
// "version" of the list. A version newer than the target and than the stored
// one (ZUNFriendsManager's versions) becomes the target; storeTargetVersion,
// called once the top of the list is on screen, stores it (unless the stored
// one became newer) and clears the mine tab's badge. The target starts as the
// stored version, so an answer that arrives late with an older version never
// makes seen requests count again.
//
// Main thread only (checked in debug builds). Blocks (each may be null) run
// after the state they report is stored; request callbacks hold the pager
// weakly, so a pager that is gone reports nothing.
class ZUNFriendRequestPager : public NSObject {
public:
    static constexpr std::int64_t kPageSpan = 10;
    static constexpr std::int64_t kHeadSpan = 30;

    using Requests = std::vector<std::shared_ptr<ZUNFriendRequestModel>>;
    // A page that arrived: the requests it held, and the rows of those that
    // were added (at the end, as numbered now).
    struct Page {
        std::size_t received = 0;
        std::vector<std::size_t> addedRows;
    };
    // What a relation change heard from elsewhere did to the rows.
    struct RelationChange {
        enum Kind { Nothing, Updated, Removed };
        Kind kind = Nothing;
        std::size_t row = 0;  // the row changed, or the row removed as numbered before
    };

    ZUNFriendRequestPager();
    ~ZUNFriendRequestPager() override;

    // The first page's request goes to the network / has ended.
    std::function<void()> loadingStarted;
    std::function<void()> loadingEnded;
    std::function<void(const Page& page)> firstPageLoaded;
    std::function<void()> firstPageFailed;
    // A next page arrived; received 0: there are no more.
    std::function<void(const Page& page)> nextPageLoaded;
    std::function<void()> nextPageFailed;
    // The head refresh put this many requests in front.
    std::function<void(std::size_t inserted)> headUpdated;
    // A newer version became the target.
    std::function<void()> targetVersionChanged;
    // An accept ended for the request now at `row` (not called when it left
    // the list meanwhile); its flag is cleared, and on success its status
    // follows the relation.
    std::function<void(std::size_t row, bool succeeded)> acceptEnded;

    const Requests& requests() const { return requests_; }
    const std::vector<bool>& loadingFlags() const { return loadingFlags_; }
    std::int64_t start() const { return start_; }
    const std::optional<std::string>& targetVersion() const { return targetVersion_; }

    void loadFirstPage();
    void loadNextPage();
    void updateHead();

    // Adds the requests not shown yet at the end; answers their rows.
    std::vector<std::size_t> appendRequests(const Requests& requests);
    // Stores the target version (see above) and clears it; nothing without one.
    void storeTargetVersion();

    // The row of the request now (none when it left the list).
    std::optional<std::size_t> rowOfRequest(const ZUNFriendRequestModel* request) const;
    // Sets the row's loading flag; false when the request is not in the list.
    bool setLoading(const ZUNFriendRequestModel* request, bool loading);
    // Whether the row can be deleted: it exists and is not loading.
    bool canDeleteRow(std::size_t row) const;
    // Accepts the request; `cause` is the object of the relation change that
    // follows (kept until the answer). False (nothing sent) when the request
    // is not in the list.
    bool acceptRequest(const std::shared_ptr<ZUNFriendRequestModel>& request, const std::shared_ptr<NSObject>& cause);
    // Sends the deletion and removes the row; false (nothing sent) when the
    // row cannot be deleted.
    bool deleteRequestAt(std::size_t row);
    // A relation change heard from elsewhere for the requester `userId`: the
    // row takes the relation as its status; "friend" also clears its flag,
    // "none" removes it.
    RelationChange applyRelationChange(const std::string& userId, const std::string& relation);

    // The "requests" of a page answer; anything else gives none.
    static Requests requestsOfAnswer(const Json& answer);

private:
    void loadPage(bool first);
    void removeRow(std::size_t row);
    void takeVersion(const Json& answer);

    Requests requests_;
    std::vector<bool> loadingFlags_;
    std::set<std::string> shownIdentifiers_;
    std::int64_t start_ = 0;
    std::optional<std::string> targetVersion_;
};

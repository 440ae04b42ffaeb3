#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSRange.h"

class UITableView;
class UIView;
class ZUNLoadingView;
class ZUNMessageReadVersion;

// How the my-messages and the system-notification lists page and read, one
// copy for both (they differ in their rows and their requests). The first
// load asks with the read version: what is new shows alone with the
// "查看更早消息" button (new-message mode), nothing new shows the full list
// with load-more paging (old-message mode), and a list with nothing at all
// shows the empty look. Updates put newer rows at the top without moving the
// rows on screen (an answer whose version is not newer than the one shown is
// ignored). The version shown becomes the read version when the top of the
// list is on screen while the screen is in front. A list whose last row went
// shows the empty look, loads a further page or looks up the previous
// messages (ZUNMessageList::actionWhenEmptied).
//
// The screen owns the pager, the table and the loading view and keeps the
// rows; the pager asks it through the hooks, which should hold the screen
// weakly. The requests' callbacks hold the pager weakly. Main thread only.
class ZUNMessageListPager : public std::enable_shared_from_this<ZUNMessageListPager> {
public:
    // A page of span rows from start, with the read version (none: the full
    // list); answered gets the answer's JSON; failed (may be empty) a failure.
    using Request = std::function<void(NSInteger start, NSInteger span, const std::optional<std::string>& version,
                                       std::function<void(const Json& answer)> answered, std::function<void()> failed)>;
    struct Hooks {
        Request request;
        // The rows of the items added at the end, or in front of the rest
        // (the table is told by the pager); each answers how many came.
        std::function<std::size_t(const Json& items)> appendRows;
        std::function<std::size_t(const Json& items)> insertRowsAtTop;
        std::function<std::size_t()> rowCount;
        // After the read version was written: the badge and what else the
        // list keeps for unread rows.
        std::function<void()> markedRead;
    };

    explicit ZUNMessageListPager(const ZUNMessageReadVersion& readVersion);

    Hooks hooks;

    // The table's footer modes and paging, under a navigation bar of that
    // height; the loading view that covers the list.
    void attach(const std::shared_ptr<UITableView>& table, const std::shared_ptr<ZUNLoadingView>& loadingView,
                CGFloat barHeight);
    const std::shared_ptr<UIView>& buttonFooter() const { return buttonFooter_; }
    // The version of the newest rows shown; none before any.
    const std::optional<std::string>& targetVersion() const { return targetVersion_; }
    bool isAppearing() const { return isAppearing_; }

    void appeared();
    void disappeared();

    void loadFirstPage();
    // Rows from the items as a first page with their version (none: the full
    // list); answers how many came (none: nothing changed).
    std::size_t showFirstPage(const Json& items, const std::optional<std::string>& version);
    // The newest rows since the version shown, at the top.
    void update();
    // Items newer than the version shown, at the top.
    void insertAtTop(const Json& items, const std::optional<std::string>& version);
    void loadMore();
    void lookupPreviousMessages();
    void setNewMessage();
    void setOldMessage();
    void markAsRead();
    void markAsReadIfAtTop();
    void showEmpty();
    // After rows were deleted: what an emptied list does.
    void rowsDeleted();

private:
    const ZUNMessageReadVersion& readVersion_;
    std::weak_ptr<UITableView> table_;
    std::weak_ptr<ZUNLoadingView> loadingView_;
    std::shared_ptr<UIView> buttonFooter_;
    std::optional<std::string> targetVersion_;
    bool isAppearing_ = false;
};

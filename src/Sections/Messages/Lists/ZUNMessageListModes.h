#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"

class UIScrollView;
class UITableView;
class UIView;

// What the my-messages and the system-notification lists share: the answer's
// items and version, the two footer modes and what a list does when its last
// row was deleted.
//
// A list starts with the button footer ("查看更早消息", hidden) and load-more
// off. New-message mode shows the current footer and keeps load-more off: the
// list shows only what is new, the button leads to the rest. Old-message mode
// replaces the footer for good by an empty transparent view and turns
// load-more on (normal state). Main thread.
namespace ZUNMessageList {

inline constexpr const char* kEmptyTitle = "还没有任何消息";
inline constexpr const char* kLookupPreviousTitle = "查看更早消息";
inline constexpr const char* kDeleteTitle = "删除";
inline constexpr long kPageSpan = 10;

// "items" when it is an array, else an empty array.
Json itemsOf(const Json& answer);
// "version" when it is a non-empty text; any other value counts as none.
std::optional<std::string> versionOf(const Json& answer);
// Whether an update answer's version is newer than the version the list shows
// (anything non-empty is newer than none). Numbers compare as numbers.
bool isNewerVersion(const std::optional<std::string>& candidate, const std::optional<std::string>& shown);

// The table's footer as an empty transparent view (no separators under the
// last row).
void setExtraCellLineHidden(UITableView& table);
// The button footer, screen-wide, `heightOfFootView` high, hidden; the button
// calls lookupPrevious.
std::shared_ptr<UIView> makeButtonFooter(std::function<void()> lookupPrevious);
void setNewMessage(UITableView& table);
void setOldMessage(UITableView& table);

// The load-more footer's failed look, without a text.
void loadMoreFailed(UIScrollView& table);
// A page of count items arrived: the footer is ready for more after a full
// page, at the end after a short one.
void pageArrived(UIScrollView& table, std::size_t count);
// Runs insertAtTop (which puts rows in front of those shown) and moves the
// content so that the rows that were on screen stay where they were.
void insertKeepingTheScreen(UIScrollView& table, const std::function<void()>& insertAtTop);

// The list shows its first row at the top: the vertical offset is at most
// minus the top content inset.
bool isAtTop(const UIScrollView& scroll);

// What a list whose last row was just deleted does.
enum class EmptiedAction { ShowEmpty, LoadMore, LookupPrevious, Nothing };
// Load-more on: at the end the empty look, idle a further page, otherwise
// nothing. Load-more off (new-message mode): the previous messages.
EmptiedAction actionWhenEmptied(UIScrollView& table);

}  // namespace ZUNMessageList

#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Lists/RemoteParameters/ZUNRemoteParamItemModel.h"
#include "Platform/CoreGraphics/CGGeometry.h"

class NSObject;
class UIButton;
class UILabel;
class UIScrollView;
class UISearchBar;
class UIView;
class ZUNRemoteParamsManager;

// What the PRXE general and tactic databases share: the filter items of the
// dropdown bar, the name search, the search bar and the layout of search bar,
// filter bar and list. Main thread only (except the pure functions).

// The value of the "全部" choice that every offered filter starts on.
inline constexpr const char* kZUNPRXEFilterAll = "*";
// The value of the one category of a database's filter bar.
inline constexpr const char* kZUNPRXEFilterCategory = "dummy";
// The room the search bar takes above the filter bar while it shows.
inline constexpr CGFloat kZUNPRXESearchBarHeight = 44;

std::shared_ptr<ZUNRemoteParamChoiceModel> ZUNPRXEFilterChoice(std::string display, std::string value);
// A "dropdown" item named name over the choices, with the "全部" choice
// (value "*", bar title title) in front and chosen; null when there are
// fewer than two choices (such a filter is not offered).
std::shared_ptr<ZUNRemoteParamItemModel> ZUNPRXEFilterItem(const std::string& name, const std::string& title,
                                                           ZUNRemoteParamChoices choices);
// The single category of a database's filter bar (value "dummy").
ZUNRemoteParamChoices ZUNPRXEFilterCategories(const std::string& display);
// The value chosen for a filter, or none while "全部" (or nothing) is chosen.
std::optional<std::string> ZUNPRXEChosenFilterValue(const ZUNRemoteParamsManager& manager, const std::string& name);

// A search text in the form names are compared with: lowercased, and
// whether none of its characters has a letter case.
struct ZUNPRXESearchText {
    std::string folded;
    bool caseless = false;
};
ZUNPRXESearchText ZUNPRXEFoldSearchText(const std::string& text);

// Where the search text first occurs in the name, ignoring letter case (a
// UTF-16 offset into the case-folded name); none for an empty text, a
// missing name or no occurrence.
std::optional<std::size_t> ZUNPRXENameMatchPosition(const std::optional<std::string>& name,
                                                    const ZUNPRXESearchText& text);
// The same position, std::string::npos for none: the form a search over many
// names calls (an optional returned per name costs a store-forwarding stall
// on every miss).
std::size_t ZUNPRXENameMatchOffset(const std::optional<std::string>& name, const ZUNPRXESearchText& text);

// The records whose name contains the text ignoring case, those where it
// occurs earlier first (records with the same position keep their order).
template <typename Record>
std::vector<std::shared_ptr<Record>> ZUNPRXESearchByName(const std::vector<std::shared_ptr<Record>>& records,
                                                         const std::string& text) {
    struct Hit {
        std::size_t position;
        std::shared_ptr<Record> record;
    };
    std::vector<Hit> hits;
    const ZUNPRXESearchText folded = ZUNPRXEFoldSearchText(text);
    for (const auto& record : records) {
        if (!record) continue;
        const std::size_t position = ZUNPRXENameMatchOffset(record->name, folded);
        if (position != std::string::npos) hits.push_back({position, record});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.position < b.position; });
    std::vector<std::shared_ptr<Record>> found;
    found.reserve(hits.size());
    for (auto& hit : hits) found.push_back(std::move(hit.record));
    return found;
}

// The databases' search bar: screen-wide, fitted height, placeholder "搜索",
// blue tint, page-background image and a hairline along its bottom.
std::shared_ptr<UISearchBar> ZUNPRXEMakeSearchBar();
// A record cell's "选择" button (H4 font, hollow style); a tap calls touched.
std::shared_ptr<UIButton> ZUNPRXEMakePickButton(std::function<void()> touched);
// A hidden, centred empty label in the less dark text colour and H4 font.
std::shared_ptr<UILabel> ZUNPRXEMakeEmptyLabel(const std::string& text);
// The empty label of a search's results: "无搜索结果", grown by the vertical
// group spacing above and below.
std::shared_ptr<UILabel> ZUNPRXEMakeSearchEmptyLabel();
void ZUNPRXESizeSearchEmptyLabel(UILabel& label);

// Keeps a search's results clear of the keyboard: with every keyboard frame
// change the list's bottom content inset becomes the screen height minus the
// keyboard's top edge (at least 0), its other insets kept, and the scroll
// indicator insets follow. Stored on the object under the key; the list is
// held weakly.
void ZUNPRXEFollowKeyboardWithList(NSObject& object, const std::shared_ptr<UIScrollView>& list, const std::string& key);

// Places the search bar (when shown) right under the top layout guide and the
// filter bar's view under it (or at the guide without the search bar), and
// gives the list a top inset that clears both; the scroll indicators follow.
// Answers the filter bar's distance from the guide.
CGFloat ZUNPRXELayoutDatabase(CGFloat guideLength, const std::shared_ptr<UIView>& pageView, UISearchBar& searchBar,
                              ZUNRemoteParamsManager* manager, UIScrollView& list);

#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/Foundation/NSObject.h"
#include "Platform/UIKit/NSIndexPath.h"
#include "Sections/Shared/Comments/View/ZUNCommentTableViewCell.h"
#include "Sections/Shared/Comments/View/ZUNExpandableUserLabelView.h"

class UIView;
class ZUNCommentModel;
class ZUNCommentModelUploader;
class ZUNImageUploader;

// One table row: an item and its text state. heightCache holds the row's
// four text layouts (own / parent × collapsed / full, slot 2 × parent +
// expanded), each made on first use (when a cell shows the row) and kept
// until clearCache. measuredSizes (own, parent) are the texts' sizes measured
// for the row's height (the only source of it). pictureUploaders
// (own, parent) are the uploaders a cell's picture grids showed for the
// row's addresses, kept with those addresses (see PictureUploaders).
class ZUNCommentTableViewRowData : public NSObject {
public:
    // Uploaders made from picture addresses, kept while they are the ones
    // the addresses make: every address is a remote one (a file address
    // makes an uploader only while its file is there). Reused only for the
    // same addresses, so a changed list makes its uploaders afresh.
    struct PictureUploaders {
        std::vector<std::string> addresses;
        std::vector<std::shared_ptr<ZUNImageUploader>> uploaders;
    };

    bool expanded = false;
    bool parentExpanded = false;
    std::array<ZUNUserTextLayout, 4> heightCache;
    std::array<std::optional<ZUNCommentTableViewCell::TextSizes>, 2> measuredSizes;
    // Made when the row first keeps some: a row without pictures stays as
    // small as before (the heights fetch every line of a row ahead).
    std::unique_ptr<std::array<PictureUploaders, 2>> pictureUploaders;

    void clearCache() {
        heightCache = {};
        measuredSizes = {};
        pictureUploaders.reset();
    }
    // The comment model or uploader; null for a row of neither kind. Held by
    // the row itself, so reading it takes no count of owners.
    const std::shared_ptr<NSObject>& item() const { return item_; }

    // The uploaders of addresses, as a grid makes them from the addresses'
    // texts, taken from the slot (0 own, 1 parent) when it was made from the
    // same addresses; the slot takes the new ones (made in `made`) when every
    // address is a remote one.
    const std::vector<std::shared_ptr<ZUNImageUploader>>& pictureUploadersFor(
        std::size_t slot, const std::vector<std::string>& addresses,
        std::vector<std::shared_ptr<ZUNImageUploader>>& made);

    ZUNCommentTableViewRowData() = default;

protected:
    explicit ZUNCommentTableViewRowData(std::shared_ptr<NSObject> item) : item_(std::move(item)) {}

private:
    std::shared_ptr<NSObject> item_;
};

// A row's item is set once, with the row.
class ZUNCommentModelTableViewData : public ZUNCommentTableViewRowData {
public:
    explicit ZUNCommentModelTableViewData(std::shared_ptr<ZUNCommentModel> model);
    const std::shared_ptr<ZUNCommentModel> commentModel;
};

class ZUNCommentModelUploaderTableViewData : public ZUNCommentTableViewRowData {
public:
    explicit ZUNCommentModelUploaderTableViewData(std::shared_ptr<ZUNCommentModelUploader> uploader);
    const std::shared_ptr<ZUNCommentModelUploader> commentModelUploader;
};

// One named section. Destroying it takes its first-cell indicator off the
// table.
class ZUNCommentTableViewSectionData {
public:
    explicit ZUNCommentTableViewSectionData(std::string name) : name(std::move(name)) {}
    ~ZUNCommentTableViewSectionData();
    ZUNCommentTableViewSectionData(const ZUNCommentTableViewSectionData&) = delete;
    ZUNCommentTableViewSectionData& operator=(const ZUNCommentTableViewSectionData&) = delete;

    std::string name;
    std::vector<std::shared_ptr<ZUNCommentTableViewRowData>> commentModelOrUploaders;
    std::shared_ptr<UIView> firstCellIndicatorView;
};

// The rows of a comment list: comments and pending uploads in named sections,
// in the order the list shows them. Items going in and out are
// ZUNCommentModel and ZUNCommentModelUploader objects, matched by their own
// equality (comments by identifier, uploaders by their stored row id); an item
// already in a section is not inserted again. The comment table shows it and
// tells the table view what changed.
//
// Operations on a name that names no section do nothing and answer nothing
// (nullopt). Main thread only.
class ZUNCommentListManager : public NSObject {
public:
    using IndexSet = std::set<NSInteger>;
    using Items = std::vector<std::shared_ptr<NSObject>>;
    // What a deletion changed: the rows that went, the rows that lost their
    // quote (and their cached layouts), as they were numbered before.
    struct Deletion {
        std::vector<NSIndexPath> deleted;
        std::vector<NSIndexPath> reloaded;
    };
    // The rows a pending upload's replacement by its comment took and gave.
    struct Replacement {
        IndexSet removed;
        IndexSet inserted;
    };

    // Whether two items are the same comment or the same pending upload.
    static bool sameItem(const std::shared_ptr<NSObject>& a, const std::shared_ptr<NSObject>& b);

    const std::vector<std::unique_ptr<ZUNCommentTableViewSectionData>>& sections() const { return sections_; }
    ZUNCommentTableViewSectionData* section(const std::string& name) const;
    // The section of the name, added at the end when there is none.
    NSInteger addSectionWithName(const std::string& name);
    std::optional<NSInteger> sectionWithName(const std::string& name) const;
    std::string nameWithSection(NSInteger section) const;
    std::optional<Items> dataInSection(const std::string& name) const;
    // True when no section has a row.
    bool isEmpty() const;
    // Rows in the sections before the path's and after it, across sections.
    std::pair<NSInteger, NSInteger> rowsBeforeAndAfter(NSIndexPath path) const;

    // The items not yet in the section go in at the indexes (paired in order;
    // items beyond the indexes are dropped), each index less the items skipped
    // before it; answers the indexes they took.
    std::optional<IndexSet> insertData(const Items& items, const IndexSet& indexes, const std::string& name);
    // The first row of each item goes; answers the rows removed.
    std::optional<IndexSet> removeData(const Items& items, const std::string& name);
    // Empties the section, detaching the callbacks of its pending uploads.
    bool clearSection(const std::string& name);

    std::optional<NSIndexPath> indexPathForData(const std::shared_ptr<NSObject>& item, const std::string& name) const;
    std::optional<NSInteger> rowOfData(const std::shared_ptr<NSObject>& item, NSInteger section) const;
    // The row of a path, or null outside the rows.
    ZUNCommentTableViewRowData* rowAtIndexPath(NSIndexPath path) const;
    // The item of a row, or null.
    std::shared_ptr<NSObject> modelAtIndexPath(NSIndexPath path) const;
    // The comment of a comment row, null for another row or outside the rows.
    std::shared_ptr<ZUNCommentModel> commentAtIndexPath(NSIndexPath path) const;
    // Every comment row, in every section, equal to the comment, in section
    // and row order.
    std::vector<NSIndexPath> indexPathsEqualToModel(const std::shared_ptr<ZUNCommentModel>& model) const;
    // Every comment of those rows takes the state and count (and, with
    // disableLike given, whether it can be liked); answers the rows.
    std::vector<NSIndexPath> setLikeForModel(const std::shared_ptr<ZUNCommentModel>& model, bool liked,
                                             std::int64_t count, std::optional<bool> disableLike = std::nullopt);

    // The comment's rows go; rows quoting it (comments and pending uploads)
    // lose the quote and their cached layouts.
    Deletion deleteComment(const std::string& identifier);
    // The upload's row goes and the comment comes directly below the pending
    // uploads that remain; nullopt when the upload is not in the section or
    // there is no comment.
    std::optional<Replacement> replaceUploader(const std::shared_ptr<ZUNCommentModelUploader>& uploader,
                                               const std::shared_ptr<ZUNCommentModel>& comment,
                                               const std::string& name);
    // Every pending upload, section by section.
    std::vector<std::shared_ptr<ZUNCommentModelUploader>> pendingUploaders() const;

private:
    std::vector<std::unique_ptr<ZUNCommentTableViewSectionData>> sections_;
};

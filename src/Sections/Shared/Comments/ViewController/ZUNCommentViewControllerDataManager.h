#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

class UIColor;
class UIView;
class ZUNCommentModel;
class ZUNCommentModelUploader;
class ZUNCommentTableViewCell;
class ZUNCommentTableViewController;
class ZUNInputCommentViewController;

// The base of the managers that decide what a comment list shows: its named
// sections, how the first comments and the next pages load, the total count
// (always the server's last figure, never counted locally) and how a cell is
// filled. It holds the target (type, id, side tag), the paging cursor and the
// batch size; its hooks do nothing. A row item is a ZUNCommentModel or a
// ZUNCommentModelUploader (null for a row of neither kind).
//
// Requests go through ZUNHTTPInterfaceManager's typed comment calls (the id
// and type as escaped path segments). Main thread only; the server's answers
// arrive there.
class ZUNCommentViewControllerDataManager : public NSObject {
public:
    // The sections of the regular mode (setupForRegularMode), shared by the
    // managers that use it.
    static constexpr const char* kHotSectionName = "Hot";
    static constexpr const char* kNewSectionName = "New";

    using Comments = std::vector<std::shared_ptr<ZUNCommentModel>>;
    using Block = std::function<void()>;
    using FailureBlock =
        std::function<void(const std::optional<std::string>& status, const std::optional<std::string>& message)>;

    ZUNCommentViewControllerDataManager() = default;
    ~ZUNCommentViewControllerDataManager() override = default;

    // The table the manager fills (held weakly).
    std::shared_ptr<ZUNCommentTableViewController> tableViewController() const { return tableViewController_.lock(); }
    void setTableViewController(const std::shared_ptr<ZUNCommentTableViewController>& controller) {
        tableViewController_ = controller;
    }
    // The composer of the same area (held weakly): set-up points it at the
    // target.
    std::shared_ptr<ZUNInputCommentViewController> inputCommentViewController() const {
        return inputCommentViewController_.lock();
    }
    void setInputCommentViewController(const std::shared_ptr<ZUNInputCommentViewController>& controller) {
        inputCommentViewController_ = controller;
    }

    std::uint64_t commentBatchCount = 10;
    std::optional<std::string> objId;
    std::optional<std::string> type;
    std::optional<std::string> tag;
    std::uint64_t currentCommentCursor = 0;
    Block totalCommentCountChangedBlock;

    std::uint64_t totalCommentCount() const { return totalCommentCount_; }
    // A different value is stored, then totalCommentCountDidChanged and the
    // block run; an equal one changes nothing.
    void setTotalCommentCount(std::uint64_t count);

    // Hooks.
    virtual void setupWithCompletion(Block completion) { (void)completion; }
    virtual void willSendComment(const std::shared_ptr<ZUNCommentModelUploader>&) {}
    virtual void didSendComment(const std::shared_ptr<ZUNCommentModelUploader>&) {}
    virtual bool canDeleteComment(const std::shared_ptr<ZUNCommentModel>&) { return true; }
    virtual void didDeleteComment(const std::shared_ptr<ZUNCommentModel>&) {}
    virtual void setupLoadingMore() {}
    virtual void totalCommentCountDidChanged() {}
    virtual void commentDidChangeLiked(const std::shared_ptr<ZUNCommentModel>&) {}
    // Once, when the table is given this manager: register other cell
    // classes with the table view here.
    virtual void prepare() {}
    virtual CGFloat adjustedEstimatedCellHeight(CGFloat height, const std::shared_ptr<NSObject>& item) {
        (void)item;
        return height;
    }
    // None or empty: the table's standard comment cell.
    virtual std::optional<std::string> customCellReuseIdentifierForData(const std::shared_ptr<NSObject>& item) {
        (void)item;
        return std::nullopt;
    }
    // Fills a comment cell from a comment or a pending upload: header, quoted
    // parent, like button (comments) or retry bar (uploads that failed
    // before), reply buttons and image strips.
    virtual void setupUIForCell(ZUNCommentTableViewCell& cell, const std::shared_ptr<NSObject>& item);

    // Pages of comments. Asks `pageSize` comments from the cursor (when
    // useCurrentCommentCursor; the cursor moves by every comment received)
    // or from the number already listed, keeps those neither listed nor in
    // the accumulator, and asks again until `require` new ones have arrived.
    // A page that brings nothing new ends the paging: an empty page always,
    // and without the cursor also a page of repeats (asking the same offset
    // again would bring the same page for ever). A failure after some
    // comments arrived counts as success; with none, failure gets the
    // failure's status and message. Exactly one of the blocks runs, once.
    void loadMoreComment(std::shared_ptr<Comments> accumulator, const Comments& currentModels, std::uint64_t pageSize,
                         std::uint64_t require, const std::optional<std::string>& directCommentOf,
                         const std::optional<std::string>& excludeDirectCommentOf,
                         const std::optional<std::string>& tag, Block success, FailureBlock failure,
                         bool useCurrentCommentCursor);

    // The first page with the hot comments: the newest `count` comments (the
    // total count taken from the answer); then, when the target has at least
    // minimumCountToShowHotSection comments, the maximumHotCount hot ones with
    // at least minimumLikeCount likes. Failures only stop early. completion
    // runs once, when everything that will arrive has arrived.
    void loadNewAndHotCommentModels(std::shared_ptr<Comments> newComments, std::shared_ptr<Comments> hotComments,
                                    std::shared_ptr<std::vector<Json>> responseObjects, std::uint64_t count,
                                    const std::optional<std::string>& directCommentOf,
                                    const std::optional<std::string>& excludeDirectCommentOf,
                                    const std::optional<std::string>& tag, Block completion);

    // Views shared by the managers.
    std::shared_ptr<UIView> createFirstCellIndicatorWithTitle(const std::string& title,
                                                              const std::shared_ptr<UIColor>& color) const;
    // The sections "Hot" (tag "热") and "New" (tag "新").
    void setupForRegularMode();
    std::shared_ptr<UIView> createTitleViewAsRegularModeWithTitle(const std::string& title) const;
    // format has one "%@" for the count; the label (tag 99) hides at 0.
    void updateCommentCountLabelWithFormat(const std::string& format);
    void totalCommentCountDidChangedAsRegularModeWithFormat(const std::string& format) {
        updateCommentCountLabelWithFormat(format);
    }

    static constexpr long kCommentCountLabelTag = 99;

private:
    std::weak_ptr<ZUNCommentTableViewController> tableViewController_;
    std::weak_ptr<ZUNInputCommentViewController> inputCommentViewController_;
    std::uint64_t totalCommentCount_ = 0;
};

#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Sections/Shared/Comments/ViewController/ZUNCommentViewControllerDataManager.h"

class NSNotification;
class UILabel;
class ZUNDropdownButton;
class ZUNMenuView;

// One comment object per comment id, shared by the three groups of a debate
// article, so a like or a removed quote made through one group shows in the
// others. Main thread only.
class ZUNCommentViewControllerPKArticleCommentModelPool : public NSObject {
public:
    using Items = std::vector<std::shared_ptr<NSObject>>;

    std::map<std::string, std::shared_ptr<ZUNCommentModel>> commentModels;

    // The pooled comment of the same id; a comment not pooled yet (or
    // without an id) is stored and answered as it is.
    std::shared_ptr<ZUNCommentModel> uniqueCommentModel(const std::shared_ptr<ZUNCommentModel>& model);
    void deleteCommentModel(const std::shared_ptr<ZUNCommentModel>& model);
    // Unfinished, uncancelled uploaders first, in order; then the comments in
    // order, each as its pooled object, a finished uploader as the pooled
    // object of its comment. Cancelled unfinished uploaders are dropped, and
    // a comment already gathered is not listed twice.
    Items gatherCommentModels(const Items& items);
};

// The rows of one group while another group is shown, and its load-more
// footer state (0 normal, 1 reached the end, 2 failed).
class ZUNCommentViewControllerPKArticleData : public NSObject {
public:
    using Items = std::vector<std::shared_ptr<NSObject>>;

    Items hottestData;
    Items newestData;
    std::int64_t scrollViewState = 0;

    // Drops the deleted comment (a finished uploader counts as its comment)
    // and clears the quote of every comment and uploader answering it; an
    // unfinished uploader is never dropped.
    void deleteCommentModel(const std::shared_ptr<ZUNCommentModel>& model);
};

// The comment list of a debate article: three groups (both sides "双方评论",
// the red side "红方评论" with tag "article-pk0", the blue side "蓝方评论"
// with "article-pk1"), all loaded when the area opens and switched by the
// dropdown in the title bar, which also shows the total ("共%@条评论", hidden
// at 0). Each group keeps its own rows and footer state; the groups share one
// object per comment id (the pool). Stored failed comments of the current
// user go to the top of the group of both sides and of their own side, and
// those of the shown group are sent again at once. A comment sent for the
// side not shown is posted without a row and shows only in the count.
//
// Requests go through the base's typed loads with the group's tag. Main
// thread only, except the store read of set-up (a global queue; its results
// are put in place on the main queue). Observes the store's notification,
// the keyboard and the comment table's scrolling from set-up until
// destroyed.
//
// The group menu slides out of the title bar (0.25 s) inside a clipping
// container that lies in the comment area's view just below the composer
// (the table's view without a composer): downward under the button, or
// upward above it when less than the menu's height of the table is left
// below. It slides back and the container hides when it closes: by the
// button, a chosen row, the keyboard showing or the table scrolling.
class ZUNCommentViewControllerPKArticleDataManager : public ZUNCommentViewControllerDataManager {
public:
    using Items = std::vector<std::shared_ptr<NSObject>>;
    static constexpr const char* kRedTag = "article-pk0";
    static constexpr const char* kBlueTag = "article-pk1";
    static constexpr long kParentSideImageViewTag = 888;

    ZUNCommentViewControllerPKArticleDataManager();
    ~ZUNCommentViewControllerPKArticleDataManager() override;

    // Hooks of the base.
    void setupWithCompletion(Block completion) override;
    void willSendComment(const std::shared_ptr<ZUNCommentModelUploader>& uploader) override;
    void didDeleteComment(const std::shared_ptr<ZUNCommentModel>& model) override;
    void setupLoadingMore() override;
    void totalCommentCountDidChanged() override;
    void commentDidChangeLiked(const std::shared_ptr<ZUNCommentModel>&) override {}
    void setupUIForCell(ZUNCommentTableViewCell& cell, const std::shared_ptr<NSObject>& item) override;

    const std::array<std::shared_ptr<ZUNCommentViewControllerPKArticleData>, 3>& allData() const { return allData_; }
    const std::shared_ptr<ZUNCommentViewControllerPKArticleCommentModelPool>& pool() const { return pool_; }

    // None for 0, "article-pk0" for 1, "article-pk1" for any other value.
    static std::optional<std::string> tagForGroup(std::int64_t group);
    std::int64_t currentGroup() const { return currentGroup_; }
    // Saves the shown group's rows, then shows the other group's rows and
    // footer state; a load-more still running for the old group is dropped.
    void setCurrentGroup(std::int64_t group);
    void syncData();
    void syncDataFromCommentTable();
    // Sends every uploader of the shown group's newest rows again.
    void uploadUploaders();
    std::uint64_t loadingMoreSequenceNumber() const { return loadingMoreSequenceNumber_; }
    bool loadingMore() const { return loadingMore_; }

    // Title bar.
    void setupTitleView();
    void updateButton();
    void openMenu();
    void closeMenu();
    bool menuOpen() const { return menuOpen_; }
    bool showMenuAtTop() const { return showMenuAtTop_; }
    const std::shared_ptr<UIView>& menuViewContainerView() const { return menuViewContainerView_; }
    // Places the container under (or above) the button where it is now.
    void updateMenuViewContainerFrame();
    const std::shared_ptr<ZUNDropdownButton>& button() const { return button_; }
    const std::shared_ptr<ZUNMenuView>& menuView() const { return menuView_; }
    const std::shared_ptr<UILabel>& commentCountLabel() const { return commentCountLabel_; }
    CGFloat menuHeight() const;
    // Marks the quoted parent's side (image view tag 888 beside its name).
    void setupUIForPKArticleForParent(ZUNCommentTableViewCell& cell, bool red);
    void keyboardWillShow(const NSNotification& notification);
    void commentModelUploaderDatabaseChanged(const NSNotification&) {}

private:
    std::shared_ptr<ZUNCommentViewControllerPKArticleData> current() const {
        return allData_[static_cast<size_t>(currentGroup_)];
    }
    Items rowsOfSection(const std::string& name) const;
    void setFooterState(std::int64_t state);

    std::array<std::shared_ptr<ZUNCommentViewControllerPKArticleData>, 3> allData_;
    std::shared_ptr<ZUNCommentViewControllerPKArticleCommentModelPool> pool_;
    std::int64_t currentGroup_ = 0;
    std::uint64_t loadingMoreSequenceNumber_ = 0;
    bool loadingMore_ = false;
    bool menuOpen_ = false;
    bool showMenuAtTop_ = false;
    bool observing_ = false;
    std::shared_ptr<ZUNDropdownButton> button_;
    std::shared_ptr<ZUNMenuView> menuView_;
    std::shared_ptr<UIView> menuViewContainerView_;
    std::shared_ptr<UILabel> commentCountLabel_;
};

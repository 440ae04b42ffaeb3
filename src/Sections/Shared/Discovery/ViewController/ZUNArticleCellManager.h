#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/CoreGraphics/UIGeometry.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/NSIndexPath.h"

class NSNotification;
class UICollectionView;
class UICollectionViewCell;
class UITableView;
class UITableViewCell;
class UIViewController;
class ZUNNewsModel;

// Fills a list of articles in a collection view or a table view: the owner
// forwards its data-source and delegate questions here and hands over pages
// of news models. One section; cells of the article view of each style
// (ZUNArticleCollectionViewCell / ZUNArticleTableViewCell, the empty
// placeholder cell for a style without a view), the screen's width by the
// style's height estimate; a tap marks the article read, opens its entry from
// the owner (behind the login for encounter articles) and starts its search
// activity. View counts: a page is shown with the larger of the server's and
// the stored counts; a later change of a stored count updates every matching
// article and tells the owner (shouldUpdateArticleBlock) the index of each.
// Every page is indexed for search.
//
// A page is appended once the view-count store has answered (on the main
// thread); the completion runs then, or at once for an empty page, and
// owners reload their view in it. A page handed over before cleanAllData is
// not appended when its answer comes after it (its completion still runs):
// a reload while a later page is on its way shows no stale rows.
//
// The view and the owner are held weakly; without its view the manager
// answers null cells. Main thread only.
class ZUNArticleCellManager : public NSObject {
public:
    using Completion = std::function<void()>;

    explicit ZUNArticleCellManager(PassKey<ZUNArticleCellManager>);
    ~ZUNArticleCellManager() override;

    // The first page (a JSON array of article objects; null or anything else
    // is no page) goes through addMoreNews with the completion.
    static std::shared_ptr<ZUNArticleCellManager> initWithCollectionView(
        const std::shared_ptr<UICollectionView>& collectionView, const Json& infos,
        const std::shared_ptr<UIViewController>& delegate, Completion completion);
    static std::shared_ptr<ZUNArticleCellManager> initWithTableView(const std::shared_ptr<UITableView>& tableView,
                                                                    const Json& infos,
                                                                    const std::shared_ptr<UIViewController>& delegate,
                                                                    Completion completion);

    std::shared_ptr<UIViewController> delegate() const { return delegate_.lock(); }
    std::shared_ptr<UICollectionView> collectionView() const { return collectionView_.lock(); }
    std::shared_ptr<UITableView> tableView() const { return tableView_.lock(); }
    const std::vector<std::shared_ptr<ZUNNewsModel>>& datasource() const { return datasource_; }
    bool isCollectionViewCell() const { return isCollectionViewCell_; }
    bool needTagVisited() const { return needTagVisited_; }
    void setNeedTagVisited(bool need) { needTagVisited_ = need; }
    // Told the index of each article whose view count just changed.
    std::function<void(std::size_t index)> shouldUpdateArticleBlock;

    // The article objects of a JSON array as news models (each of its
    // style's class); elements that do not map are left out.
    static std::vector<std::shared_ptr<ZUNNewsModel>> newsModelsOfArray(const Json& infos);

    // Brings the models' view counts up to date from the view-count store
    // (the larger of the stored and the server's count); completed is called
    // on the main thread when they are.
    static void updateViewCountsForNewsModels(const std::vector<std::shared_ptr<ZUNNewsModel>>& news,
                                              std::function<void()> completed);

    void addMoreNews(std::vector<std::shared_ptr<ZUNNewsModel>> news, Completion completion);
    void cleanAllData();
    // The models whose identifier no listed model has; a model without an
    // identifier always passes.
    std::vector<std::shared_ptr<ZUNNewsModel>> uniqueArticles(
        const std::vector<std::shared_ptr<ZUNNewsModel>>& news) const;
    // Table variant only: drops the row's model (the owner deletes the row).
    void removeItemAtIndexPath(NSIndexPath indexPath);

    NSInteger numberOfSections() const { return 1; }
    NSInteger numberOfItemsInSection(NSInteger section) const;
    // Collection variant: the filled cell; null beyond the list or without a view.
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(NSIndexPath indexPath);
    // Table variant: the same for a row.
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(NSIndexPath indexPath);
    // Screen width by the style's estimate (0 without a view or beyond the list).
    CGSize sizeForItemAtIndexPath(NSIndexPath indexPath) const;
    CGFloat minimumLineSpacingForSectionAtIndex(NSInteger section) const;
    bool shouldHighlightItemAtIndexPath(NSIndexPath) const { return true; }
    void didSelectItemAtIndexPath(NSIndexPath indexPath);
    void deselectItemAtIndexPath(NSIndexPath indexPath, bool animated);
    void viewWillAppearAction(bool animated);
    std::shared_ptr<ZUNNewsModel> itemForIndexPath(NSIndexPath indexPath) const;
    bool shouldShowSeperatorForIndexPath(NSIndexPath indexPath) const;
    UIEdgeInsets seperatorInsetsForIndexPath(NSIndexPath indexPath) const;
    void articleViewCountChangedNotification(const NSNotification& notification);

private:
    void start(const Json& infos, const std::shared_ptr<UIViewController>& delegate, Completion completion);

    std::weak_ptr<UIViewController> delegate_;
    std::weak_ptr<UICollectionView> collectionView_;
    std::weak_ptr<UITableView> tableView_;
    std::vector<std::shared_ptr<ZUNNewsModel>> datasource_;
    bool isCollectionViewCell_ = false;
    bool needTagVisited_ = true;
    // Raised by cleanAllData: pages handed over before it are not appended.
    std::uint64_t generation_ = 0;
};

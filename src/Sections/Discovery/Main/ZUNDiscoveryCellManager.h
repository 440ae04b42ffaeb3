#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/UIGeometry.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/UIKit/NSIndexPath.h"
#include "Platform/UIKit/UIViewControllerPreviewing.h"

class UICollectionReusableView;
class UICollectionView;
class UICollectionViewCell;
class UIViewController;
class ZUNArticleCellManager;
class ZUNDiscoverySectionManager;
class ZUNNewsModel;

// Everything of the discovery page's collection view below the banner. From
// one discovery answer it builds the blocks that "fields" lists (each a
// section manager made by the factory, with the answer's object of that name
// as its raw data), fetches two blocks of its own (people to meet,
// "encounter", at the front; the weekly flower board, "present-flower", right
// after it), and keeps the endless article list ("articles", title
// "新闻八卦") as the last section.
//
// Collection sections: 0 is the banner's (no items; the page answers its
// header), 1 … n the blocks in `sections` (the block at position k has
// baseSection k + 1, always), n + 1 the articles. Every question of the
// collection view about a section goes to its owner; the banner section
// gets neutral answers.
//
// Changes of one block (the encounter and flower blocks coming, going or
// changing) insert, delete or reload just that section while the collection
// view is in a window; off screen the whole collection view reloads.
//
// The flower board is asked for once ("weekly", the top 10) and shown two
// places at a time: every load moves on by two, 0-1, 2-3, … 8-9, 0-1; a
// board of fewer than 10 changes nothing. Places are numbered over the whole
// board (equal counts share a place).
//
// The page makes a new cell manager for every first-page answer and calls
// cleanAllData on the old one. The collection view and the page are held
// weakly; request callbacks hold the manager weakly. Main thread only.
class ZUNDiscoveryCellManager : public NSObject, public UIViewControllerPreviewingDelegate {
public:
    // What makes the block for a name (the section managers' factory unless
    // the maker gives another): none leaves the name out.
    using SectionFactory = std::function<std::shared_ptr<ZUNDiscoverySectionManager>(
        const std::string& name, const std::shared_ptr<UICollectionView>& collectionView,
        const std::shared_ptr<UIViewController>& viewController)>;

    static constexpr const char* kArticleSectionTitle = "新闻八卦";
    static constexpr const char* kEncounterName = "encounter";
    static constexpr const char* kPresentFlowerName = "present-flower";
    static constexpr const char* kFlowerCategory = "weekly";
    // Entries of the weekly board asked for, and shown per load.
    static constexpr std::int64_t kFlowerBoardSize = 10;
    static constexpr std::int64_t kFlowerSliceSize = 2;

    // initWithCollectionView:info:delegate: registers the title and footer
    // views, builds the blocks of "fields" and the article list from the
    // answer, registers for previews (systems from 9.0) and listens to login
    // changes (each reloads the encounter block).
    static std::shared_ptr<ZUNDiscoveryCellManager> initWithCollectionView(
        const std::shared_ptr<UICollectionView>& collectionView, const Json& info,
        const std::shared_ptr<UIViewController>& delegate, SectionFactory factory = {});

    ZUNDiscoveryCellManager();
    ~ZUNDiscoveryCellManager() override;

    std::shared_ptr<UIViewController> delegate() const { return delegate_.lock(); }
    std::shared_ptr<UICollectionView> collectionView() const { return collectionView_.lock(); }
    const std::vector<std::shared_ptr<ZUNDiscoverySectionManager>>& sections() const { return sections_; }
    const std::shared_ptr<ZUNArticleCellManager>& articleCellManager() const { return articleCellManager_; }
    const Json& rawFlowerRankingData() const { return rawFlowerRankingData_; }
    std::int64_t lastStartingIndexOfFlowerRankingData() const { return lastStartingIndexOfFlowerRankingData_; }
    // The articles' collection section: the number of blocks + 1.
    NSInteger articleSection() const { return static_cast<NSInteger>(sections_.size()) + 1; }
    // The block at that position of `sections`, or none.
    std::shared_ptr<ZUNDiscoverySectionManager> managerForIndex(NSInteger index) const;
    const std::shared_ptr<UIViewControllerPreviewing>& previewingContext() const { return previewingContext_; }

    // The page's questions, by collection section.
    NSInteger numberOfSections() const;
    NSInteger numberOfItemsInSection(NSInteger section);
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(NSIndexPath indexPath);
    CGSize sizeForItemAtIndexPath(NSIndexPath indexPath);
    CGFloat minimumLineSpacingForSectionAtIndex(NSInteger section);
    CGFloat minimumInteritemSpacingForSectionAtIndex(NSInteger section);
    UIEdgeInsets insetForSectionAtIndex(NSInteger section);
    CGSize referenceSizeForHeaderInSection(NSInteger section);
    CGSize referenceSizeForFooterInSection(NSInteger section);
    std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(const std::string& kind,
                                                                                NSIndexPath indexPath);
    void didSelectItemAtIndexPath(NSIndexPath indexPath);
    bool shouldHighlightItemAtIndexPath(NSIndexPath indexPath);
    void didUnhighlightItemAtIndexPath(NSIndexPath indexPath);
    UIEdgeInsets insetForSeperatorAtIndexPath(NSIndexPath indexPath);
    bool shouldShowSeperatorAtIndexPath(NSIndexPath indexPath);

    // Hands a later page to the article list; the completion runs once the
    // list has appended it (see ZUNArticleCellManager::addMoreNews).
    void addMoreNews(std::vector<std::shared_ptr<ZUNNewsModel>> news, std::function<void()> completion);
    // The articles of a page that the list does not hold yet.
    std::vector<std::shared_ptr<ZUNNewsModel>> uniqueArticles(
        const std::vector<std::shared_ptr<ZUNNewsModel>>& news) const;
    // On the next main-queue turn: redraws that article when it is on screen.
    void reloadArticleAtIndex(std::size_t index);
    // Empties the article list (pages still on their way are not appended).
    void cleanAllData();
    void viewWillAppearAction(bool animated);

    // Asks for the people to meet: users add or update the block, an answer
    // without users removes it, a failure redraws it as it is.
    void reloadEncounterSection();
    void removeEncounterSection();
    // The stored board again, or the board from the server when none is held.
    void reloadPresentFlowerSection();
    // Forgets the stored board and asks for it again.
    void refreshPresentFlowerSection();
    void loadPresentFlowerSectionWithRawData(const Json& rawData);

    // Previews: the first block whose footer lies under the location offers
    // the screen its footer leads to; articles offer none.
    void registerPeek();
    std::shared_ptr<UIViewController> previewingContextViewControllerForLocation(
        const std::shared_ptr<UIViewControllerPreviewing>& context, CGPoint location) override;
    void previewingContextCommitViewController(const std::shared_ptr<UIViewControllerPreviewing>& context,
                                               const std::shared_ptr<UIViewController>& controller) override;

private:
    void setupCollectionView(const std::shared_ptr<UICollectionView>& collectionView);
    void setupModelWithInfo(const Json& info);
    void setupArticleCellManager(const Json& info);
    std::shared_ptr<ZUNDiscoverySectionManager> makeSection(const std::string& name) const;
    // The first block of that name, its position in `sections`.
    std::optional<std::size_t> positionOfSection(const std::string& name) const;
    // Sets baseSection of every block from its position.
    void renumberSections();
    // Reloads one collection section in a window, everything off screen.
    void reloadCollectionSection(NSInteger section);
    void encounterAnswered(const Json& encounter);
    void encounterFailed();

    std::weak_ptr<UIViewController> delegate_;
    std::weak_ptr<UICollectionView> collectionView_;
    std::vector<std::shared_ptr<ZUNDiscoverySectionManager>> sections_;
    std::shared_ptr<ZUNArticleCellManager> articleCellManager_;
    Json rawFlowerRankingData_;
    std::int64_t lastStartingIndexOfFlowerRankingData_ = 0;
    SectionFactory factory_;
    std::shared_ptr<UIViewControllerPreviewing> previewingContext_;
};

// The header, the tab strip and the introduction row of an expert area's
// list (see ZUNExpertHelpTableViewController.h).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNAvatarImageView.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/PageFlow/UIViewController+CommonPageFlow.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "General/Web/WebPage/ZUNUIWebView.h"
#include "General/Web/WebPage/ZUNWebViewController.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/ExpertHelp/Area/ZUNExpertHelpEntryListViewController.h"
#include "Sections/ExpertHelp/Area/ZUNExpertHelpTableViewController.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpJoinedModel.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpModel.h"
#include "Sections/Shared/ExpertHelp/View/ZUNExpertHelpTableHeaderView.h"
#include "Sections/Shared/ExpertHelp/View/ZUNExpertHelpTableSectionView.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

CGSize screenSize() {
    return UIScreen::mainScreen()->bounds().size;
}

}  // namespace

void ZUNExpertHelpTableViewController::setupTableSectionView(const std::optional<std::string>& tabTitle) {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string first = tabTitle && !tabTitle->empty() ? *tabTitle : std::string(kIntroductionTabTitle);
    firstSectionView_ =
        ZUNExpertHelpTableSectionView::initWithSectionTitle({first, ZUNExpertHelpTableSectionView::kQuestionTabTitle});
    const auto change = getIndexChangeBlock();
    firstSectionView_->setIndexChangeBlock(change);
    const long index = NSUserDefaults::standardUserDefaults()->boolForKey(ZUNExpertHelpTableSectionView::kPopTipsKey);
    firstSectionView_->setSelectedSegmentIndex(index, false);
    change(index);
}

void ZUNExpertHelpTableViewController::setupTableHeaderViewWithHiddenMoreButton(bool hidden) {
    ZUN_ASSERT_MAIN_THREAD();
    headerView_ = ZUNExpertHelpTableHeaderView::initWithFrame(CGRectMake(0, 0, screenSize().width, 450));
    bool hideMore = hidden;
    auto container = containerViewController.lock();
    if (auto navigation = container ? container->navigationController() : navigationController()) {
        for (const auto& screen : navigation->viewControllers())
            if (std::dynamic_pointer_cast<ZUNExpertHelpEntryListViewController>(screen)) hideMore = true;
    }
    headerView_->moreButton()->setHidden(hideMore);
    std::weak_ptr<ZUNExpertHelpTableViewController> weakSelf = self<ZUNExpertHelpTableViewController>();
    headerView_->touchJoinedBlock = bindWeak(weakSelf, &ZUNExpertHelpTableViewController::switchToQuestionZone);
    headerView_->moreTopicBlock = [weakSelf](const std::shared_ptr<UIButton>& button) {
        auto list = weakSelf.lock();
        if (!list) return;
        auto areas = std::make_shared<ZUNExpertHelpEntryListViewController>();
        areas->setGameId(list->gameId);
        if (!list->helpId().empty()) areas->setExcludedHelpIds({list->helpId()});
        if (button) areas->setTitle(button->titleForState(UIControlStateNormal));
        auto page = list->containerViewController.lock();
        auto navigation = page ? page->navigationController() : list->navigationController();
        if (navigation) navigation->pushViewController(areas, true);
    };
    tableView()->setTableHeaderView(headerView_);
}

void ZUNExpertHelpTableViewController::updateHeaderWithInfo(const std::shared_ptr<ZUNExpertHelpModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!model || !headerView_) return;
    std::weak_ptr<ZUNExpertHelpTableHeaderView> weakHeader = headerView_;
    const std::optional<NSURL> banner = model->bannerURL ? NSURL::URLWithString(*model->bannerURL) : std::nullopt;
    zun_setImageWithLightDefaultPlaceholderWithURL(headerView_->bannerImageView(), banner, ZUNDefaultPlaceholderSize(0),
                                                   [weakHeader](const auto& image, const auto&, auto, const auto&) {
                                                       auto header = weakHeader.lock();
                                                       if (header && image) header->setBlurForJoinBackgroundImageView();
                                                   });
    headerView_->setTopic(model->topic);
    const CGFloat side = screenSize().width * 150 / 720;
    const auto& expert = model->expert;
    zun_setImageWithDefaultUserAvatarPlaceholderWithURL(
        headerView_->avatarImageView(), expert ? expert->avatarURL() : std::nullopt, CGSizeMake(side, side), nullptr);
    headerView_->setNickName(expert ? expert->nickname : std::nullopt);
    headerView_->setIdentifier(model->expertDetail);
    headerView_->setAttributes(model->attributes);
    heightOfHeadView_ = headerView_->getHeight();
    headerView_->setFrame(CGRectMake(0, 0, screenSize().width, heightOfHeadView_));
    tableView()->setTableHeaderView(headerView_);
    titleName_ = model->title.value_or("");
    std::weak_ptr<ZUNExpertHelpTableViewController> weakSelf = self<ZUNExpertHelpTableViewController>();
    const std::string expertUserId = expert && expert->userId ? *expert->userId : std::string();
    headerView_->touchAvatarBlock = [weakSelf, expertUserId] {
        auto list = weakSelf.lock();
        if (!list || expertUserId.empty()) return;
        auto page = list->containerViewController.lock();
        gotoUserHomePageWithUid(page ? page : list->self<UIViewController>(), expertUserId);
    };
    tableView()->reloadData();
}

void ZUNExpertHelpTableViewController::loadJoinedInfo() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNExpertHelpTableViewController> weakSelf = self<ZUNExpertHelpTableViewController>();
    manager_->getJoinWithHelpId(
        helpId_,
        [weakSelf](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto list = weakSelf.lock();
            if (!list) return;
            auto joined = response ? ZUNExpertHelpJoinedModel::modelFromJSON(response->responseObject()) : nullptr;
            if (!joined) return;
            if (list->isLoadHomePageSuccess_) {
                if (list->headerView_) list->headerView_->updateJoinedInfo(joined);
            } else {
                list->pendingJoinedInfo_ = joined;
            }
        },
        [weakSelf](const auto&) {
            auto list = weakSelf.lock();
            if (list && list->headerView_) list->headerView_->updateJoinedInfo(nullptr);
        });
}

void ZUNExpertHelpTableViewController::applyPendingJoinedInfo() {
    if (!isLoadHomePageSuccess_ || !pendingJoinedInfo_) return;
    auto joined = std::move(pendingJoinedInfo_);
    pendingJoinedInfo_ = nullptr;
    if (headerView_) headerView_->updateJoinedInfo(joined);
}

std::function<void(long)> ZUNExpertHelpTableViewController::getIndexChangeBlock() {
    std::weak_ptr<ZUNExpertHelpTableViewController> weakSelf = self<ZUNExpertHelpTableViewController>();
    return [weakSelf](long index) {
        auto list = weakSelf.lock();
        if (!list || !list->isViewLoaded()) return;
        auto table = list->tableView();
        const NSInteger previous = list->currentIndex_;
        const double screenHeight = screenSize().height;
        if (index == 1 && previous == 1) {
            list->refreshData();
        } else {
            zun_infiniteScrollingSetNormal(*table);
            if (index != 0 || previous != 1) {
                list->setCurrentIndex(index);
                table->reloadData();
            } else {
                // Back to the introduction: start where the questions were,
                // then move to where the introduction was left. Both offsets
                // are taken before the moves, which report themselves to
                // scrollViewDidScroll.
                const double qa = list->qaYOffset_;
                const double introduce = list->introduceYOffset_;
                const bool follow = qa > 0 && table->contentSize().height > screenHeight;
                list->setCurrentIndex(0);
                table->reloadData();
                table->setContentOffset(CGPointMake(0, qa), false);
                std::weak_ptr<UITableView> weakTable = table;
                UIView::animateWithDuration(
                    0.25,
                    [weakTable, introduce, screenHeight] {
                        auto scroll = weakTable.lock();
                        if (!scroll) return;
                        if (scroll->contentSize().height < introduce + screenHeight)
                            scroll->setContentSize(CGSizeMake(scroll->contentSize().width, introduce + screenHeight));
                        scroll->setContentOffset(CGPointMake(0, introduce), true);
                    },
                    [weakSelf, weakTable, follow, qa, screenHeight](bool) {
                        auto later = weakSelf.lock();
                        auto scroll = weakTable.lock();
                        if (!later || !scroll) return;
                        if (follow && scroll->contentSize().height > screenHeight) {
                            later->introduceYOffset_ = qa;
                            scroll->setContentOffset(CGPointMake(0, qa), true);
                        }
                    });
            }
        }
        if (index != 1) return;
        if (list->firstSectionView_) list->firstSectionView_->setupPopTipView();
        if (list->isLoadHomePageSuccess_ && !list->dataSource_.empty() && table->numberOfRowsInSection(0) > 0)
            table->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0), UITableViewScrollPositionTop, true);
        const double qa = list->qaYOffset_;
        if (qa < 0 && screenHeight >= table->contentSize().height) {
            table->setContentOffset(CGPointMake(0, list->introduceYOffset_), false);
            std::weak_ptr<UITableView> weakTable = table;
            UIView::animateWithDuration(0.5, [weakTable, qa] {
                if (auto scroll = weakTable.lock()) scroll->setContentOffset(CGPointMake(0, qa));
            });
        }
    };
}

void ZUNExpertHelpTableViewController::switchToQuestionZone() {
    if (!firstSectionView_) {  // no tab strip yet: the questions show at once
        setCurrentIndex(1);
        if (isViewLoaded()) tableView()->reloadData();
        return;
    }
    firstSectionView_->setSelectedSegmentIndex(1, false);
    getIndexChangeBlock()(1);
}

bool ZUNExpertHelpTableViewController::isFullScreen() const {
    return articleViewController_ && articleViewController_->isFullScreen();
}

std::shared_ptr<UIView> ZUNExpertHelpTableViewController::viewForHeaderInSection(UITableView&, NSInteger section) {
    if (section != 0 || !isLoadHomePageSuccess_) return nullptr;
    return firstSectionView_;
}

CGFloat ZUNExpertHelpTableViewController::heightForHeaderInSection(UITableView&, NSInteger section) {
    if (section != 0 || !isLoadHomePageSuccess_ || !firstSectionView_ || !css_) return 0;
    return css_->zunTabControlHeight();
}

void ZUNExpertHelpTableViewController::scrollViewDidScroll(UIScrollView& scrollView) {
    const double y = scrollView.contentOffset().y;
    if (currentIndex_ == 1) {
        qaYOffset_ = y;
    } else {
        setArticleViewControllerYOffset();
        introduceYOffset_ = y;
    }
    if (!headerView_ || !css_) return;
    // The banner stretches to fill the gap above the header when pulled.
    const double banner = headerView_->getBannerHeight();
    const double navigationBar = css_->lengthOfNavigationBarHeight();
    const double width = screenSize().width;
    if (y <= 0)
        headerView_->bannerImageView()->setFrame(
            CGRectMake(0, std::min(y - navigationBar, -navigationBar), width, banner + std::abs(y)));
    else
        headerView_->bannerImageView()->setFrame(CGRectMake(0, -navigationBar, width, banner));
}

void ZUNExpertHelpTableViewController::setArticleViewControllerYOffset() {
    if (!articleViewController_ || !isViewLoaded() || !css_) return;
    const double y = tableView()->contentOffset().y;
    articleViewController_->setYOffset(y - heightOfHeadView_ - css_->zunTabControlHeight() - css_->topBarHeight());
}

void ZUNExpertHelpTableViewController::setupArticleViewWithContainerView(const std::shared_ptr<UIView>& view) {
    ZUN_ASSERT_MAIN_THREAD();
    if (articleViewController_ || !view) return;
    articleViewController_ = ZUNWebViewController::init();
    articleViewController_->setStandalone(false);
    auto container = containerViewController.lock();
    articleViewController_->setContainerViewController(container ? container : self<UIViewController>());
    if (!articleId.empty()) articleViewController_->setDataForSetup(Json{{"article_id", articleId}});
    if (const auto folder = NSURL::URLWithString(kIntroductionTemplateFolder))
        articleViewController_->setUrl(folder->URLByAppendingPathComponent(kIntroductionTemplate).absoluteString());
    const auto& page = articleViewController_->view();
    view->addSubview(page);
    UIView* host = view.get();
    ConstraintBuilder::make(page, [host](ConstraintMaker& make) { make.edges().equalTo(host); });
    addChildViewController(articleViewController_);
    const auto& scroll = articleViewController_->webView()->scrollView();
    scroll->setScrollEnabled(false);
    std::weak_ptr<ZUNExpertHelpTableViewController> weakSelf = self<ZUNExpertHelpTableViewController>();
    scroll->addObserver(weakSelf, "contentSize", NSKeyValueObservingOptionNew,
                        bindWeak(weakSelf, &ZUNExpertHelpTableViewController::introductionContentSizeChanged));
    // The first look at the size runs once the row is in place (this is
    // called while the table asks for the row's cell).
    dispatch_async(dispatch_get_main_queue(),
                   bindWeak(weakSelf, &ZUNExpertHelpTableViewController::introductionContentSizeChanged));
}

void ZUNExpertHelpTableViewController::introductionContentSizeChanged() {
    if (currentIndex_ != 0 || !isViewLoaded()) return;
    auto table = tableView();
    if (const auto& header = table->tableHeaderView())
        header->setTransform(CGAffineTransformMakeTranslation(0, -introduceYOffset_));
    const double introduce = introduceYOffset_;
    table->setContentOffset(CGPointMake(0, qaYOffset_), false);
    std::weak_ptr<ZUNExpertHelpTableViewController> weakSelf = self<ZUNExpertHelpTableViewController>();
    std::weak_ptr<UITableView> weakTable = table;
    UIView::animateWithDuration(
        0.25,
        [weakTable, introduce] {
            if (auto scroll = weakTable.lock()) scroll->setContentOffset(CGPointMake(0, introduce), true);
        },
        [weakSelf](bool) {
            auto list = weakSelf.lock();
            if (list && list->isViewLoaded()) list->tableView()->reloadData();
        });
}

CGFloat ZUNExpertHelpTableViewController::introductionRowHeight() const {
    // Until the page exists the row is one point high, so the table makes
    // its cell (the platform's table makes none for a row without height)
    // and the page is built in it.
    if (!articleViewController_ || !articleViewController_->webView()) return 1;
    return articleViewController_->webView()->scrollView()->contentSize().height;
}

#include "Sections/Shared/Comments/ViewController/ZUNCommentViewControllerPKArticleDataManager.h"

#include <algorithm>
#include <cmath>

#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Controls/ZUNDropdownButton.h"
#include "General/Controls/ZUNMenuView.h"
#include "General/Controls/ZUNUserHeaderControl+PKArticle.h"
#include "General/Controls/ZUNUserHeaderControl.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/StyleSheets/Areas/ZUNPKArticleStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/PlatformKeyboard.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Shared/Comments/Model/ZUNCommentModel.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploader.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploaderDatabase.h"
#include "Sections/Shared/Comments/View/ZUNCommentTableViewCell.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentTableViewController.h"
#include "Sections/Shared/Comments/ViewController/ZUNInputCommentViewController.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

using Items = ZUNCommentViewControllerPKArticleDataManager::Items;

ZUNPKArticleStyleSheet* pkSheet() {
    return ZUNPKArticleStyleSheet::currentStyleSheet();
}

const char* const kGroupTitles[] = {"双方评论", "红方评论", "蓝方评论"};

bool isRed(const std::optional<std::string>& tag) {
    return tag == std::string(ZUNCommentViewControllerPKArticleDataManager::kRedTag);
}

std::optional<std::string> tagOf(const std::shared_ptr<NSObject>& item) {
    if (auto model = std::dynamic_pointer_cast<ZUNCommentModel>(item)) return model->tag;
    if (auto uploader = std::dynamic_pointer_cast<ZUNCommentModelUploader>(item)) return uploader->tag;
    return std::nullopt;
}

// The groups a comment of this tag belongs in: both sides always, and its own.
std::vector<size_t> groupsOfTag(const std::optional<std::string>& tag) {
    std::vector<size_t> groups{0};
    if (tag == std::string(ZUNCommentViewControllerPKArticleDataManager::kRedTag)) groups.push_back(1);
    if (tag == std::string(ZUNCommentViewControllerPKArticleDataManager::kBlueTag)) groups.push_back(2);
    return groups;
}

// "ic_pk_red" / "ic_pk_blue", loaded once.
std::shared_ptr<UIImage> sideImage(bool red) {
    static const auto redImage = UIImage::imageNamed("ic_pk_red");
    static const auto blueImage = UIImage::imageNamed("ic_pk_blue");
    return red ? redImage : blueImage;
}

bool sameId(const std::shared_ptr<ZUNCommentModel>& a, const std::shared_ptr<ZUNCommentModel>& b) {
    return a && b && *a == *b;
}

// Drops the first entry that is (or finished as) the comment and clears the
// quotes of the rest.
void deleteFrom(Items& items, const std::shared_ptr<ZUNCommentModel>& model) {
    bool removed = false;
    for (auto it = items.begin(); it != items.end();) {
        std::shared_ptr<ZUNCommentModel> comment = std::dynamic_pointer_cast<ZUNCommentModel>(*it);
        auto uploader = std::dynamic_pointer_cast<ZUNCommentModelUploader>(*it);
        if (uploader && uploader->finishedCommentModel()) comment = uploader->finishedCommentModel();
        if (comment) {
            if (sameId(comment->parent, model)) comment->parent = nullptr;
            if (!removed && sameId(comment, model)) {
                removed = true;
                it = items.erase(it);
                continue;
            }
        }
        if (uploader && sameId(uploader->parent, model)) uploader->parent = nullptr;
        ++it;
    }
}

}  // namespace

// MARK: Pool

std::shared_ptr<ZUNCommentModel> ZUNCommentViewControllerPKArticleCommentModelPool::uniqueCommentModel(
    const std::shared_ptr<ZUNCommentModel>& model) {
    if (!model || !model->identifier) return model;
    auto [it, inserted] = commentModels.emplace(*model->identifier, model);
    return it->second;
}

void ZUNCommentViewControllerPKArticleCommentModelPool::deleteCommentModel(
    const std::shared_ptr<ZUNCommentModel>& model) {
    if (model && model->identifier) commentModels.erase(*model->identifier);
}

ZUNCommentViewControllerPKArticleCommentModelPool::Items
ZUNCommentViewControllerPKArticleCommentModelPool::gatherCommentModels(const Items& items) {
    Items uploaders;
    Items comments;
    auto addComment = [&](const std::shared_ptr<ZUNCommentModel>& model) {
        auto pooled = uniqueCommentModel(model);
        const bool listed = std::any_of(comments.begin(), comments.end(), [&](const auto& other) {
            return sameId(std::static_pointer_cast<ZUNCommentModel>(other), pooled);
        });
        if (!listed) comments.push_back(pooled);
    };
    for (const auto& item : items) {
        if (auto model = std::dynamic_pointer_cast<ZUNCommentModel>(item)) {
            addComment(model);
        } else if (auto uploader = std::dynamic_pointer_cast<ZUNCommentModelUploader>(item)) {
            if (uploader->finishedCommentModel()) {
                addComment(uploader->finishedCommentModel());
            } else if (!uploader->cancelled()) {
                uploaders.push_back(uploader);
            }
        }
    }
    uploaders.insert(uploaders.end(), comments.begin(), comments.end());
    return uploaders;
}

// MARK: Group data

void ZUNCommentViewControllerPKArticleData::deleteCommentModel(const std::shared_ptr<ZUNCommentModel>& model) {
    deleteFrom(hottestData, model);
    deleteFrom(newestData, model);
}

// MARK: Manager

ZUNCommentViewControllerPKArticleDataManager::ZUNCommentViewControllerPKArticleDataManager()
    : pool_(std::make_shared<ZUNCommentViewControllerPKArticleCommentModelPool>()) {
    for (auto& data : allData_) data = std::make_shared<ZUNCommentViewControllerPKArticleData>();
}

ZUNCommentViewControllerPKArticleDataManager::~ZUNCommentViewControllerPKArticleDataManager() {
    if (observing_) NSNotificationCenter::defaultCenter()->removeObserver(this);
}

std::optional<std::string> ZUNCommentViewControllerPKArticleDataManager::tagForGroup(std::int64_t group) {
    if (group == 0) return std::nullopt;
    return std::string(group == 1 ? kRedTag : kBlueTag);
}

void ZUNCommentViewControllerPKArticleDataManager::setupWithCompletion(Block completion) {
    ZUN_ASSERT_MAIN_THREAD();
    // A new comment is on the red side until the user or the page picks one.
    if (auto input = inputCommentViewController())
        input->setObjId(objId.value_or(""), type.value_or(""), std::string(kRedTag));
    setupTitleView();
    setupForRegularMode();

    // Three group loads and the store read; the last to end shows the group.
    struct Opening {
        int left = 4;
        Block completion;
        std::shared_ptr<std::vector<Json>> bothSidesAnswers = std::make_shared<std::vector<Json>>();
    };
    auto opening = std::make_shared<Opening>();
    opening->completion = std::move(completion);
    std::weak_ptr<ZUNCommentViewControllerPKArticleDataManager> weakSelf =
        self<ZUNCommentViewControllerPKArticleDataManager>();
    auto partDone = [weakSelf, opening] {
        if (--opening->left > 0) return;
        auto manager = weakSelf.lock();
        if (!manager) return;
        // The count of the whole article, not that of the side that
        // answered last.
        if (!opening->bothSidesAnswers->empty()) {
            const Json& first = opening->bothSidesAnswers->front();
            if (first.is_object() && first.contains("count") && first["count"].is_number()) {
                manager->setTotalCommentCount(JsonNumber::count(first["count"]));
            }
        }
        manager->syncData();
        manager->uploadUploaders();
        if (opening->completion) opening->completion();
    };
    for (size_t group = 0; group < allData_.size(); ++group) {
        auto newest = std::make_shared<Comments>();
        auto hot = std::make_shared<Comments>();
        loadNewAndHotCommentModels(
            newest, hot, group == 0 ? opening->bothSidesAnswers : nullptr, commentBatchCount, std::nullopt,
            std::nullopt, tagForGroup(static_cast<std::int64_t>(group)), [weakSelf, group, newest, hot, partDone] {
                if (auto manager = weakSelf.lock()) {
                    auto& data = *manager->allData_[group];
                    auto gatheredNew = manager->pool_->gatherCommentModels(Items(newest->begin(), newest->end()));
                    auto gatheredHot = manager->pool_->gatherCommentModels(Items(hot->begin(), hot->end()));
                    data.newestData.insert(data.newestData.end(), gatheredNew.begin(), gatheredNew.end());
                    data.hottestData.insert(data.hottestData.end(), gatheredHot.begin(), gatheredHot.end());
                }
                partDone();
            });
    }
    auto me = ZUNUserInfoManager::manager()->userInfo();
    const std::string userId = me && me->userId ? *me->userId : std::string();
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                   [weakSelf, userId, target = objId.value_or(""), kind = type.value_or(""), partDone] {
                       auto stored =
                           ZUNCommentModelUploaderDatabase::commentModelUploadersWithUserId(userId, target, kind);
                       // The groups' lists are the main thread's.
                       dispatch_async(dispatch_get_main_queue(), [weakSelf, stored, partDone] {
                           if (auto manager = weakSelf.lock()) {
                               std::array<Items, 3> heads;
                               for (const auto& uploader : stored) {
                                   for (size_t group : groupsOfTag(uploader->tag)) heads[group].push_back(uploader);
                               }
                               for (size_t group = 0; group < heads.size(); ++group) {
                                   auto& rows = manager->allData_[group]->newestData;
                                   rows.insert(rows.begin(), heads[group].begin(), heads[group].end());
                               }
                           }
                           partDone();
                       });
                   });

    auto center = NSNotificationCenter::defaultCenter();
    center->removeObserver(this);
    auto me2 = self<ZUNCommentViewControllerPKArticleDataManager>();
    center->addObserver(me2, &ZUNCommentViewControllerPKArticleDataManager::commentModelUploaderDatabaseChanged,
                        ZUNCommentModelUploaderDatabaseNotificationName,
                        ZUNCommentModelUploaderDatabase::notificationSender());
    center->addObserver(me2, &ZUNCommentViewControllerPKArticleDataManager::keyboardWillShow,
                        UIKeyboardWillShowNotification);
    // A scrolling table takes the menu away.
    if (auto table = tableViewController(); table && table->tableView()) {
        const std::weak_ptr<const void> observer = me2;
        std::weak_ptr<ZUNCommentViewControllerPKArticleDataManager> weakManager = me2;
        table->tableView()->removeObserver(observer, "contentOffset");
        table->tableView()->addObserver(observer, "contentOffset", NSKeyValueObservingOptionNew,
                                        [weakManager](const PlatformObservedChange&) {
                                            auto manager = weakManager.lock();
                                            if (!manager) return;
                                            manager->updateMenuViewContainerFrame();
                                            manager->closeMenu();
                                        });
    }
    observing_ = true;
}

ZUNCommentViewControllerPKArticleDataManager::Items ZUNCommentViewControllerPKArticleDataManager::rowsOfSection(
    const std::string& name) const {
    auto table = tableViewController();
    if (!table) return {};
    return table->dataInSection(name).value_or(Items{});
}

void ZUNCommentViewControllerPKArticleDataManager::setFooterState(std::int64_t state) {
    auto table = tableViewController();
    if (!table || !table->tableView()) return;
    auto& tableView = *table->tableView();
    if (state == 0) {
        zun_infiniteScrollingSetNormal(tableView);
    } else if (state == 1) {
        zun_infiniteScrollingReachEnd(tableView);
    } else {
        zun_infiniteScrollingFailWithText(tableView, std::nullopt);
    }
}

void ZUNCommentViewControllerPKArticleDataManager::syncData() {
    ZUN_ASSERT_MAIN_THREAD();
    auto data = current();
    data->hottestData = pool_->gatherCommentModels(data->hottestData);
    data->newestData = pool_->gatherCommentModels(data->newestData);
    if (auto table = tableViewController()) {
        table->setData(data->hottestData, kHotSectionName);
        table->setData(data->newestData, kNewSectionName);
    }
    setFooterState(data->scrollViewState);
}

void ZUNCommentViewControllerPKArticleDataManager::syncDataFromCommentTable() {
    ZUN_ASSERT_MAIN_THREAD();
    auto data = current();
    data->hottestData = pool_->gatherCommentModels(rowsOfSection(kHotSectionName));
    data->newestData = pool_->gatherCommentModels(rowsOfSection(kNewSectionName));
}

void ZUNCommentViewControllerPKArticleDataManager::setCurrentGroup(std::int64_t group) {
    ZUN_ASSERT_MAIN_THREAD();
    group = std::clamp<std::int64_t>(group, 0, 2);
    if (group == currentGroup_) return;
    loadingMore_ = false;
    setFooterState(0);
    ++loadingMoreSequenceNumber_;
    syncDataFromCommentTable();
    currentGroup_ = group;
    syncData();
    // A side's group makes that side the composer's, unless the user chose one.
    if (auto input = inputCommentViewController(); input && group != 0)
        input->setTagIfNotChangedByUser(tagForGroup(group));
}

void ZUNCommentViewControllerPKArticleDataManager::uploadUploaders() {
    for (const auto& item : current()->newestData) {
        if (auto uploader = std::dynamic_pointer_cast<ZUNCommentModelUploader>(item)) uploader->upload();
    }
}

void ZUNCommentViewControllerPKArticleDataManager::setupLoadingMore() {
    ZUN_ASSERT_MAIN_THREAD();
    loadingMore_ = false;
    auto table = tableViewController();
    if (!table || !table->tableView()) return;
    std::weak_ptr<ZUNCommentViewControllerPKArticleDataManager> weakSelf =
        self<ZUNCommentViewControllerPKArticleDataManager>();
    zun_addInfiniteScrollingHandler(*table->tableView(), [weakSelf] {
        auto manager = weakSelf.lock();
        if (!manager || manager->loadingMore_) return;
        manager->loadingMore_ = true;
        const auto sequence = ++manager->loadingMoreSequenceNumber_;
        const auto group = manager->currentGroup_;
        Comments listed;
        for (const auto& item : manager->rowsOfSection(kNewSectionName)) {
            if (auto model = std::dynamic_pointer_cast<ZUNCommentModel>(item)) listed.push_back(model);
        }
        auto accumulator = std::make_shared<Comments>();
        manager->loadMoreComment(
            accumulator, listed, manager->commentBatchCount, manager->commentBatchCount, std::nullopt, std::nullopt,
            tagForGroup(group),
            [weakSelf, sequence, group, accumulator] {
                auto manager = weakSelf.lock();
                if (!manager || sequence != manager->loadingMoreSequenceNumber_) return;
                auto& data = *manager->allData_[static_cast<size_t>(group)];
                if (!accumulator->empty()) {
                    if (auto table = manager->tableViewController()) {
                        table->addData(Items(accumulator->begin(), accumulator->end()), kNewSectionName);
                    }
                    data.scrollViewState = 0;
                } else {
                    data.scrollViewState = 1;
                }
                manager->setFooterState(data.scrollViewState);
                manager->loadingMore_ = false;
            },
            [weakSelf, sequence, group](const auto&, const auto&) {
                auto manager = weakSelf.lock();
                if (!manager || sequence != manager->loadingMoreSequenceNumber_) return;
                manager->allData_[static_cast<size_t>(group)]->scrollViewState = 2;
                manager->setFooterState(2);
                manager->loadingMore_ = false;
            },
            false);
    });
}

void ZUNCommentViewControllerPKArticleDataManager::willSendComment(
    const std::shared_ptr<ZUNCommentModelUploader>& uploader) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!uploader) return;
    for (size_t group : groupsOfTag(uploader->tag)) {
        if (static_cast<std::int64_t>(group) == currentGroup_) continue;
        auto& rows = allData_[group]->newestData;
        rows.insert(rows.begin(), uploader);
    }
    auto table = tableViewController();
    if (currentGroup_ == 0 || uploader->tag == tagForGroup(currentGroup_)) {
        if (table) {
            table->commitCommentModelUploaders({uploader}, kNewSectionName, true);
            table->scrollToData(uploader, kNewSectionName);
        }
        return;
    }
    // Sent for the side not shown: no row here, only the count follows.
    std::weak_ptr<ZUNCommentViewControllerPKArticleDataManager> weakSelf =
        self<ZUNCommentViewControllerPKArticleDataManager>();
    uploader->success = [weakSelf](const auto& response) {
        auto manager = weakSelf.lock();
        if (!manager || !response) return;
        const Json count = response->objectForKey("comment_count");
        const auto real = JsonNumber::real(count);
        if (count.is_number() && real && *real >= 0) manager->setTotalCommentCount(JsonNumber::count(count));
    };
    uploader->upload();
}

void ZUNCommentViewControllerPKArticleDataManager::didDeleteComment(const std::shared_ptr<ZUNCommentModel>& model) {
    for (auto& data : allData_) data->deleteCommentModel(model);
    pool_->deleteCommentModel(model);
}

void ZUNCommentViewControllerPKArticleDataManager::totalCommentCountDidChanged() {
    updateCommentCountLabelWithFormat("共%@条评论");
}

// MARK: Cells

void ZUNCommentViewControllerPKArticleDataManager::setupUIForCell(ZUNCommentTableViewCell& cell,
                                                                  const std::shared_ptr<NSObject>& item) {
    ZUNCommentViewControllerDataManager::setupUIForCell(cell, item);
    auto model = std::dynamic_pointer_cast<ZUNCommentModel>(item);
    auto uploader = std::dynamic_pointer_cast<ZUNCommentModelUploader>(item);
    if (!model && !uploader) return;
    // The side badge after the author's name.
    setupUIForPKArticleForRed(*cell.headerView(), isRed(tagOf(item)));
    auto parent = model ? model->parent : uploader->parent;
    auto mark = cell.parentCommentContainerView()->viewWithTag(kParentSideImageViewTag);
    if (parent && !parent->contentView().empty()) {
        setupUIForPKArticleForParent(cell, isRed(parent->tag));
    } else if (mark) {
        mark->setHidden(true);
    }
}

void ZUNCommentViewControllerPKArticleDataManager::setupUIForPKArticleForParent(ZUNCommentTableViewCell& cell,
                                                                                bool red) {
    auto container = cell.parentCommentContainerView();
    auto mark = std::dynamic_pointer_cast<UIImageView>(container->viewWithTag(kParentSideImageViewTag));
    if (!mark) {
        mark = std::make_shared<UIImageView>(nullptr);
        mark->setTag(kParentSideImageViewTag);
        container->addSubview(mark);
        auto label = cell.parentCommentHeaderLabel();
        const CGFloat margin = pkSheet()->sideIndicatorImageViewInnerMargin();
        ConstraintBuilder::make(mark, [&](ConstraintMaker& make) {
            make.leading().equalTo(ViewAttribute::trailing(label)).offset(margin);
            make.centerY().equalTo(label);
        });
    }
    mark->setHidden(false);
    mark->setImage(sideImage(red));
}

// MARK: Title bar

CGFloat ZUNCommentViewControllerPKArticleDataManager::menuHeight() const {
    return 3 * pkSheet()->titleViewHeight();
}

void ZUNCommentViewControllerPKArticleDataManager::setupTitleView() {
    ZUN_ASSERT_MAIN_THREAD();
    auto table = tableViewController();
    if (!table) return;
    const auto& sheet = pkSheet();
    const CGFloat width = PlatformDevice::screenBounds().size.width;
    auto titleView = std::make_shared<UIView>(CGRectMake(0, 0, width, sheet->titleViewHeight()));
    titleView->setBackgroundColor(sheet->colorOfSectionTitleBackground());

    button_ = std::make_shared<ZUNDropdownButton>();
    button_->setDirection(2);
    button_->setBackgroundColor(sheet->colorOfSectionTitleBackground());
    button_->setInnerMargin(std::round(width * 16 / 720));
    button_->titleLabel()->setFont(sheet->fontOfH4());
    button_->setTitleColor(sheet->colorOfDarkText(), UIControlStateNormal);
    button_->setAddictionalContentEdgeInsets(UIEdgeInsetsMake(0, sheet->lengthOfGlobalLeftRightMargin(), 0, 0));
    button_->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentLeft);
    titleView->addSubview(button_);
    ConstraintBuilder::make(button_, [&](ConstraintMaker& make) {
        make.leading().top().bottom().equalTo(titleView);
        make.width().equalTo(sheet->buttonWidth());
    });
    std::weak_ptr<ZUNCommentViewControllerPKArticleDataManager> weakSelf =
        self<ZUNCommentViewControllerPKArticleDataManager>();
    button_->addTarget(
        nullptr,
        [weakSelf](const std::shared_ptr<UIControl>&) {
            auto manager = weakSelf.lock();
            if (!manager) return;
            manager->menuOpen_ ? manager->closeMenu() : manager->openMenu();
        },
        UIControlEventTouchUpInside);

    if (menuViewContainerView_) menuViewContainerView_->removeFromSuperview();
    menuViewContainerView_ = std::make_shared<UIView>(CGRectMake(0, 0, sheet->buttonWidth(), menuHeight()));
    menuViewContainerView_->setClipsToBounds(true);
    menuViewContainerView_->setHidden(true);
    menuView_ = std::make_shared<ZUNMenuView>(CGRectMake(0, -menuHeight(), sheet->buttonWidth(), menuHeight()));
    menuView_->setBackgroundColor(sheet->colorOfBackground());
    menuView_->setItemHeight(sheet->titleViewHeight());
    menuView_->setTitles({kGroupTitles[0], kGroupTitles[1], kGroupTitles[2]});
    menuView_->setSelectedIndex(0);
    menuViewContainerView_->addSubview(menuView_);
    showMenuAtTop_ = false;
    menuView_->setMenuItemSelectedBlock([weakSelf] {
        auto manager = weakSelf.lock();
        if (!manager) return;
        manager->setCurrentGroup(manager->menuView_->selectedIndex());
        manager->updateButton();
        manager->closeMenu();
    });
    // Over the comments, under the composer (and the keyboard it raises).
    auto input = inputCommentViewController();
    auto composer = input && input->isViewLoaded() ? input->view() : nullptr;
    if (auto area = composer ? composer->superview() : nullptr) {
        area->insertSubviewBelowSubview(menuViewContainerView_, composer);
    } else if (table->view()) {
        table->view()->addSubview(menuViewContainerView_);
    }

    commentCountLabel_ = std::make_shared<UILabel>();
    commentCountLabel_->setTag(kCommentCountLabelTag);
    commentCountLabel_->setTextColor(sheet->colorOfDarkText());
    commentCountLabel_->setFont(sheet->fontOfH5());
    commentCountLabel_->setHidden(totalCommentCount() == 0);
    titleView->addSubview(commentCountLabel_);
    ConstraintBuilder::make(commentCountLabel_, [&](ConstraintMaker& make) {
        make.trailing().equalTo(titleView).offset(-sheet->lengthOfGlobalLeftRightMargin());
        make.centerY().equalTo(titleView);
    });

    auto bar = std::make_shared<UIView>(CGRectMake(0, 0, std::round(width * 8 / 720), sheet->titleViewHeight()));
    bar->setBackgroundColor(UIColor::blackColor());
    titleView->addSubview(bar);

    table->setCommentTitleView(titleView);
    updateButton();
}

void ZUNCommentViewControllerPKArticleDataManager::updateButton() {
    if (!button_ || !menuView_) return;
    const long index = std::clamp<long>(
        menuView_->selectedIndex() == ZUNMenuView::kNoSelection ? 0 : menuView_->selectedIndex(), 0, 2);
    button_->setTitle(std::string(kGroupTitles[index]), UIControlStateNormal);
}

void ZUNCommentViewControllerPKArticleDataManager::openMenu() {
    ZUN_ASSERT_MAIN_THREAD();
    if (menuOpen_ || !menuView_ || !button_) return;
    menuOpen_ = true;
    button_->setDirection(0, true);
    button_->setSelected(true);
    auto table = tableViewController();
    if (!table || !table->tableView()) return;
    // Below the button, or above it when less than the menu's height of the
    // table is left below.
    const CGFloat h = menuHeight();
    const CGFloat w = pkSheet()->buttonWidth();
    const CGRect inTable = button_->convertRect(button_->bounds(), table->tableView());
    const bool wasAtTop = showMenuAtTop_;
    showMenuAtTop_ = CGRectGetMaxY(table->tableView()->bounds()) - CGRectGetMaxY(inTable) < h;
    updateMenuViewContainerFrame();
    menuViewContainerView_->setHidden(false);
    menuViewContainerView_->layoutIfNeeded();
    // The menu waits outside the container's clip on the side it slides from.
    if (showMenuAtTop_ != wasAtTop) menuView_->setFrame(CGRectMake(0, showMenuAtTop_ ? h : -h, w, h));
    auto menu = menuView_;
    UIView::animateWithDuration(
        0.25, 0, UIViewAnimationOptionBeginFromCurrentState, [menu, w, h] { menu->setFrame(CGRectMake(0, 0, w, h)); },
        nullptr);
}

void ZUNCommentViewControllerPKArticleDataManager::closeMenu() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!menuOpen_) return;
    menuOpen_ = false;
    if (button_) {
        button_->setDirection(2, true);
        button_->setSelected(false);
    }
    if (!menuView_) return;
    const CGFloat h = menuHeight();
    const CGFloat w = pkSheet()->buttonWidth();
    auto menu = menuView_;
    const bool atTop = showMenuAtTop_;
    std::weak_ptr<ZUNCommentViewControllerPKArticleDataManager> weakSelf =
        self<ZUNCommentViewControllerPKArticleDataManager>();
    UIView::animateWithDuration(
        0.25, 0, UIViewAnimationOptionBeginFromCurrentState,
        [menu, w, h, atTop] { menu->setFrame(CGRectMake(0, atTop ? h : -h, w, h)); },
        [weakSelf](bool) {
            // Opened again meanwhile: it stays.
            auto manager = weakSelf.lock();
            if (manager && !manager->menuOpen_) manager->menuViewContainerView_->setHidden(true);
        });
}

void ZUNCommentViewControllerPKArticleDataManager::updateMenuViewContainerFrame() {
    auto parent = menuViewContainerView_ ? menuViewContainerView_->superview() : nullptr;
    if (!parent || !button_) return;
    const CGFloat h = menuHeight();
    const CGRect inParent = button_->convertRect(button_->bounds(), parent);
    menuViewContainerView_->setFrame(CGRectMake(
        0, showMenuAtTop_ ? CGRectGetMinY(inParent) - h : CGRectGetMaxY(inParent), pkSheet()->buttonWidth(), h));
}

void ZUNCommentViewControllerPKArticleDataManager::keyboardWillShow(const NSNotification&) {
    closeMenu();
}

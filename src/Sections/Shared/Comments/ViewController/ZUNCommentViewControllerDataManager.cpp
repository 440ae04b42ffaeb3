#include "Sections/Shared/Comments/ViewController/ZUNCommentViewControllerDataManager.h"

#include <algorithm>
#include <cmath>

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Controls/NSNumber+ZUNDisplayString.h"
#include "General/Controls/ZUNLikeButton.h"
#include "General/Controls/ZUNRetryRemoveToolbarView.h"
#include "General/Controls/ZUNUserHeaderControl.h"
#include "General/StyleSheets/Areas/ZUNCommentListStyleSheet.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Shared/Comments/Model/ZUNCommentConfigModel.h"
#include "Sections/Shared/Comments/Model/ZUNCommentModel.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploader.h"
#include "Sections/Shared/Comments/View/ZUNCommentTableViewCell.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentTableViewController.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

ZUNCommentListStyleSheet* managerSheet() {
    return ZUNCommentListStyleSheet::currentStyleSheet();
}

bool listedIn(const ZUNCommentViewControllerDataManager::Comments& list, const ZUNCommentModel& model) {
    return std::any_of(list.begin(), list.end(), [&](const auto& other) { return other && *other == model; });
}

ZUNCommentViewControllerDataManager::Comments commentsOf(const ZUNHTTPInterfaceResponseObject& response) {
    auto models = ZUNCommentModel::modelsFromJSONArray(response.objectForKey("comments"));
    return models ? *models : ZUNCommentViewControllerDataManager::Comments{};
}

std::optional<std::uint64_t> countOf(const ZUNHTTPInterfaceResponseObject& response) {
    const Json count = response.objectForKey("count");
    if (!count.is_number()) return std::nullopt;
    return JsonNumber::count(count);
}

std::string replaceObjectPlaceholder(const std::string& format, const std::string& value) {
    std::string out = format;
    if (auto at = out.find("%@"); at != std::string::npos) out.replace(at, 2, value);
    return out;
}

}  // namespace

void ZUNCommentViewControllerDataManager::setTotalCommentCount(std::uint64_t count) {
    ZUN_ASSERT_MAIN_THREAD();
    if (count == totalCommentCount_) return;
    totalCommentCount_ = count;
    totalCommentCountDidChanged();
    if (totalCommentCountChangedBlock) totalCommentCountChangedBlock();
}

// MARK: Loading

void ZUNCommentViewControllerDataManager::loadMoreComment(
    std::shared_ptr<Comments> accumulator, const Comments& currentModels, std::uint64_t pageSize, std::uint64_t require,
    const std::optional<std::string>& directCommentOf, const std::optional<std::string>& excludeDirectCommentOf,
    const std::optional<std::string>& pageTag, Block success, FailureBlock failure, bool useCurrentCommentCursor) {
    ZUN_ASSERT_MAIN_THREAD();
    const std::uint64_t start = useCurrentCommentCursor ? currentCommentCursor : currentModels.size();
    std::weak_ptr<ZUNCommentViewControllerDataManager> weakSelf = self<ZUNCommentViewControllerDataManager>();
    auto onSuccess = [weakSelf, accumulator, currentModels, pageSize, require, directCommentOf, excludeDirectCommentOf,
                      pageTag, success, failure,
                      useCurrentCommentCursor](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
        auto manager = weakSelf.lock();
        if (!manager) return;
        if (auto count = countOf(*response)) manager->setTotalCommentCount(*count);
        const Comments models = commentsOf(*response);
        if (useCurrentCommentCursor) manager->currentCommentCursor += models.size();
        if (models.empty()) {
            if (success) success();
            return;
        }
        Comments retained;
        for (const auto& model : models) {
            if (!model || listedIn(currentModels, *model) || listedIn(*accumulator, *model) ||
                listedIn(retained, *model)) {
                continue;
            }
            retained.push_back(model);
        }
        accumulator->insert(accumulator->end(), retained.begin(), retained.end());
        // Without the cursor the offset grows only by what was kept: a page of
        // repeats would be asked again and again. It ends the paging.
        const bool stuck = !useCurrentCommentCursor && retained.empty();
        if (accumulator->size() < require && !stuck) {
            Comments listed = currentModels;
            listed.insert(listed.end(), retained.begin(), retained.end());
            manager->loadMoreComment(accumulator, listed, pageSize, require, directCommentOf, excludeDirectCommentOf,
                                     pageTag, success, failure, useCurrentCommentCursor);
            return;
        }
        if (success) success();
    };
    auto onFailure = [accumulator, success,
                      failure](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& response) {
        if (!accumulator->empty()) {
            if (success) success();
            return;
        }
        if (failure)
            failure(response ? response->status() : std::nullopt, response ? response->message() : std::nullopt);
    };
    ZUNHTTPInterfaceManager::manager()->commentsWithId(
        objId.value_or(""), type.value_or(""), NSMakeRange(start, pageSize), directCommentOf, excludeDirectCommentOf,
        std::nullopt, pageTag, onSuccess, onFailure);
}

void ZUNCommentViewControllerDataManager::loadNewAndHotCommentModels(
    std::shared_ptr<Comments> newComments, std::shared_ptr<Comments> hotComments,
    std::shared_ptr<std::vector<Json>> responseObjects, std::uint64_t count,
    const std::optional<std::string>& directCommentOf, const std::optional<std::string>& excludeDirectCommentOf,
    const std::optional<std::string>& pageTag, Block completion) {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNCommentViewControllerDataManager> weakSelf = self<ZUNCommentViewControllerDataManager>();
    auto done = std::make_shared<Block>(std::move(completion));
    auto finish = [done] {
        auto block = std::move(*done);
        *done = nullptr;
        if (block) block();
    };
    auto onHot = [hotComments, responseObjects,
                  finish](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
        const auto minimumLikes = ZUNCommentConfigModel::currentModel()->minimumLikeCount;
        for (const auto& model : commentsOf(*response)) {
            if (model && model->likeCount() >= minimumLikes) hotComments->push_back(model);
        }
        if (responseObjects) responseObjects->push_back(response->responseObject());
        finish();
    };
    auto onNew = [weakSelf, newComments, responseObjects, directCommentOf, excludeDirectCommentOf, pageTag, finish,
                  onHot](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
        auto manager = weakSelf.lock();
        if (!manager) return finish();
        if (auto total = countOf(*response)) manager->setTotalCommentCount(*total);
        const auto models = commentsOf(*response);
        newComments->insert(newComments->end(), models.begin(), models.end());
        if (responseObjects) responseObjects->push_back(response->responseObject());
        const auto config = ZUNCommentConfigModel::currentModel();
        const auto minimum =
            static_cast<std::uint64_t>(std::max<std::int64_t>(config->minimumCountToShowHotSection, 0));
        if (manager->totalCommentCount() < minimum) return finish();
        ZUNHTTPInterfaceManager::manager()->hotCommentsWithId(
            manager->objId.value_or(""), manager->type.value_or(""),
            NSMakeRange(0, static_cast<NSUInteger>(std::max<std::int64_t>(config->maximumHotCount, 0))),
            directCommentOf, excludeDirectCommentOf, pageTag, onHot, [finish](const auto&) { finish(); });
    };
    ZUNHTTPInterfaceManager::manager()->commentsWithId(objId.value_or(""), type.value_or(""), NSMakeRange(0, count),
                                                       directCommentOf, excludeDirectCommentOf, std::nullopt, pageTag,
                                                       onNew, [finish](const auto&) { finish(); });
}

// MARK: Cells

void ZUNCommentViewControllerDataManager::setupUIForCell(ZUNCommentTableViewCell& cell,
                                                         const std::shared_ptr<NSObject>& item) {
    ZUN_ASSERT_MAIN_THREAD();
    auto model = std::dynamic_pointer_cast<ZUNCommentModel>(item);
    auto uploader = std::dynamic_pointer_cast<ZUNCommentModelUploader>(item);
    cell.setCommentModel(model);
    cell.setCommentModelUploader(model ? nullptr : uploader);
    std::shared_ptr<ZUNCommentModel> parent;
    bool hasImages = false;
    if (model) {
        if (model->user) cell.headerView()->setupUIForUserInfoModel(*model->user);
        cell.headerView()->setDate(std::trunc(model->time));
        parent = model->parent;
        auto like = cell.likeButton();
        like->prepareForReuse();
        like->setHidden(false);
        like->setLiked(model->haveLiked);
        like->setCount(static_cast<std::uint64_t>(std::max<std::int64_t>(model->likeCount(), 0)));
        like->setIdentifier(model->identifier.value_or(""));
        like->setType("comment");
        like->setEnabled(!model->canNotBeLiked);
        cell.replyButton()->setEnabled(true);
        hasImages = !model->images().empty();
    } else if (uploader) {
        cell.headerView()->setupUIForCurrentUserWithoutDate();
        parent = uploader->parent;
        cell.likeButton()->setHidden(true);
        cell.replyButton()->setEnabled(false);
        hasImages = !uploader->images.empty();
    }
    if (model || uploader) {
        cell.parentCommentHeaderLabel()->setText(parent && parent->user ? parent->user->nickname : std::nullopt);
        cell.parentCommentContainerView()->setHidden(!(parent && parent->hasContent()));
        cell.replyParentButton()->setEnabled(parent != nullptr);
        cell.imagesCollectionView()->setHidden(!hasImages);
        cell.parentImagesCollectionView()->setHidden(!(parent && !parent->images().empty()));
    }
    if (uploader && !model && !uploader->firstTry()) {
        cell.toolbarView()->setRetrying(uploader->uploading());
    } else {
        cell.toolbarView()->setHidden(true);
    }
    cell.setNeedsUpdateConstraints();
    cell.imagesCollectionView()->reloadData();
    cell.parentImagesCollectionView()->reloadData();
}

// MARK: Views

std::shared_ptr<UIView> ZUNCommentViewControllerDataManager::createFirstCellIndicatorWithTitle(
    const std::string& title, const std::shared_ptr<UIColor>& color) const {
    const auto& sheet = managerSheet();
    auto container = std::make_shared<UIView>();
    auto tagImage = UIImage::imageNamed("ic_comment_tag");
    auto arrowImage = UIImage::imageNamed("ic_comment_tag_arrow");
    auto tagView = std::make_shared<UIImageView>(
        tagImage ? tagImage->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate) : nullptr);
    auto arrowView = std::make_shared<UIImageView>(
        arrowImage ? arrowImage->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate) : nullptr);
    tagView->setTintColor(color);
    arrowView->setTintColor(color);
    auto label = std::make_shared<UILabel>();
    label->setText(title);
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setTextColor(sheet->colorOfLighterText());
    label->setFont(sheet->firstCellIndicatorIconFont());
    container->addSubview(tagView);
    container->addSubview(arrowView);
    container->addSubview(label);
    const CGSize tagSize = tagImage ? tagImage->size() : CGSizeZero;
    const CGSize arrowSize = arrowImage ? arrowImage->size() : CGSizeZero;
    ConstraintBuilder::make(tagView, [&](ConstraintMaker& make) {
        make.top().leading().trailing().equalTo(container);
        make.bottom().equalTo(container).offset(-arrowSize.height);
    });
    ConstraintBuilder::make(arrowView, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(tagView));
        make.centerX().equalTo(tagView);
    });
    ConstraintBuilder::make(label, [&](ConstraintMaker& make) { make.center().equalTo(tagView); });
    const CGFloat textWidth =
        sizeWithAttributes(title, {{NSFontAttributeName, sheet->firstCellIndicatorIconFont()}}).width;
    const CGFloat width = std::max(textWidth + 2 * sheet->firstCellIndicatorPadding(), tagSize.width);
    container->setFrame(CGRectMake(0, 0, width, tagSize.height + arrowSize.height));
    return container;
}

void ZUNCommentViewControllerDataManager::setupForRegularMode() {
    auto table = tableViewController();
    if (!table) return;
    const auto& sheet = managerSheet();
    table->addSectionWithName(kHotSectionName);
    table->addSectionWithName(kNewSectionName);
    table->setFirstCellIndicatorView(createFirstCellIndicatorWithTitle("热", sheet->colorOfRedTint()), kHotSectionName);
    table->setFirstCellIndicatorView(createFirstCellIndicatorWithTitle("新", sheet->colorOfBlueTint()),
                                     kNewSectionName);
}

std::shared_ptr<UIView> ZUNCommentViewControllerDataManager::createTitleViewAsRegularModeWithTitle(
    const std::string& title) const {
    const auto& sheet = managerSheet();
    const CGFloat width = PlatformDevice::screenBounds().size.width;
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, width, sheet->commentTitleViewHeight()));
    view->setBackgroundColor(sheet->colorOfSectionTitleBackground());
    auto bar = std::make_shared<UIView>();
    bar->setBackgroundColor(UIColor::blackColor());
    auto titleLabel = std::make_shared<UILabel>();
    titleLabel->setText(title);
    titleLabel->setTextColor(sheet->colorOfDarkerText());
    titleLabel->setFont(sheet->fontOfH4());
    auto countLabel = std::make_shared<UILabel>();
    countLabel->setTextColor(sheet->colorOfDarkText());
    countLabel->setFont(sheet->fontOfH5());
    countLabel->setTag(kCommentCountLabelTag);
    view->addSubview(bar);
    view->addSubview(titleLabel);
    view->addSubview(countLabel);
    const CGFloat margin = sheet->lengthOfGlobalLeftRightMargin();
    ConstraintBuilder::make(bar, [&](ConstraintMaker& make) {
        make.leading().top().bottom().equalTo(view);
        make.width().equalTo(std::round(width * 8 / 720));
    });
    ConstraintBuilder::make(titleLabel, [&](ConstraintMaker& make) {
        make.centerY().equalTo(view);
        make.leading().equalTo(view).offset(margin);
    });
    ConstraintBuilder::make(countLabel, [&](ConstraintMaker& make) {
        make.centerY().equalTo(view);
        make.trailing().equalTo(view).offset(-margin);
    });
    return view;
}

void ZUNCommentViewControllerDataManager::updateCommentCountLabelWithFormat(const std::string& format) {
    auto table = tableViewController();
    if (!table || !table->tableView()) return;
    auto label = std::dynamic_pointer_cast<UILabel>(table->tableView()->viewWithTag(kCommentCountLabelTag));
    if (!label) return;
    label->setText(
        replaceObjectPlaceholder(format, zun_displayStringAsCount(static_cast<std::int64_t>(totalCommentCount_))));
    label->setHidden(totalCommentCount_ == 0);
}

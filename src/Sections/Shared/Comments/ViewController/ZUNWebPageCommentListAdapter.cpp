#include "Sections/Shared/Comments/ViewController/ZUNWebPageCommentListAdapter.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploader.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentViewController.h"

namespace {

// A text, or a number's decimal text (not a boolean's); empty otherwise.
std::string commentListIdText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) return JsonNumber::decimalText(value).value_or("");
    return std::string();
}

}  // namespace

ZUNWebPageCommentListAdapter::ZUNWebPageCommentListAdapter() : area_(std::make_shared<ZUNCommentViewController>()) {
    area_->view();
}

ZUNWebPageCommentListAdapter::~ZUNWebPageCommentListAdapter() = default;

std::shared_ptr<UIViewController> ZUNWebPageCommentListAdapter::viewController() const {
    return area_;
}

void ZUNWebPageCommentListAdapter::setTotalCommentCountChangedBlock(std::function<void()> block) {
    area_->totalCommentCountChangedBlock = std::move(block);
}

unsigned long ZUNWebPageCommentListAdapter::totalCommentCount() const {
    return static_cast<unsigned long>(area_->totalCommentCount());
}

std::shared_ptr<UITableView> ZUNWebPageCommentListAdapter::commentTableView() const {
    return area_->commentTableView();
}

std::shared_ptr<UIView> ZUNWebPageCommentListAdapter::inputCommentView() const {
    return area_->inputCommentView();
}

void ZUNWebPageCommentListAdapter::setContentTableViewHeader(const std::shared_ptr<UIView>& header) {
    area_->setContentTableViewHeader(header);
}

void ZUNWebPageCommentListAdapter::setCanSendImage(bool canSend) {
    area_->setCanSendImage(canSend);
}

void ZUNWebPageCommentListAdapter::setPresentImageWithImageZoomTransition(bool zoom) {
    area_->setPresentImageWithImageZoomTransition(zoom);
}

void ZUNWebPageCommentListAdapter::setObjId(const Json& objectId, const Json& type) {
    ZUN_ASSERT_MAIN_THREAD();
    area_->setObjId(commentListIdText(objectId), type.is_string() ? type.get<std::string>() : std::string());
}

void ZUNWebPageCommentListAdapter::setPKArticleId(const Json& articleId) {
    ZUN_ASSERT_MAIN_THREAD();
    area_->setPKArticleId(commentListIdText(articleId));
}

void ZUNWebPageCommentListAdapter::setTagIfNotChangedByUser(const std::string& tag) {
    area_->setTagIfNotChangedByUser(tag);
}

void ZUNWebPageCommentListAdapter::setCommentModelWillBeUploadedBlock(
    std::function<void(const std::optional<std::string>& tag)> block) {
    if (!block) {
        area_->commentModelWillBeUploadedBlock = nullptr;
        return;
    }
    area_->commentModelWillBeUploadedBlock = [block](const std::shared_ptr<ZUNCommentModelUploader>& uploader) {
        block(uploader ? uploader->tag : std::nullopt);
    };
}

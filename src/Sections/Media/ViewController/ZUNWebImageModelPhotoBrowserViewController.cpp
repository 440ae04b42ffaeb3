#include "Sections/Media/ViewController/ZUNWebImageModelPhotoBrowserViewController.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "General/Controls/ZUNExpandableLabelView.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Sections/Media/Model/ZUNWebImageModelBrowsable.h"
#include "Sections/Media/Model/ZUNWebImagePrefetcher.h"

namespace {

std::optional<std::string> albumNonEmptyText(const Json& params, const char* key) {
    if (!params.is_object()) return std::nullopt;
    auto found = params.find(key);
    if (found == params.end() || !found->is_string()) return std::nullopt;
    std::string text = found->get<std::string>();
    if (text.empty()) return std::nullopt;
    return text;
}

ZUNPhotoBrowserViewController::Photos albumBrowsables(
    const ZUNWebImageModelPhotoBrowserViewController::Models& models) {
    ZUNPhotoBrowserViewController::Photos photos;
    for (const auto& model : models) photos.push_back(ZUNWebImageModelBrowsable::initWithModel(model));
    return photos;
}

}  // namespace

ZUNWebImageModelPhotoBrowserViewController::ZUNWebImageModelPhotoBrowserViewController(Models models, long startIndex,
                                                                                       Json entryParams)
    : ZUNPhotoBrowserViewController(albumBrowsables(models), startIndex),
      models_(std::move(models)),
      articleEntryParams_(std::move(entryParams)) {}

std::shared_ptr<ZUNWebImageModelPhotoBrowserViewController> ZUNWebImageModelPhotoBrowserViewController::initWithModels(
    Models models, long startIndex) {
    ZUN_ASSERT_MAIN_THREAD();
    return std::make_shared<ZUNWebImageModelPhotoBrowserViewController>(std::move(models), startIndex, Json());
}

std::shared_ptr<ZUNWebImageModelPhotoBrowserViewController>
ZUNWebImageModelPhotoBrowserViewController::initWithEntryParams(const Json& params) {
    if (!params.is_object()) return nullptr;
    auto images = params.find("images");
    if (images == params.end()) return nullptr;
    auto models = ZUNWebImageModel::modelsFromImageRecords(*images);
    if (models.empty()) return nullptr;
    auto browser = std::make_shared<ZUNWebImageModelPhotoBrowserViewController>(std::move(models), 0, params);
    browser->entryParams = params;
    return browser;
}

std::optional<std::string> ZUNWebImageModelPhotoBrowserViewController::articleId() const {
    ZUN_ASSERT_MAIN_THREAD();
    return albumNonEmptyText(articleEntryParams_, "album_id");
}

std::optional<std::string> ZUNWebImageModelPhotoBrowserViewController::defaultDesc() const {
    ZUN_ASSERT_MAIN_THREAD();
    if (defaultDesc_ && !defaultDesc_->empty()) return defaultDesc_;
    return albumNonEmptyText(articleEntryParams_, "desc");
}

void ZUNWebImageModelPhotoBrowserViewController::viewDidLoad() {
    ZUNPhotoBrowserViewController::viewDidLoad();
    auto root = view();
    CGRect bounds = root->bounds();
    labelViewShadowView_ = std::make_shared<UIImageView>(UIImage::imageNamed("shade_bg"));
    root->addSubview(labelViewShadowView_);
    labelView_ = ZUNExpandableLabelView::initWithFrame(CGRectMake(0, 0, bounds.size.width, 32));
    labelView_->setBackgroundColor(UIColor::clearColor());
    labelView_->setTapToContract(true);
    labelView_->setCompressWhenCollapsed(false);
    labelView_->label()->setBackgroundColor(UIColor::clearColor());
    root->addSubview(labelView_);
    updateDescription();
}

void ZUNWebImageModelPhotoBrowserViewController::updateDescription() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!labelView_) return;
    auto sheet = ZUNStyleSheet::currentStyleSheet();
    long index = currentIndex() == kNotFound ? 0 : currentIndex();
    auto paragraph = std::make_shared<NSMutableParagraphStyle>();
    paragraph->setAlignment(NSTextAlignmentJustified);
    auto attributes = [&](const std::shared_ptr<UIFont>& font) {
        return NSAttributeDictionary{{NSFontAttributeName, font},
                                     {NSForegroundColorAttributeName, sheet->colorOfLighterText()},
                                     {NSParagraphStyleAttributeName, paragraph},
                                     {NSBaselineOffsetAttributeName, 0.0}};
    };
    char number[64];
    std::snprintf(number, sizeof number, "%ld/%ld ", index + 1, static_cast<long>(models_.size()));
    NSMutableAttributedString text(NSAttributedString(number, attributes(sheet->fontOfH2())));
    std::optional<std::string> desc;
    if (index >= 0 && index < static_cast<long>(models_.size())) {
        const auto& model = models_[static_cast<std::size_t>(index)];
        if (model->desc && !model->desc->empty()) desc = model->desc;
    }
    if (!desc) desc = defaultDesc();
    if (desc) text.appendAttributedString(NSAttributedString(*desc, attributes(sheet->fontOfH4())));
    labelView_->setText(std::make_shared<NSAttributedString>(text));

    CGRect bounds = view()->bounds();
    double margin = sheet->lengthOfGlobalLeftRightMargin();
    CGSize fits = labelView_->sizeThatFits(CGSizeMake(bounds.size.width - 2 * margin, 10000));
    double height = std::max(32.0, fits.height);
    labelView_->setFrame(CGRectMake(margin, bounds.size.height - height, bounds.size.width - 2 * margin, height));
    labelViewShadowView_->setFrame(CGRectMake(0, bounds.size.height - height, bounds.size.width, height));
    bool hidden = models_.size() <= 1 && !desc;
    labelView_->setHidden(hidden);
    labelViewShadowView_->setHidden(hidden);
}

void ZUNWebImageModelPhotoBrowserViewController::prefetchImages() {
    ZUN_ASSERT_MAIN_THREAD();
    long first = std::max(0L, currentIndex() - 2);
    std::vector<std::string> urls;
    for (long i = first; i < first + 5 && i < static_cast<long>(models_.size()); ++i) {
        const auto& model = models_[static_cast<std::size_t>(i)];
        if (model->icon) urls.push_back(*model->icon);
    }
    ZUNWebImagePrefetcher::sharedImagePrefetcher()->prefetchURLs(urls);
}

void ZUNWebImageModelPhotoBrowserViewController::currentIndexDidChanged() {
    ZUNPhotoBrowserViewController::currentIndexDidChanged();
    updateDescription();
    if (currentIndex() != kNotFound) prefetchImages();
}

void ZUNWebImageModelPhotoBrowserViewController::viewingModeDidChanged() {
    ZUNPhotoBrowserViewController::viewingModeDidChanged();
    double alpha = viewingMode() == ZUNPhotoBrowserViewingModeNormal ? 1 : 0;
    if (labelView_) labelView_->setAlpha(alpha);
    if (labelViewShadowView_) labelViewShadowView_->setAlpha(alpha);
}

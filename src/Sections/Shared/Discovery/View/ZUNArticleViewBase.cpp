#include "Sections/Shared/Discovery/View/ZUNArticleViewBase.h"

#include "General/Controls/ZUNViewCountView.h"
#include "General/Lists/FlowLayout/ZUNFlowLayoutContainerView.h"
#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/Discovery/Model/ZUNDiscoveryModelReadState.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModel.h"
#include "Sections/Shared/Discovery/View/ZUNActivityArticleView.h"
#include "Sections/Shared/Discovery/View/ZUNAlbumArticleView.h"
#include "Sections/Shared/Discovery/View/ZUNArticleViewBaseLabelView.h"
#include "Sections/Shared/Discovery/View/ZUNEncountedArticleView.h"
#include "Sections/Shared/Discovery/View/ZUNGameForumPostBookmarkGraphicArticleView.h"
#include "Sections/Shared/Discovery/View/ZUNGraphicArticleView.h"
#include "Sections/Shared/Discovery/View/ZUNPKArticleView.h"
#include "Sections/Shared/Discovery/View/ZUNRecommendExpertHelpArticleView.h"
#include "Sections/Shared/Discovery/View/ZUNTextArticleView.h"
#include "Sections/Shared/Discovery/View/ZUNTextBookmarkArticleViews.h"
#include "Sections/Shared/Discovery/View/ZUNTopicArticleView.h"
#include "Sections/Shared/Discovery/View/ZUNVideoArticleView.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

template <typename T>
const ZUNArticleViewClass& articleViewClass(const char* name) {
    static const ZUNArticleViewClass cls{
        name, [](CGRect frame) -> std::shared_ptr<ZUNArticleViewBase> { return ZUNArticleViewBase::create<T>(frame); },
        &T::estimatedHeightWithData};
    return cls;
}

}  // namespace

ZUNArticleViewBase::ZUNArticleViewBase(PassKey, CGRect frame) : UIView(frame) {}

ZUNArticleViewBase::~ZUNArticleViewBase() = default;

void ZUNArticleViewBase::runCreationHooks() {
    createComponents();
    updateUI();
}

void ZUNArticleViewBase::createComponents() {
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    titleLabel_ = std::make_shared<UILabel>(CGRectZero);
    titleLabel_->setFont(sheet->fontOfBoldH3());
    titleLabel_->setNumberOfLines(3);
    titleLabel_->setLineBreakMode(NSLineBreakByWordWrapping);
    titleLabel_->setContentCompressionResistancePriority(UILayoutPriorityRequired, UILayoutConstraintAxisVertical);
    addSubview(titleLabel_);

    publishDateLabel_ = std::make_shared<UILabel>(CGRectZero);
    publishDateLabel_->setFont(sheet->fontOfH4());
    publishDateLabel_->setTextColor(sheet->colorOfDarkText());

    labelImageView_ = std::make_shared<UIImageView>(nullptr);

    viewCountView_ = std::make_shared<ZUNViewCountView>();
    viewCountView_->setAutomaticallyHideWhenNoView(false);
    viewCountView_->setHidden(true);

    detailContainerView_ = std::make_shared<ZUNFlowLayoutContainerView>();
    detailContainerView_->setLayoutVertically(false);
    const UIEdgeInsets insets = UIEdgeInsetsMake(0, 0, 0, sheet->itemHorizontalInnerMargin());
    detailContainerView_->addSubview(viewCountView_, insets);
    detailContainerView_->addSubview(publishDateLabel_, insets);
    detailContainerView_->addSubview(labelImageView_, insets);
    addSubview(detailContainerView_);
}

void ZUNArticleViewBase::updateUI() {
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    const bool light = uiType_ == 0;
    titleLabel_->setTextColor(light ? sheet->colorOfDarkerText() : sheet->colorOfLighterText());
    if (visited_) titleLabel_->setTextColor(light ? sheet->colorOfVisitedDarkText() : sheet->colorOfVisitedLightText());
    publishDateLabel_->setTextColor(light ? sheet->colorOfDarkText() : sheet->colorOfLightText());
    viewCountView_->setStyle(light ? 1 : 0);
    detailContainerView_->setHidden(simplified_);
}

void ZUNArticleViewBase::setUiType(long uiType) {
    ZUN_ASSERT_MAIN_THREAD();
    if (uiType == uiType_) return;
    uiType_ = uiType;
    updateUI();
}

void ZUNArticleViewBase::setVisited(bool visited) {
    ZUN_ASSERT_MAIN_THREAD();
    if (visited == visited_) return;
    visited_ = visited;
    updateUI();
}

void ZUNArticleViewBase::setSimplified(bool simplified) {
    ZUN_ASSERT_MAIN_THREAD();
    if (simplified == simplified_) return;
    simplified_ = simplified;
    updateUI();
}

void ZUNArticleViewBase::layoutTitleAcrossView() {
    const CGFloat M = ZUNDiscoveryStyleSheet::currentStyleSheet()->lengthOfGlobalLeftRightMargin();
    titleLabel_->setPreferredMaxLayoutWidth(UIScreen::mainScreen()->bounds().size.width - 2 * M);
    ConstraintBuilder::make(titleLabel_, [this, M](ConstraintMaker& make) {
        make.leading().top().equalTo(this).offset(M);
        make.trailing().equalTo(this).offset(-M);
    });
}

void ZUNArticleViewBase::layoutDetailRowBelow(const std::shared_ptr<UIView>& above) {
    const CGFloat V = ZUNDiscoveryStyleSheet::currentStyleSheet()->itemVerticalInnerMargin();
    ConstraintBuilder::make(detailContainerView_, [this, &above, V](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(titleLabel_));
        make.top().equalTo(ViewAttribute::bottom(above)).offset(V);
    });
}

std::shared_ptr<UIImageView> ZUNArticleViewBase::addCornerPictureBesideTitle() {
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    const CGFloat M = sheet->lengthOfGlobalLeftRightMargin();
    const CGFloat H = sheet->itemHorizontalInnerMargin();
    const CGSize imageSize = sheet->articleImageViewSize();
    const CGFloat S = UIScreen::mainScreen()->bounds().size.width;

    auto picture = std::make_shared<UIImageView>(nullptr);
    addSubview(picture);
    ConstraintBuilder::make(picture, [this, M, imageSize](ConstraintMaker& make) {
        make.top().equalTo(this).offset(M);
        make.trailing().equalTo(this).offset(-M);
        make.size().equalTo(imageSize);
    });
    titleLabel_->setPreferredMaxLayoutWidth(S - 2 * M - imageSize.width - H);
    ConstraintBuilder::make(titleLabel_, [this, &picture, M, H](ConstraintMaker& make) {
        make.leading().top().equalTo(this).offset(M);
        make.trailing().equalTo(ViewAttribute::leading(picture)).offset(-H);
    });
    layoutDetailRowBelow(titleLabel_);
    return picture;
}

std::shared_ptr<ZUNArticleViewBaseLabelView> ZUNArticleViewBase::insertTagBeforeLabelImage(const std::string& text) {
    auto tag = std::make_shared<ZUNArticleViewBaseLabelView>();
    tag->setText(text);
    detailContainerView_->insertSubview(
        tag, labelImageView_,
        UIEdgeInsetsMake(0, 0, 0, ZUNDiscoveryStyleSheet::currentStyleSheet()->itemHorizontalInnerMargin()));
    detailContainerView_->setSubviewHidden(tag, true);
    return tag;
}

void ZUNArticleViewBase::applyLookToTag(ZUNArticleViewBaseLabelView& tag) const {
    tag.setUiType(uiType_);
    tag.setVisited(visited_ && !suppressVisitedState_);
}

std::shared_ptr<UILabel> ZUNArticleViewBase::appendDescLabelToDetailRow() {
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    auto label = std::make_shared<UILabel>(CGRectZero);
    label->setTextColor(sheet->colorOfDarkText());
    label->setFont(sheet->fontOfH4());
    detailContainerView_->addSubview(label, UIEdgeInsetsMake(0, 0, 0, sheet->itemHorizontalInnerMargin()));
    return label;
}

CGFloat ZUNArticleViewBase::titleHeightWithData(const ZUNNewsModel& data, CGFloat width) {
    NSAttributeDictionary attributes;
    attributes.emplace(NSFontAttributeName, ZUNDiscoveryStyleSheet::currentStyleSheet()->fontOfBoldH3());
    return boundingRectWithSize(data.title.value_or(std::string()), CGSizeMake(width, 0),
                                NSStringDrawingUsesLineFragmentOrigin | NSStringDrawingTruncatesLastVisibleLine,
                                attributes)
        .size.height;
}

const char* ZUNArticleViewBase::labelImageNameForLabel(const std::string& label) {
    if (label == "hot") return "ic_tab_hot";
    if (label == "new") return "ic_tab_new";
    if (label == "recommend") return "ic_tab_Recom";
    return nullptr;
}

void ZUNArticleViewBase::setData(const std::shared_ptr<ZUNNewsModel>& data) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!data) return;
    if (!suppressVisitedState_) {
        const std::uint64_t sequenceNo = ++visitedStateSequenceNo_;
        std::weak_ptr<ZUNArticleViewBase> weakSelf = self<ZUNArticleViewBase>();
        ZUNDiscoveryModelFetchVisitedState(
            data,
            [weakSelf, sequenceNo](bool visited) {
                const auto view = weakSelf.lock();
                if (view && view->visitedStateSequenceNo_ == sequenceNo) view->setVisited(visited);
            },
            readStateStore_);
    }
    publishDateLabel_->setText(data->publishTimestamp);
    titleLabel_->setText(data->title);

    const char* imageName = data->label ? labelImageNameForLabel(*data->label) : nullptr;
    if (imageName) labelImageView_->setImage(UIImage::imageNamed(imageName));
    detailContainerView_->setSubviewHidden(labelImageView_, imageName == nullptr);

    viewCountView_->setViewCount(data->viewCount);
    detailContainerView_->setSubviewHidden(viewCountView_, data->viewCount == 0);
}

const std::map<std::string, const ZUNArticleViewClass*>& ZUNArticleViewBase::subclasses() {
    static const std::map<std::string, const ZUNArticleViewClass*> registry = [] {
        const auto* text = &articleViewClass<ZUNTextArticleView>("ZUNTextArticleView");
        const auto* lineup = &articleViewClass<ZUNPRXELineupBookmarkArticleView>("ZUNPRXELineupBookmarkArticleView");
        const auto* expertHelp =
            &articleViewClass<ZUNRecommendExpertHelpArticleView>("ZUNRecommendExpertHelpArticleView");
        return std::map<std::string, const ZUNArticleViewClass*>{
            {"text", text},
            {"vote", text},
            {"graphic", &articleViewClass<ZUNGraphicArticleView>("ZUNGraphicArticleView")},
            {"topic", &articleViewClass<ZUNTopicArticleView>("ZUNTopicArticleView")},
            {"forum-thread-text",
             &articleViewClass<ZUNGameForumPostBookmarkArticleView>("ZUNGameForumPostBookmarkArticleView")},
            {"lineup_g10", lineup},
            {"lineup_g3", lineup},
            {"lineup_l10", lineup},
            {"album", &articleViewClass<ZUNAlbumArticleView>("ZUNAlbumArticleView")},
            {"forum-thread-graphic", &articleViewClass<ZUNGameForumPostBookmarkGraphicArticleView>(
                                         "ZUNGameForumPostBookmarkGraphicArticleView")},
            {"recommended-expert-help", expertHelp},
            {"tab-expert-help", expertHelp},
            {"activity", &articleViewClass<ZUNActivityArticleView>("ZUNActivityArticleView")},
            {"video", &articleViewClass<ZUNVideoArticleView>("ZUNVideoArticleView")},
            {"pk", &articleViewClass<ZUNPKArticleView>("ZUNPKArticleView")},
            {"exam", &articleViewClass<ZUNExamArticleView>("ZUNExamArticleView")},
            {"encounter", &articleViewClass<ZUNEncountedArticleView>("ZUNEncountedArticleView")},
        };
    }();
    return registry;
}

const ZUNArticleViewClass* ZUNArticleViewBase::subclassForStyle(const std::string& style) {
    const auto& registry = subclasses();
    const auto found = registry.find(style);
    return found == registry.end() ? nullptr : found->second;
}

std::vector<std::string> ZUNArticleViewBase::supportedTypes() {
    std::vector<std::string> styles;
    for (const auto& entry : subclasses()) styles.push_back(entry.first);
    return styles;
}

CGFloat ZUNArticleViewBase::estimatedHeightWithData(const ZUNNewsModel& data, CGFloat width) {
    const auto* cls = data.style ? subclassForStyle(*data.style) : nullptr;
    return cls ? cls->estimatedHeightWithData(data, width) : 0;
}

#include "Sections/Shared/ExpertHelp/View/ZUNExpertHelpTableViewCell.h"

#include "General/Additions/NSString+whitespace.h"
#include "General/Media/DQGIFImageView.h"
#include "General/StyleSheets/Areas/ZUNExpertHelpStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpQuestionSnapshotModel.h"
#include "Sections/Shared/ExpertHelp/Upload/ZUNExpertHelpQuestionUploader.h"
#include "Sections/Shared/ExpertHelp/View/ZUNExpertHelpDesignUnits.h"
#include "Sections/Shared/ExpertHelp/View/ZUNExpertHelpQuestionView.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

using expert_help::u;

}  // namespace

ZUNExpertHelpTableViewCell::ZUNExpertHelpTableViewCell(UITableViewCellStyle style,
                                                       std::optional<std::string> reuseIdentifier)
    : ZUNUITableViewCell(style, std::move(reuseIdentifier)) {
    setupSelf();
    setupSubviews();
}

void ZUNExpertHelpTableViewCell::setupSelf() {
    css_ = ZUNStyleSheet::currentStyleSheet();
    contentView()->setBackgroundColor(css_->colorOfListOrCardBackground());
    setClipsToBounds(true);
    contentView()->setClipsToBounds(true);
    auto selected = std::make_shared<UIView>(CGRectMake(0, 0, 10, 10));
    selected->setBackgroundColor(css_->colorOfHighlightedMaskOnLightBackground());
    setSelectedBackgroundView(selected);
    auto background = std::make_shared<UIView>(CGRectZero);
    setBackgroundView(background);
    setBackgroundColor(background->backgroundColor());
}

void ZUNExpertHelpTableViewCell::setupSubviews() {
    const auto& content = contentView();
    UIView* box = content.get();

    topSeperatorLineView_ = std::make_shared<UIView>();
    topSeperatorLineView_->setBackgroundColor(css_->colorOfSeperatorOnLightBackground());
    content->addSubview(topSeperatorLineView_);
    ConstraintBuilder::make(topSeperatorLineView_, [box](ConstraintMaker& make) {
        make.top().leading().trailing().equalTo(box);
        make.height().equalTo(u(1));
    });

    questionView_ = ZUNExpertHelpQuestionView::initWithFrame(CGRectZero);
    content->addSubview(questionView_);
    UIView* topLine = topSeperatorLineView_.get();
    ConstraintBuilder::make(questionView_, [box, topLine](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(topLine));
        make.leading().trailing().equalTo(box);
    });

    bottomView_ = std::make_shared<UIView>();
    bottomView_->setBackgroundColor(UIColor::clearColor());
    content->addSubview(bottomView_);
    ConstraintBuilder::make(bottomView_, [box](ConstraintMaker& make) {
        make.bottom().leading().trailing().equalTo(box);
        make.height().equalTo(u(33));
    });
    UIView* bottom = bottomView_.get();
    bottomSeperatorLineLabel_ = std::make_shared<UILabel>();
    bottomSeperatorLineLabel_->setBackgroundColor(css_->colorOfSeperatorOnLightBackground());
    bottomView_->addSubview(bottomSeperatorLineLabel_);
    ConstraintBuilder::make(bottomSeperatorLineLabel_, [bottom](ConstraintMaker& make) {
        make.top().leading().trailing().equalTo(bottom);
        make.height().equalTo(u(1));
    });
    bottomBlankLabel_ = std::make_shared<UILabel>();
    bottomBlankLabel_->layer()->setBackgroundColor(css_->colorOfBackground()->CGColor());
    bottomView_->addSubview(bottomBlankLabel_);
    UIView* bottomLine = bottomSeperatorLineLabel_.get();
    ConstraintBuilder::make(bottomBlankLabel_, [bottom, bottomLine](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(bottomLine));
        make.leading().trailing().equalTo(bottom);
        make.height().equalTo(u(32));
    });

    answerView_ = std::make_shared<UIView>();
    answerView_->setBackgroundColor(UIColor::clearColor());
    content->addSubview(answerView_);
    UIView* question = questionView_.get();
    ConstraintBuilder::make(answerView_, [box, question](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(question));
        make.leading().trailing().equalTo(box);
    });
    UIView* answer = answerView_.get();

    seperatorLineLabel_ = std::make_shared<UILabel>();
    seperatorLineLabel_->layer()->setBackgroundColor(css_->colorOfSeperatorOnLightBackground()->CGColor());
    seperatorLineLabel_->setClipsToBounds(true);
    answerView_->addSubview(seperatorLineLabel_);
    ConstraintBuilder::make(seperatorLineLabel_, [answer](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::top(answer));
        make.leading().equalTo(ViewAttribute::leading(answer)).offset(u(32));
        make.trailing().equalTo(ViewAttribute::trailing(answer)).offset(-u(32));
        make.height().equalTo(u(1));
    });
    UIView* answerLine = seperatorLineLabel_.get();

    expertLabel_ = std::make_shared<UILabel>();
    expertLabel_->setTextAlignment(NSTextAlignmentCenter);
    expertLabel_->setTextColor(css_->colorOfLighterText());
    expertLabel_->setFont(css_->fontOfH6());
    expertLabel_->layer()->setBackgroundColor(css_->colorOfOrange()->CGColor());
    expertLabel_->layer()->setCornerRadius(4);
    expertLabel_->setClipsToBounds(true);
    answerView_->addSubview(expertLabel_);
    ConstraintBuilder::make(expertLabel_, [answer, answerLine](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(answerLine)).offset(u(32));
        make.leading().equalTo(ViewAttribute::leading(answer)).offset(u(32));
        make.width().equalTo(u(80));
        make.height().equalTo(u(34));
    });

    detailLabel_ = std::make_shared<UILabel>();
    detailLabel_->setFont(css_->fontOfH3());
    detailLabel_->setTextColor(css_->colorOfDarkText());
    detailLabel_->setNumberOfLines(3);
    detailLabel_->setPreferredMaxLayoutWidth(UIScreen::mainScreen()->bounds().size.width - u(64));
    answerView_->addSubview(detailLabel_);
    ConstraintBuilder::make(detailLabel_, [answer, answerLine](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(answerLine)).offset(u(32));
        make.leading().equalTo(ViewAttribute::leading(answer)).offset(u(32));
        make.trailing().equalTo(ViewAttribute::trailing(answer)).offset(-u(32));
    });

    const auto& expertSheet = ZUNExpertHelpStyleSheet::currentStyleSheet();
    const CGFloat I = expertSheet->questionImageSize();
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    layout->setItemSize(CGSizeMake(I, I));
    layout->setMinimumLineSpacing(expertSheet->lengthOfHorizontalSpacing2());
    answerImagesCollectionView_ = UICollectionView::initWithFrame(CGRectZero, layout);
    answerImagesCollectionView_->setBackgroundColor(UIColor::clearColor());
    answerView_->addSubview(answerImagesCollectionView_);
    UIView* detail = detailLabel_.get();
    const CGFloat S = expertSheet->lengthOfVerticalSpacing1();
    ConstraintBuilder::make(answerImagesCollectionView_, [answer, detail, I, S](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(detail));
        make.trailing().equalTo(ViewAttribute::trailing(detail));
        make.top().equalTo(ViewAttribute::bottom(detail)).offset(S);
        make.height().equalTo(I);
        make.bottom().equalTo(ViewAttribute::bottom(answer));
    });
}

void ZUNExpertHelpTableViewCell::updateInfo(const std::shared_ptr<NSObject>& data, const std::string& expertTag) {
    ZUN_ASSERT_MAIN_THREAD();
    questionView_->setData(data);
    if (auto question = std::dynamic_pointer_cast<ZUNExpertHelpQuestionSnapshotModel>(data)) {
        const Json& answer = question->answer;
        std::string text;
        if (answer.is_object() && answer.contains("content") && answer["content"].is_string())
            text = deleteWhitespaceAndNewline(answer["content"].get<std::string>());
        detailLabel_->setText(std::string(question->expert ? kExpertTagPrefix : "") + text);
        expertLabel_->setHidden(!question->expert);
        expertLabel_->setText(expertTag);
        const bool hasImages =
            answer.is_object() && answer.contains("images") && answer["images"].is_array() && !answer["images"].empty();
        answerImagesCollectionView_->setHidden(!hasImages);
        const bool answered = answer.is_object() && answer.contains("user") && answer["user"].is_object();
        answerView_->setHidden(!answered);
    } else if (auto uploader = std::dynamic_pointer_cast<ZUNExpertHelpQuestionUploader>(data)) {
        expertLabel_->setHidden(true);
        answerView_->setHidden(true);
        answerImagesCollectionView_->setHidden(true);
        std::weak_ptr<ZUNExpertHelpQuestionUploader> weakUploader = uploader;
        questionView_->touchRetryButtonBlock = bindWeak(weakUploader, &ZUNExpertHelpQuestionUploader::upload);
    }
    setNeedsUpdateConstraints();
}

bool ZUNExpertHelpTableViewCell::showImages() const {
    return !answerImagesCollectionView_->isHidden();
}

bool ZUNExpertHelpTableViewCell::showsPostedQuestion() const {
    return questionView_ && std::dynamic_pointer_cast<ZUNExpertHelpQuestionSnapshotModel>(questionView_->data());
}

void ZUNExpertHelpTableViewCell::updateConstraints() {
    const auto& expertSheet = ZUNExpertHelpStyleSheet::currentStyleSheet();
    const bool shown = showImages();
    const CGFloat height = shown ? expertSheet->questionImageSize() : 0;
    const CGFloat gap = shown ? expertSheet->lengthOfVerticalSpacing1() : 0;
    UIView* detail = detailLabel_.get();
    ConstraintBuilder::update(answerImagesCollectionView_, [detail, height, gap](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(detail)).offset(gap);
        make.height().equalTo(height);
    });
    ZUNUITableViewCell::updateConstraints();
}

void ZUNExpertHelpTableViewCell::setSelected(bool selected, bool animated) {
    if (showsPostedQuestion()) ZUNUITableViewCell::setSelected(selected, animated);
}

void ZUNExpertHelpTableViewCell::setHighlighted(bool highlighted, bool animated) {
    if (showsPostedQuestion()) ZUNUITableViewCell::setHighlighted(highlighted, animated);
}

std::shared_ptr<UIView> ZUNExpertHelpTableViewCell::hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) {
    return zun_ownerTakesStripGaps(ZUNUITableViewCell::hitTest(point, event), answerImagesCollectionView_,
                                   self<UIView>(), point);
}

ZUNExpertHelpRoundCatTableViewCell::ZUNExpertHelpRoundCatTableViewCell(UITableViewCellStyle style,
                                                                       std::optional<std::string> reuseIdentifier)
    : ZUNUITableViewCell(style, std::move(reuseIdentifier)) {
    css_ = ZUNStyleSheet::currentStyleSheet();
    contentView()->setBackgroundColor(css_->colorOfBackground());
    setClipsToBounds(true);
    roundCatImageView_ = std::make_shared<DQGIFImageView>();
    roundCatImageView_->setGIFPath(NSBundle::mainBundle()->pathForResource("cat_loading", "gif"));
    roundCatImageView_->setRunLoopMode(NSRunLoopCommonModes);
    roundCatImageView_->setContentMode(UIViewContentModeScaleAspectFit);
    contentView()->addSubview(roundCatImageView_);
    UIView* box = contentView().get();
    ConstraintBuilder::make(roundCatImageView_, [box](ConstraintMaker& make) {
        make.center().equalTo(box);
        make.width().height().equalTo(kAnimationSide);
    });
    roundCatImageView_->startAnimatingWithCompleteBlock(nullptr);
}

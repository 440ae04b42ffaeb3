#include "Sections/Shared/ExpertHelp/View/ZUNExpertHelpQuestionView.h"

#include <algorithm>
#include <string>

#include "General/Additions/NSString+whitespace.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/NSAttributedString+Height.h"
#include "General/Controls/ZUNCommentButton.h"
#include "General/Controls/ZUNRetryRemoveToolbarView.h"
#include "General/Controls/ZUNUserHeaderControl.h"
#include "General/StyleSheets/Areas/ZUNExpertHelpStyleSheet.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpQuestionSnapshotModel.h"
#include "Sections/Shared/ExpertHelp/Upload/ZUNExpertHelpQuestionUploader.h"
#include "Sections/Shared/ExpertHelp/View/ZUNUserHeaderControl+ExpertHelp.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

constexpr NSInteger kListLineLimit = 3;

ZUNExpertHelpStyleSheet* sheet() {
    return ZUNExpertHelpStyleSheet::currentStyleSheet();
}

bool sameUserId(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    return a && b && *a == *b;
}

}  // namespace

std::shared_ptr<ZUNExpertHelpQuestionView> ZUNExpertHelpQuestionView::initWithFrame(CGRect frame) {
    ZUN_ASSERT_MAIN_THREAD();
    auto view = std::make_shared<ZUNExpertHelpQuestionView>(PassKey<ZUNExpertHelpQuestionView>(), frame);
    view->createComponents();
    view->setStandalone(false);
    return view;
}

ZUNExpertHelpQuestionView::ZUNExpertHelpQuestionView(PassKey<ZUNExpertHelpQuestionView>, CGRect frame)
    : UIView(frame) {}

void ZUNExpertHelpQuestionView::createComponents() {
    const auto& css = sheet();
    setBackgroundColor(css->colorOfListOrCardBackground());
    std::weak_ptr<ZUNExpertHelpQuestionView> weakSelf = self<ZUNExpertHelpQuestionView>();
    auto run = [weakSelf](Block ZUNExpertHelpQuestionView::*member) {
        return [weakSelf, member] {
            auto view = weakSelf.lock();
            if (!view) return;
            // A copy: the block may replace itself.
            if (Block block = (*view).*member) block();
        };
    };

    userHeaderView_ = std::make_shared<ZUNUserHeaderControl>(CGRectZero);
    retryRemoveView_ = ZUNRetryRemoveToolbarView::initWithFrame(CGRectZero);
    retryRemoveView_->setTouchRemoveButtonBlock(run(&ZUNExpertHelpQuestionView::touchRemoveButtonBlock));
    retryRemoveView_->setTouchRetryButtonBlock(run(&ZUNExpertHelpQuestionView::touchRetryButtonBlock));
    auto avatar = run(&ZUNExpertHelpQuestionView::touchAvatarBlock);
    userHeaderView_->addTarget(
        nullptr, [avatar](const std::shared_ptr<UIControl>&) { avatar(); }, UIControlEventTouchUpInside, "touchAvatar");
    userHeaderView_->setAuthenticatedButtonTouchedBlock(run(&ZUNExpertHelpQuestionView::touchAuthenticationIconBlock));

    commentButton_ = ZUNCommentButton::initWithStyle(0, 0);
    commentButton_->setForDisplay(true);

    contentLabel_ = std::make_shared<UILabel>();
    contentLabel_->setFont(css->fontOfH3());
    contentLabel_->setTextColor(css->colorOfDarkText());

    essenceIndicatorImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("ic_comment_essence"));

    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    layout->setItemSize(CGSizeMake(css->questionImageSize(), css->questionImageSize()));
    layout->setMinimumLineSpacing(css->lengthOfHorizontalSpacing2());
    imagesCollectionView_ = UICollectionView::initWithFrame(CGRectZero, layout);
    imagesCollectionView_->setBackgroundColor(UIColor::clearColor());

    addSubview(userHeaderView_);
    addSubview(retryRemoveView_);
    addSubview(contentLabel_);
    addSubview(commentButton_);
    addSubview(essenceIndicatorImageView_);
    addSubview(imagesCollectionView_);

    const CGFloat M = css->lengthOfGlobalLeftRightMargin();
    UIView* me = this;
    UIView* header = userHeaderView_.get();
    UIView* label = contentLabel_.get();
    ConstraintBuilder::make(userHeaderView_, [me, M](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::top(me)).offset(M);
        make.leading().equalTo(ViewAttribute::leading(me)).offset(M);
    });
    ConstraintBuilder::make(retryRemoveView_, [me, header, M](ConstraintMaker& make) {
        make.baseline().equalTo(ViewAttribute::baseline(header));
        make.trailing().equalTo(ViewAttribute::trailing(me)).offset(-M);
    });
    ConstraintBuilder::make(commentButton_, [me, header, M](ConstraintMaker& make) {
        make.bottom().equalTo(ViewAttribute::bottom(header));
        make.trailing().equalTo(ViewAttribute::trailing(me)).offset(-M);
    });
    const CGFloat T = css->quetionContentLabelTopMargin();
    ConstraintBuilder::make(contentLabel_, [me, header, M, T](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(me)).offset(M);
        make.trailing().equalTo(ViewAttribute::trailing(me)).offset(-M);
        make.top().equalTo(ViewAttribute::bottom(header)).offset(T);
    });
    const CGFloat I = css->questionImageSize();
    const CGFloat S = css->lengthOfVerticalSpacing1();
    ConstraintBuilder::make(imagesCollectionView_, [me, label, M, I, S](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(label));
        make.trailing().equalTo(ViewAttribute::trailing(label));
        make.top().equalTo(ViewAttribute::bottom(label)).offset(S);
        make.height().equalTo(I);
        make.bottom().equalTo(ViewAttribute::bottom(me)).offset(-M);
    });
    const CGFloat E = css->questionEssenceIndicatorImageViewSize();
    ConstraintBuilder::make(essenceIndicatorImageView_, [me, E](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::top(me));
        make.trailing().equalTo(ViewAttribute::trailing(me));
        make.width().height().equalTo(E);
    });
}

void ZUNExpertHelpQuestionView::setData(std::shared_ptr<NSObject> data) {
    ZUN_ASSERT_MAIN_THREAD();
    data_ = std::move(data);
    setupUI();
}

void ZUNExpertHelpQuestionView::updateUI() {
    setupUI();
}

void ZUNExpertHelpQuestionView::setupUI() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!data_) return;
    updatePreferredTextWidth();
    if (std::dynamic_pointer_cast<ZUNExpertHelpQuestionUploader>(data_)) {
        updateUIForQuestionUploader();
    } else if (std::dynamic_pointer_cast<ZUNExpertHelpQuestionSnapshotModel>(data_)) {
        updateUIForQuestion();
    }
    setNeedsUpdateConstraints();
}

void ZUNExpertHelpQuestionView::updateUIForQuestion() {
    const auto question = std::dynamic_pointer_cast<ZUNExpertHelpQuestionSnapshotModel>(data_);
    if (question->user) {
        userHeaderView_->setupUIForUserInfoModel(*question->user);
    } else {
        userHeaderView_->setAvatar(std::nullopt);
        userHeaderView_->setNickname(std::nullopt);
        userHeaderView_->setAuthenticated(false);
    }
    userHeaderView_->setDate(question->time);
    std::string text = question->content.value_or("");
    if (shouldRemoveWhitespace) text = deleteWhitespaceAndNewline(text);
    contentLabel_->setAttributedText(std::make_shared<NSAttributedString>(text, contentStringAttribute(false)));
    retryRemoveView_->setHidden(true);
    commentButton_->setHidden(standalone_);
    commentButton_->setCommentCount(question->commentCount < 0 ? 0
                                                               : static_cast<std::uint64_t>(question->commentCount));
    essenceIndicatorImageView_->setHidden(!question->featured);
    const bool askerIsExpert =
        question->user && question->expert && sameUserId(question->user->userId, question->expert->userId);
    setupUIForExpert(*userHeaderView_, askerIsExpert);
    imagesCollectionView_->setHidden(question->images.empty());
}

void ZUNExpertHelpQuestionView::updateUIForQuestionUploader() {
    const auto uploader = std::dynamic_pointer_cast<ZUNExpertHelpQuestionUploader>(data_);
    userHeaderView_->setupUIForCurrentUserWithoutDate();
    contentLabel_->setAttributedText(
        std::make_shared<NSAttributedString>(uploader->content(), contentStringAttribute(false)));
    if (uploader->firstTry() && uploader->uploading()) {
        retryRemoveView_->setHidden(true);
    } else {
        retryRemoveView_->setRetrying(uploader->uploading());
    }
    essenceIndicatorImageView_->setHidden(true);
    commentButton_->setHidden(true);
    const auto currentUser = ZUNUserInfoManager::manager()->userInfo();
    setupUIForExpert(*userHeaderView_, currentUser && sameUserId(currentUser->userId, uploader->expertId));
    imagesCollectionView_->setHidden(uploader->images().empty());
}

void ZUNExpertHelpQuestionView::setStandalone(bool standalone) {
    ZUN_ASSERT_MAIN_THREAD();
    standalone_ = standalone;
    contentLabel_->setNumberOfLines(standalone ? 0 : kListLineLimit);
    commentButton_->setHidden(standalone);
    setNeedsLayout();
}

bool ZUNExpertHelpQuestionView::showImages() const {
    return !imagesCollectionView_->isHidden();
}

void ZUNExpertHelpQuestionView::prepareForReuse() {
    retryRemoveView_->prepareForReuse();
}

void ZUNExpertHelpQuestionView::failRetrying() {
    retryRemoveView_->failRetrying();
}

void ZUNExpertHelpQuestionView::successRetrying(Block completion) {
    retryRemoveView_->successRetrying(std::move(completion));
}

NSAttributeDictionary ZUNExpertHelpQuestionView::contentStringAttribute(bool forEstimation) {
    const auto& css = sheet();
    auto paragraph = std::make_shared<NSMutableParagraphStyle>();
    paragraph->setAlignment(NSTextAlignmentJustified);
    if (!forEstimation) paragraph->setLineBreakMode(NSLineBreakByTruncatingTail);
    return NSAttributeDictionary{{NSFontAttributeName, css->fontOfH3()},
                                 {NSForegroundColorAttributeName, css->colorOfDarkerText()},
                                 {NSParagraphStyleAttributeName, paragraph},
                                 {NSBaselineOffsetAttributeName, 0.0}};
}

double ZUNExpertHelpQuestionView::estimatedHeightWithData(const std::shared_ptr<NSObject>& data, double width,
                                                          bool shouldBeExpanded, bool shouldRemoveWhitespace) {
    const auto& css = sheet();
    std::string text;
    bool hasImages = false;
    if (auto uploader = std::dynamic_pointer_cast<ZUNExpertHelpQuestionUploader>(data)) {
        text = uploader->content();
        hasImages = !uploader->images().empty();
    } else if (auto question = std::dynamic_pointer_cast<ZUNExpertHelpQuestionSnapshotModel>(data)) {
        text = question->content.value_or("");
        hasImages = !question->images.empty();
    }
    if (shouldRemoveWhitespace) text = deleteWhitespaceAndNewline(text);
    const CGFloat M = css->lengthOfGlobalLeftRightMargin();
    const NSAttributedString attributed(text, contentStringAttribute(true));
    const CGFloat textHeight = zun_estimatedHeight(attributed, width - 2 * M,
                                                   shouldBeExpanded ? 0 : static_cast<std::uint64_t>(kListLineLimit));
    double height = 2 * M + css->userHeaderImageViewSize() + css->quetionContentLabelTopMargin() + textHeight;
    if (hasImages) height += css->questionImageSize() + css->lengthOfVerticalSpacing1();
    return height;
}

void ZUNExpertHelpQuestionView::updateConstraints() {
    const auto& css = sheet();
    const bool shown = showImages();
    const CGFloat height = shown ? css->questionImageSize() : 0;
    const CGFloat gap = shown ? css->lengthOfVerticalSpacing1() : 0;
    UIView* label = contentLabel_.get();
    ConstraintBuilder::update(imagesCollectionView_, [label, height, gap](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(label)).offset(gap);
        make.height().equalTo(height);
    });
    UIView::updateConstraints();
}

bool ZUNExpertHelpQuestionView::updatePreferredTextWidth() {
    const CGFloat width = std::max<CGFloat>(0, bounds().size.width - 2 * sheet()->lengthOfGlobalLeftRightMargin());
    if (contentLabel_->preferredMaxLayoutWidth() == width) return false;
    contentLabel_->setPreferredMaxLayoutWidth(width);
    return true;
}

void ZUNExpertHelpQuestionView::layoutSubviews() {
    const bool changed = updatePreferredTextWidth();
    UIView::layoutSubviews();
    if (changed) UIView::layoutSubviews();
}

std::shared_ptr<UIView> ZUNExpertHelpQuestionView::hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) {
    return zun_ownerTakesStripGaps(UIView::hitTest(point, event), imagesCollectionView_, self<UIView>(), point);
}

std::shared_ptr<UIView> zun_ownerTakesStripGaps(const std::shared_ptr<UIView>& hit,
                                                const std::shared_ptr<UICollectionView>& strip,
                                                const std::shared_ptr<UIView>& owner, CGPoint point) {
    if (!hit || !strip || hit.get() != strip.get()) return hit;
    const CGPoint inStrip = strip->convertPointFrom(point, owner);
    return strip->indexPathForItemAtPoint(inStrip) ? hit : owner;
}

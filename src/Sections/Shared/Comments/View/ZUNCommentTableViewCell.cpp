#include "Sections/Shared/Comments/View/ZUNCommentTableViewCell.h"

#include <cmath>
#include <limits>
#include <mutex>

#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/Controls/ZUNLikeButton.h"
#include "General/Controls/ZUNRetryRemoveToolbarView.h"
#include "General/Controls/ZUNUserHeaderControl.h"
#include "General/StyleSheets/Areas/ZUNCommentListStyleSheet.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UILongPressGestureRecognizer.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UIPasteboard.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/Comments/Model/ZUNCommentModel.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploader.h"
#include "Sections/Shared/Emoji/Parser/ZUNRevavEmojiTextParser.h"
#include "Support/Layout/ConstraintBuilder.h"
#include "Support/RichText/RichTextLayout.h"
#include "Support/RichText/RichTextSharedAttributes.h"

namespace {

constexpr std::int64_t kMinimumRowsToCollapse = 11;
constexpr std::int64_t kRowsWhenCollapsed = 8;

const char* const kBeginReply = "beginReply:";
const char* const kBeginDelete = "beginDelete:";
const char* const kBeginReplyParent = "beginReplyParent:";
const char* const kBeginDeleteParent = "beginDeleteParent:";
const char* const kCopyComment = "copyComment:";
const char* const kCopyParentComment = "copyParentComment:";
const char* const kReportComment = "reportComment:";
const char* const kReportParentComment = "reportParentComment:";

ZUNCommentListStyleSheet* commentSheet() {
    return ZUNCommentListStyleSheet::currentStyleSheet();
}

CGFloat avatarColumn() {
    return commentSheet()->commentHeaderLeftMargin() + commentSheet()->userHeaderImageViewSize() +
           commentSheet()->userHeaderImageViewRightMargin();
}

// One parser for the process, made on first use, and one for the texts only
// measured (their emoji attachments carry no views or images, which a
// measure never reads); they parse one text at a time (parserMutex).
ZUNRevavEmojiTextParser& sharedEmojiParser() {
    static ZUNRevavEmojiTextParser* parser = new ZUNRevavEmojiTextParser();
    return *parser;
}
ZUNRevavEmojiTextParser& sharedMeasuringEmojiParser() {
    static ZUNRevavEmojiTextParser* parser = [] {
        auto* made = new ZUNRevavEmojiTextParser();
        made->setMeasuringOnly(true);
        return made;
    }();
    return *parser;
}
std::mutex& parserMutex() {
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

// The data's parent, read in place (data keeps it): no count of owners
// taken, so a row's height does not write to its parent's.
const ZUNCommentModel* dataParent(const std::shared_ptr<NSObject>& data) {
    if (auto* comment = dynamic_cast<const ZUNCommentModel*>(data.get())) return comment->parent.get();
    if (auto* uploader = dynamic_cast<const ZUNCommentModelUploader*>(data.get())) return uploader->parent.get();
    return nullptr;
}

// The data's text, read in place (data keeps it).
std::string_view dataContent(const std::shared_ptr<NSObject>& data) {
    if (auto* comment = dynamic_cast<const ZUNCommentModel*>(data.get())) return comment->contentView();
    if (auto* uploader = dynamic_cast<const ZUNCommentModelUploader*>(data.get())) return uploader->content;
    return {};
}

// What a row shows of data: its own text or its quoted parent's, read in
// place (data keeps both).
std::string_view shownContent(const std::shared_ptr<NSObject>& data, bool parent) {
    if (!parent) return dataContent(data);
    const auto* quoted = dataParent(data);
    return quoted ? quoted->contentView() : std::string_view();
}

CGFloat roundHalfAway(CGFloat value) {
    return std::round(value);
}

}  // namespace

std::shared_ptr<ZUNCommentTableViewCell> ZUNCommentTableViewCell::initWithStyle(
    UITableViewCellStyle cellStyle, std::optional<std::string> reuseIdentifier) {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = std::make_shared<ZUNCommentTableViewCell>(PassKey<ZUNCommentTableViewCell>(), cellStyle,
                                                          std::move(reuseIdentifier));
    cell->createComponents();
    return cell;
}

ZUNCommentTableViewCell::ZUNCommentTableViewCell(PassKey<ZUNCommentTableViewCell>, UITableViewCellStyle cellStyle,
                                                 std::optional<std::string> reuseIdentifier)
    : ZUNCommentTableViewCell(cellStyle, std::move(reuseIdentifier)) {}

ZUNCommentTableViewCell::ZUNCommentTableViewCell(UITableViewCellStyle cellStyle,
                                                 std::optional<std::string> reuseIdentifier)
    : UITableViewCell(cellStyle, std::move(reuseIdentifier)) {}

ZUNCommentTableViewCell::~ZUNCommentTableViewCell() = default;

void ZUNCommentTableViewCell::createComponents() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& sheet = commentSheet();
    std::weak_ptr<ZUNCommentTableViewCell> weakSelf = self<ZUNCommentTableViewCell>();
    auto run = [weakSelf](Block ZUNCommentTableViewCell::*member) {
        return [weakSelf, member](const auto&...) {
            auto cell = weakSelf.lock();
            if (!cell) return;
            // A copy: the block may replace itself (the table refills the
            // cell while it runs).
            auto block = (*cell).*member;
            if (block) block();
        };
    };

    canDelete_ = true;
    canDeleteParent_ = true;
    setBackgroundColor(sheet->colorOfBackground());
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    setSeparatorInset(UIEdgeInsetsMake(0, avatarColumn(), 0, 0));

    headerView_ = std::make_shared<ZUNUserHeaderControl>();
    headerView_->addTarget(nullptr, run(&ZUNCommentTableViewCell::touchHeaderControlBlock_),
                           UIControlEventTouchUpInside);
    headerView_->setAuthenticatedButtonTouchedBlock(run(&ZUNCommentTableViewCell::touchAuthenticationIconBlock_));
    zun_addTransitionToNormalStateBehavior(headerView_);

    likeButton_ = ZUNLikeButton::initWithStyle(0, 0, false);
    likeButton_->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentRight);
    const CGFloat margin = sheet->lengthOfGlobalLeftRightMargin();
    const UIEdgeInsets own = likeButton_->contentEdgeInsets();
    likeButton_->setContentEdgeInsets(
        UIEdgeInsetsMake(own.top + margin, own.left + margin, own.bottom + margin, own.right + margin));
    likeButton_->addTarget(nullptr, run(&ZUNCommentTableViewCell::touchLikeButtonBlock_), UIControlEventTouchUpInside);

    toolbarView_ = ZUNRetryRemoveToolbarView::initWithFrame(CGRectZero);
    toolbarView_->setTouchRetryButtonBlock(run(&ZUNCommentTableViewCell::touchRetryButtonBlock_));
    toolbarView_->setTouchRemoveButtonBlock(run(&ZUNCommentTableViewCell::touchRemoveButtonBlock_));

    commentLabelView_ = ZUNExpandableUserLabelView::initWithFrame(CGRectZero);
    commentLabelView_->setPreferredTextFont(sheet->fontOfH3());
    commentLabelView_->setExpandedChangedBlock(run(&ZUNCommentTableViewCell::expandedChangeBlock_));

    replyButton_ = std::make_shared<UIButton>();
    replyButton_->setBackgroundImage(
        imageWithColor(*sheet->colorOfHighlightedMaskOnLightBackground(), CGSizeMake(1, 1)), UIControlStateHighlighted);
    zun_addTransitionToNormalStateBehavior(replyButton_);
    replyButton_->addGestureRecognizer(std::make_shared<UILongPressGestureRecognizer>(
        nullptr, bindWeak(weakSelf, &ZUNCommentTableViewCell::commentLongPressed)));
    replyButton_->addTarget(nullptr, bindWeak(weakSelf, &ZUNCommentTableViewCell::touchReplyButton),
                            UIControlEventTouchUpInside);

    replyParentButton_ = std::make_shared<UIButton>();
    setupUIForReplyParentButton();
    replyParentButton_->addTarget(nullptr, bindWeak(weakSelf, &ZUNCommentTableViewCell::touchReplyParentButton),
                                  UIControlEventTouchUpInside);
    replyParentButton_->addGestureRecognizer(std::make_shared<UILongPressGestureRecognizer>(
        nullptr, bindWeak(weakSelf, &ZUNCommentTableViewCell::parentCommentLongPressed)));

    decoratorView_ = std::make_shared<ZUNCommentDecoratorView>();
    decoratorView_->setOwnerCell(self<ZUNCommentTableViewCell>());
    decoratorView_->setBackgroundColor(UIColor::clearColor());

    parentCommentContainerView_ = std::make_shared<UIView>();
    parentCommentContainerView_->setHidden(true);
    parentCommentHeaderLabel_ = std::make_shared<UILabel>();
    parentCommentHeaderLabel_->setFont(UIFont::systemFontOfSize(14));
    parentCommentHeaderLabel_->setTextColor(sheet->colorOfDarkerText());
    parentCommentLabelView_ = ZUNExpandableUserLabelView::initWithFrame(CGRectZero);
    parentCommentLabelView_->setPreferredTextFont(sheet->fontOfH3());
    parentCommentLabelView_->setExpandedChangedBlock(run(&ZUNCommentTableViewCell::expandedChangeBlock_));
    parentCommentContainerView_->addSubview(parentCommentHeaderLabel_);
    parentCommentContainerView_->addSubview(parentCommentLabelView_);

    imagesCollectionView_ = createImagesCollectionView();
    parentImagesCollectionView_ = createImagesCollectionView();

    const auto& content = contentView();
    for (const std::shared_ptr<UIView>& part :
         {std::static_pointer_cast<UIView>(decoratorView_), std::static_pointer_cast<UIView>(replyButton_),
          std::static_pointer_cast<UIView>(headerView_), std::static_pointer_cast<UIView>(toolbarView_),
          std::static_pointer_cast<UIView>(likeButton_), std::static_pointer_cast<UIView>(commentLabelView_),
          std::static_pointer_cast<UIView>(imagesCollectionView_), std::static_pointer_cast<UIView>(replyParentButton_),
          parentCommentContainerView_, std::static_pointer_cast<UIView>(parentImagesCollectionView_)}) {
        content->addSubview(part);
    }

    const CGFloat rightMargin = sheet->lengthOfGlobalLeftRightMargin();
    ConstraintBuilder::make(decoratorView_, [&](ConstraintMaker& make) { make.edges().equalTo(content); });
    ConstraintBuilder::make(replyButton_, [&](ConstraintMaker& make) { make.edges().equalTo(content); });
    ConstraintBuilder::make(headerView_, [&](ConstraintMaker& make) {
        make.top().equalTo(content).offset(sheet->commentHeaderImageViewTopMargin());
        make.leading().equalTo(content).offset(sheet->commentHeaderLeftMargin());
        make.trailing()
            .lessThanOrEqualTo(ViewAttribute::leading(likeButton_))
            .offset(-sheet->lengthOfHorizontalSpacing3());
    });
    ConstraintBuilder::make(likeButton_, [&](ConstraintMaker& make) {
        make.trailing().equalTo(content);
        make.centerY().equalTo(ViewAttribute::centerY(headerView_->nameLabel()));
    });
    // The bar's text line stands level with the nickname.
    ConstraintBuilder::make(toolbarView_, [&](ConstraintMaker& make) {
        make.centerY().equalTo(ViewAttribute::centerY(headerView_->nameLabel()));
        make.trailing().equalTo(content).offset(-rightMargin);
    });
    ConstraintBuilder::make(commentLabelView_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(headerView_)).offset(sheet->commentTopMargin());
        make.leading().equalTo(content).offset(avatarColumn());
        make.trailing().equalTo(content).offset(-rightMargin);
    });
    ConstraintBuilder::make(imagesCollectionView_, [&](ConstraintMaker& make) {
        make.leading().trailing().equalTo(commentLabelView_);
        make.top().equalTo(ViewAttribute::bottom(commentLabelView_)).offset(sheet->lengthOfVerticalSpacing1());
        make.height().equalTo(0);
    });
    ConstraintBuilder::make(parentCommentContainerView_, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(commentLabelView_));
        make.trailing().equalTo(content).offset(-rightMargin);
        make.top().equalTo(ViewAttribute::bottom(imagesCollectionView_)).offset(sheet->parentCommentTopMargin());
    });
    ConstraintBuilder::make(parentCommentHeaderLabel_, [&](ConstraintMaker& make) {
        make.leading().equalTo(parentCommentContainerView_).offset(sheet->parentCommentLabelLeftRightMargin());
        make.top().equalTo(parentCommentContainerView_).offset(sheet->parentCommentHeaderViewTopMargin());
    });
    ConstraintBuilder::make(parentCommentLabelView_, [&](ConstraintMaker& make) {
        make.top()
            .equalTo(ViewAttribute::bottom(parentCommentHeaderLabel_))
            .offset(sheet->parentCommentLabelTopMargin());
        make.leading().equalTo(parentCommentContainerView_).offset(sheet->parentCommentLabelLeftRightMargin());
        make.trailing().equalTo(parentCommentContainerView_).offset(-sheet->parentCommentLabelLeftRightMargin());
    });
    ConstraintBuilder::make(parentImagesCollectionView_, [&](ConstraintMaker& make) {
        make.leading().trailing().equalTo(parentCommentLabelView_);
        make.top().equalTo(ViewAttribute::bottom(parentCommentLabelView_)).offset(sheet->lengthOfVerticalSpacing2());
        make.bottom().equalTo(parentCommentContainerView_).offset(-sheet->lengthOfVerticalSpacing1());
        make.height().equalTo(0);
    });
    ConstraintBuilder::make(replyParentButton_,
                            [&](ConstraintMaker& make) { make.edges().equalTo(parentCommentContainerView_); });

    layer()->setShouldRasterize(true);
    layer()->setRasterizationScale(UIScreen::mainScreen()->scale());

    NSNotificationCenter::defaultCenter()->addObserver(
        std::weak_ptr<NSObject>(weakSelf),
        bindWeak(weakSelf, &ZUNCommentTableViewCell::menuViewControllerDidDisappearNotification),
        UIMenuControllerDidHideMenuNotification);
}

std::shared_ptr<UICollectionView> ZUNCommentTableViewCell::createImagesCollectionView() {
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setItemSize(commentSheet()->commentImagesSize());
    layout->setMinimumLineSpacing(commentSheet()->lengthOfHorizontalSpacing2());
    layout->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    return UICollectionView::initWithFrame(CGRectZero, layout);
}

// MARK: Text, layouts and heights

NSAttributeDictionary ZUNCommentTableViewCell::commentTextAttributes() {
    auto paragraph = std::make_shared<NSMutableParagraphStyle>();
    paragraph->setAlignment(NSTextAlignmentJustified);
    return {{NSFontAttributeName, commentSheet()->fontOfH3()},
            {NSForegroundColorAttributeName, commentSheet()->colorOfDarkText()},
            {NSParagraphStyleAttributeName, std::shared_ptr<NSParagraphStyle>(paragraph)},
            {NSBaselineOffsetAttributeName, 0}};
}

namespace {

// The comment text's attributes, shared by every text made with the sheet's
// font and colour of the moment. Any thread, as the texts are made.
std::shared_ptr<const NSAttributeDictionary> sharedCommentTextAttributes() {
    static auto* shared = new RichTextSharedAttributes;
    const auto& sheet = commentSheet();
    return shared->attributes(sheet->fontOfH3(), sheet->colorOfDarkText(),
                              [] { return ZUNCommentTableViewCell::commentTextAttributes(); });
}

}  // namespace

std::shared_ptr<NSAttributedString> ZUNCommentTableViewCell::textForData(const std::shared_ptr<NSObject>& data,
                                                                         bool parent) {
    auto text = NSMutableAttributedString::stringWithSharedAttributes(shownContent(data, parent),
                                                                      sharedCommentTextAttributes());
    std::lock_guard<std::mutex> lock(parserMutex());
    sharedEmojiParser().parseText(text.get(), nullptr);
    return text;
}

CGFloat ZUNCommentTableViewCell::contentWidthForData(const std::shared_ptr<NSObject>&, bool parent, CGFloat width) {
    return contentWidthForParent(parent, width);
}

CGFloat ZUNCommentTableViewCell::contentWidthForParent(bool parent, CGFloat width) {
    CGFloat content = width - commentSheet()->lengthOfGlobalLeftRightMargin() - avatarColumn();
    if (parent) content -= 2 * commentSheet()->parentCommentLabelLeftRightMargin();
    return content;
}

ZUNUserTextLayout ZUNCommentTableViewCell::layoutForData(const std::shared_ptr<NSObject>& data, bool parent,
                                                         CGFloat width) {
    return ZUNExpandableUserLabelView::layoutForHandedOverText(textForData(data, parent),
                                                               contentWidthForData(data, parent, width));
}

ZUNUserTextLayout ZUNCommentTableViewCell::collapsedLayoutForData(const std::shared_ptr<NSObject>& data, bool parent,
                                                                  CGFloat width, const ZUNUserTextLayout& layout) {
    // The full layout holds the data's text already: made again (emoji
    // parsed again) it would only be the same.
    return ZUNExpandableUserLabelView::collapsedLayoutForText(layout ? layout->text() : textForData(data, parent),
                                                              contentWidthForData(data, parent, width), layout,
                                                              kMinimumRowsToCollapse, kRowsWhenCollapsed);
}

ZUNCommentTableViewCell::TextSizes ZUNCommentTableViewCell::textSizesForData(const std::shared_ptr<NSObject>& data,
                                                                             bool parent, CGFloat width) {
    return textSizesForText(shownContent(data, parent), parent, width);
}

ZUNCommentTableViewCell::TextSizes ZUNCommentTableViewCell::textSizesForText(std::string_view content, bool parent,
                                                                             CGFloat width) {
    TextSizes sizes;
    // textForData's text (its emoji attachments without views), decoded
    // straight into the measuring text, then parsed in place.
    NSMutableAttributedString measured;
    measured.setStringWithSharedAttributes(content, sharedCommentTextAttributes());
    {
        std::lock_guard<std::mutex> lock(parserMutex());
        sharedMeasuringEmojiParser().parseText(&measured, nullptr);
    }
    if (measured.length() == 0) return sizes;  // an empty text's layout measures nothing
    sizes.hasText = true;
    // The layouts' own measure (layoutForData's width and container, and
    // collapsedLayoutForData's row limit), without making them.
    const auto m = RichTextLayout::measureText(
        measured, CGSizeMake(contentWidthForParent(parent, width), std::numeric_limits<CGFloat>::max()),
        static_cast<std::size_t>(kRowsWhenCollapsed));
    sizes.full = m.boundingSize;
    sizes.collapsed =
        static_cast<std::int64_t>(m.rowCount) < kMinimumRowsToCollapse ? sizes.full : m.boundingSizeWithMaximumRows;
    return sizes;
}

CGFloat ZUNCommentTableViewCell::estimateHeightForCommentTextHeights(CGFloat commentHeight, bool commentHasText,
                                                                     CGFloat parentHeight, bool parentText,
                                                                     bool hasImage, bool hasParentImage) {
    const auto& sheet = commentSheet();
    const CGFloat imageHeight = sheet->commentImagesSize().height;
    CGFloat h = sheet->commentHeaderImageViewTopMargin() + sheet->userHeaderImageViewSize() +
                sheet->commentTopMargin() + commentHeight;
    if (hasImage) h += (commentHasText ? sheet->lengthOfVerticalSpacing1() : 0) + imageHeight;
    if (parentText || hasParentImage) {
        h += sheet->parentCommentTopMargin() + sheet->parentCommentLabelLeftRightMargin() +
             sheet->fontOfH2()->lineHeight() + sheet->parentCommentLabelTopMargin() + parentHeight;
        if (hasParentImage) h += (parentText ? sheet->lengthOfVerticalSpacing2() : 0) + imageHeight;
        h += sheet->parentCommentLabelBottomMargin();
    }
    h += sheet->commentBottomMargin();
    return roundHalfAway(h);
}

// MARK: State

bool ZUNCommentTableViewCell::expanded() const {
    return commentLabelView_->expanded();
}
void ZUNCommentTableViewCell::setExpanded(bool expanded) {
    commentLabelView_->setExpanded(expanded);
}
bool ZUNCommentTableViewCell::parentExpanded() const {
    return parentCommentLabelView_->expanded();
}
void ZUNCommentTableViewCell::setParentExpanded(bool expanded) {
    parentCommentLabelView_->setExpanded(expanded);
}

bool ZUNCommentTableViewCell::toggleLiked(const std::shared_ptr<UIView>& container, LikeCompletion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    likeButton_->setAnimationContainerView(container);
    const bool before = likeButton_->liked();
    likeButton_->doActionWithCompletion(std::move(completion));
    const bool after = likeButton_->liked();
    if (commentModel_) {
        commentModel_->haveLiked = after;
        if (after != before) commentModel_->setLikeCount(commentModel_->likeCount() + (after ? 1 : -1));
    }
    return after;
}

void ZUNCommentTableViewCell::setLiked(bool liked) {
    likeButton_->setLiked(liked);
    likeButton_->reset();
}

void ZUNCommentTableViewCell::failRetrying() {
    toolbarView_->failRetrying();
    setNeedsUpdateConstraints();
}

void ZUNCommentTableViewCell::successRetrying(Block completion) {
    toolbarView_->successRetrying(std::move(completion));
    setNeedsUpdateConstraints();
}

CGRect ZUNCommentTableViewCell::rectForParent() {
    layoutIfNeeded();
    CGRect rect = parentCommentContainerView_->convertRect(parentCommentContainerView_->bounds(),
                                                           self<ZUNCommentTableViewCell>());
    const CGFloat pointer = commentSheet()->parentCommentIndicatorHeight();
    rect.origin.y -= pointer;
    rect.size.height += pointer;
    return rect;
}

void ZUNCommentTableViewCell::setNeedsDisplay() {
    UIView::setNeedsDisplay();
    decoratorView_->setNeedsDisplay();
}

bool ZUNCommentTableViewCell::isSelfModel(const std::shared_ptr<ZUNCommentModel>& model) const {
    if (!model || !model->user || !model->user->userId) return false;
    auto me = ZUNUserInfoManager::manager()->userInfo();
    return me && me->userId && *me->userId == *model->user->userId;
}

bool ZUNCommentTableViewCell::showCopyTextMenuItemForComment(const std::shared_ptr<ZUNCommentModel>& model) const {
    return model && !model->contentView().empty();
}

bool ZUNCommentTableViewCell::showReportMenuItemForComment(const std::shared_ptr<ZUNCommentModel>& model) const {
    if (!model) return false;
    auto me = ZUNUserInfoManager::manager()->userInfo();
    const bool same = me && me->userId && model->user && model->user->userId && *me->userId == *model->user->userId;
    return !same;
}

std::shared_ptr<ZUNCommentModel> ZUNCommentTableViewCell::shownParent() const {
    if (commentModel_) return commentModel_->parent;
    return commentModelUploader_ ? commentModelUploader_->parent : nullptr;
}

// MARK: Actions

void ZUNCommentTableViewCell::beginReply() {
    runFlagBlock(replyBlock_, true);
}
void ZUNCommentTableViewCell::beginDelete() {
    runFlagBlock(deleteBlock_, true);
}
void ZUNCommentTableViewCell::reportComment() {
    runFlagBlock(reportBlock_, true);
}
void ZUNCommentTableViewCell::beginReplyParent() {
    runFlagBlock(replyBlock_, false);
}
void ZUNCommentTableViewCell::beginDeleteParent() {
    runFlagBlock(deleteBlock_, false);
}
void ZUNCommentTableViewCell::reportParentComment() {
    runFlagBlock(reportBlock_, false);
}

void ZUNCommentTableViewCell::copyComment() {
    if (commentModel_) UIPasteboard::generalPasteboard()->setString(commentModel_->content());
}

void ZUNCommentTableViewCell::copyParentComment() {
    if (auto parent = shownParent()) UIPasteboard::generalPasteboard()->setString(parent->content());
}

void ZUNCommentTableViewCell::showMenu(std::vector<std::pair<std::string, std::string>> items,
                                       const std::shared_ptr<UIView>& target) {
    if (items.empty() || !becomeFirstResponder()) return;
    auto menu = UIMenuController::sharedMenuController();
    std::vector<UIMenuItem> menuItems;
    for (auto& [title, action] : items) menuItems.push_back(UIMenuItem{title, action});
    menu->setMenuItems(std::move(menuItems));
    menu->setTargetRect(target->bounds(), target);
    menu->setMenuVisible(true, true);
}

void ZUNCommentTableViewCell::touchReplyButton() {
    if (isSelfModel(commentModel_) && canDelete_) {
        showMenu({{"回复", kBeginReply}, {"删除", kBeginDelete}}, commentLabelView_);
    } else {
        beginReply();
    }
}

void ZUNCommentTableViewCell::touchReplyParentButton() {
    if (commentModel_ && isSelfModel(commentModel_->parent) && canDeleteParent_) {
        showMenu({{"回复", kBeginReplyParent}, {"删除", kBeginDeleteParent}}, parentCommentLabelView_);
    } else {
        beginReplyParent();
    }
}

void ZUNCommentTableViewCell::setupUIForReplyParentButton() {
    std::weak_ptr<ZUNCommentTableViewCell> weakSelf = self<ZUNCommentTableViewCell>();
    auto cover = [weakSelf](bool covered) {
        auto cell = weakSelf.lock();
        if (!cell) return;
        cell->decoratorView_->setParentAreaCoverColor(
            covered ? commentSheet()->colorOfHighlightedMaskOnLightBackground() : nullptr);
        cell->decoratorView_->setNeedsDisplay();
    };
    replyParentButton_->addTarget(
        nullptr, [cover](const auto&) { cover(true); }, UIControlEventTouchDown | UIControlEventTouchDragEnter);
    replyParentButton_->addTarget(
        nullptr, [cover](const auto&) { cover(false); },
        UIControlEventTouchDragExit | UIControlEventTouchUpOutside | UIControlEventTouchCancel);
    replyParentButton_->addTarget(
        nullptr,
        [weakSelf, cover](const auto&) {
            dispatch_async(dispatch_get_main_queue(), [weakSelf, cover] {
                cover(true);
                dispatch_async(dispatch_get_main_queue(), [weakSelf] {
                    auto cell = weakSelf.lock();
                    if (!cell) return;
                    auto decorator = cell->decoratorView_;
                    UIView::transitionWithView(
                        decorator, 0.4,
                        UIViewAnimationOptionTransitionCrossDissolve | UIViewAnimationOptionBeginFromCurrentState,
                        [decorator] {
                            decorator->setParentAreaCoverColor(nullptr);
                            decorator->setNeedsDisplay();
                        },
                        nullptr);
                });
            });
        },
        UIControlEventTouchUpInside);
}

void ZUNCommentTableViewCell::commentLongPressed(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
    if (!recognizer || recognizer->state() != UIGestureRecognizerStateBegan) return;
    std::vector<std::pair<std::string, std::string>> items;
    if (showCopyTextMenuItemForComment(commentModel_)) items.emplace_back("复制", kCopyComment);
    if (showReportMenuItemForComment(commentModel_)) items.emplace_back("举报", kReportComment);
    showMenu(std::move(items), commentLabelView_);
}

void ZUNCommentTableViewCell::parentCommentLongPressed(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
    if (!recognizer || recognizer->state() != UIGestureRecognizerStateBegan) return;
    auto parent = shownParent();
    std::vector<std::pair<std::string, std::string>> items;
    if (showCopyTextMenuItemForComment(parent)) items.emplace_back("复制", kCopyParentComment);
    if (showReportMenuItemForComment(parent)) items.emplace_back("举报", kReportParentComment);
    showMenu(std::move(items), parentCommentLabelView_);
}

void ZUNCommentTableViewCell::menuViewControllerDidDisappearNotification(const NSNotification&) {
    UIMenuController::sharedMenuController()->setMenuItems({});
}

bool ZUNCommentTableViewCell::canPerformAction(const std::string& action,
                                               const std::shared_ptr<NSObject>& sender) const {
    for (const char* own : {kBeginReply, kBeginDelete, kBeginReplyParent, kBeginDeleteParent, kCopyComment,
                            kCopyParentComment, kReportComment, kReportParentComment}) {
        if (action == own) return true;
    }
    return UITableViewCell::canPerformAction(action, sender);
}

bool ZUNCommentTableViewCell::performAction(const std::string& action, const std::shared_ptr<NSObject>& sender) {
    using Method = void (ZUNCommentTableViewCell::*)();
    static const std::pair<const char*, Method> actions[] = {
        {kBeginReply, &ZUNCommentTableViewCell::beginReply},
        {kBeginDelete, &ZUNCommentTableViewCell::beginDelete},
        {kBeginReplyParent, &ZUNCommentTableViewCell::beginReplyParent},
        {kBeginDeleteParent, &ZUNCommentTableViewCell::beginDeleteParent},
        {kCopyComment, &ZUNCommentTableViewCell::copyComment},
        {kCopyParentComment, &ZUNCommentTableViewCell::copyParentComment},
        {kReportComment, &ZUNCommentTableViewCell::reportComment},
        {kReportParentComment, &ZUNCommentTableViewCell::reportParentComment},
    };
    for (const auto& [name, method] : actions) {
        if (action == name) {
            (this->*method)();
            return true;
        }
    }
    return UITableViewCell::performAction(action, sender);
}

// MARK: Layout and touches

void ZUNCommentTableViewCell::updateConstraints() {
    const auto& sheet = commentSheet();
    const bool barShown = !toolbarView_->isHidden();
    std::shared_ptr<UIView> end =
        barShown ? std::static_pointer_cast<UIView>(toolbarView_) : std::static_pointer_cast<UIView>(likeButton_);
    const auto& content = contentView();
    ConstraintBuilder::remake(headerView_, [&](ConstraintMaker& make) {
        make.top().equalTo(content).offset(sheet->commentHeaderImageViewTopMargin());
        make.leading().equalTo(content).offset(sheet->commentHeaderLeftMargin());
        make.trailing().lessThanOrEqualTo(ViewAttribute::leading(end)).offset(-sheet->lengthOfHorizontalSpacing3());
    });

    bool sized = false;
    bool hasText = false, hasImages = false, parentHasText = false, parentHasImages = false;
    if (commentModel_) {
        sized = true;
        hasText = !commentModel_->contentView().empty();
        hasImages = !commentModel_->images().empty();
        if (const auto* parent = commentModel_->parent.get()) {
            parentHasText = !parent->contentView().empty();
            parentHasImages = !parent->images().empty();
        }
    } else if (commentModelUploader_) {
        sized = true;
        hasText = !commentModelUploader_->content.empty();
        hasImages = !commentModelUploader_->images.empty();
        if (const auto* parent = commentModelUploader_->parent.get()) {
            parentHasText = !parent->contentView().empty();
            parentHasImages = !parent->images().empty();
        }
    }
    if (sized) {
        const CGFloat imageHeight = sheet->commentImagesSize().height;
        ConstraintBuilder::update(imagesCollectionView_, [&](ConstraintMaker& make) {
            make.top()
                .equalTo(ViewAttribute::bottom(commentLabelView_))
                .offset(hasText && hasImages ? sheet->lengthOfVerticalSpacing1() : 0);
            make.height().equalTo(hasImages ? imageHeight : 0);
        });
        ConstraintBuilder::update(parentImagesCollectionView_, [&](ConstraintMaker& make) {
            make.top()
                .equalTo(ViewAttribute::bottom(parentCommentLabelView_))
                .offset(parentHasText && parentHasImages ? sheet->lengthOfVerticalSpacing2() : 0);
            make.height().equalTo(parentHasImages ? imageHeight : 0);
        });
    }
    UITableViewCell::updateConstraints();
}

std::shared_ptr<UIView> ZUNCommentTableViewCell::hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) {
    auto hit = UITableViewCell::hitTest(point, event);
    if (!hit || std::dynamic_pointer_cast<UIControl>(hit)) return hit;
    auto me = self<ZUNCommentTableViewCell>();
    auto hasItemAt = [&](const std::shared_ptr<UICollectionView>& strip) {
        if (strip->isHidden() || strip->alpha() <= 0) return false;
        const CGPoint inStrip = strip->convertPointFrom(point, me);
        if (!CGRectContainsPoint(strip->bounds(), inStrip)) return false;
        return strip->indexPathForItemAtPoint(inStrip).has_value();
    };
    if (!parentCommentContainerView_->isHidden()) {
        const CGPoint inParent = parentCommentContainerView_->convertPointFrom(point, me);
        if (CGRectContainsPoint(parentCommentContainerView_->bounds(), inParent)) {
            if (hasItemAt(parentImagesCollectionView_)) return hit;
            return replyParentButton_;
        }
    }
    if (hasItemAt(imagesCollectionView_)) return hit;
    return replyButton_;
}

void ZUNCommentTableViewCell::prepareForReuse() {
    UITableViewCell::prepareForReuse();
    toolbarView_->prepareForReuse();
    headerView_->setHighlighted(false);
}

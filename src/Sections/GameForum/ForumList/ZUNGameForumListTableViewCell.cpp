#include "Sections/GameForum/ForumList/ZUNGameForumListTableViewCell.h"

#include <cmath>
#include <limits>

#include "General/Media/UIImage+ZUNDefaultPlaceholder.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNGameForumStyleSheet.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/GameForum/ForumList/ZUNGameForumListModel.h"
#include "Sections/GameForum/Model/ZUNGameForumPostModel.h"
#include "Sections/Shared/Emoji/Parser/ZUNRevavEmojiTextParser.h"
#include "Support/RichText/RichTextLabel.h"
#include "Support/RichText/RichTextLayout.h"

namespace {

ZUNGameForumStyleSheet* css() {
    return ZUNGameForumStyleSheet::currentStyleSheet();
}

std::string newPostText(const std::string& title) {
    std::string text = ZUNGameForumExtendListTableViewCell::kNewPostFormat;
    text.replace(text.find("%@"), 2, title);
    return text;
}

}  // namespace

ZUNGameForumListTableViewCell::ZUNGameForumListTableViewCell(UITableViewCellStyle style,
                                                             std::optional<std::string> reuseIdentifier)
    : ZUNUITableViewCell(style, std::move(reuseIdentifier)) {
    const auto& sheet = css();
    iconImageView_ = std::make_shared<UIImageView>();
    nameLabel_ = std::make_shared<UILabel>();
    nameLabel_->setTextColor(sheet->colorOfDarkerText());
    nameLabel_->setFont(UIFont::systemFontOfSize(sheet->gameForumListCellTitleFontPoint()));
    threadsLabel_ = std::make_shared<UILabel>();
    commentLabel_ = std::make_shared<UILabel>();
    for (const auto& label : {threadsLabel_, commentLabel_}) {
        label->setTextColor(sheet->colorOfDarkText());
        label->setFont(UIFont::systemFontOfSize(sheet->gameForumListCellCommentFontPoint()));
    }
    for (const auto& view :
         std::vector<std::shared_ptr<UIView>>{iconImageView_, nameLabel_, threadsLabel_, commentLabel_})
        contentView()->addSubview(view);
}

void ZUNGameForumListTableViewCell::setIcon(const std::optional<std::string>& icon) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!icon || icon->empty()) return;
    zun_setImageWithLightDefaultPlaceholderWithURL(iconImageView_, NSURL::URLWithString(*icon),
                                                   ZUNDefaultPlaceholderSizeMedium);
}

void ZUNGameForumListTableViewCell::setName(const std::optional<std::string>& name) {
    ZUN_ASSERT_MAIN_THREAD();
    nameLabel_->setText(name);
    setNeedsLayout();
}

void ZUNGameForumListTableViewCell::setThreadsCount(std::uint64_t count) {
    ZUN_ASSERT_MAIN_THREAD();
    threadsLabel_->setText("帖子：" + std::to_string(count));
    setNeedsLayout();
}

void ZUNGameForumListTableViewCell::setCommentCount(std::uint64_t count) {
    ZUN_ASSERT_MAIN_THREAD();
    commentLabel_->setText("评论：" + std::to_string(count));
    setNeedsLayout();
}

CGFloat ZUNGameForumListTableViewCell::iconTop() const {
    return (contentView()->bounds().size.height - css()->gameForumListIconSize().height) / 2;
}

void ZUNGameForumListTableViewCell::layoutSubviews() {
    ZUNUITableViewCell::layoutSubviews();
    const auto& sheet = css();
    const CGSize icon = sheet->gameForumListIconSize();
    iconImageView_->setFrame(CGRectMake(sheet->imageToCellLeading(), iconTop(), icon.width, icon.height));
    const CGFloat x = CGRectGetMaxX(iconImageView_->frame()) + sheet->imageToCellTop();
    const CGFloat centerY = CGRectGetMidY(iconImageView_->frame());
    const CGSize name = nameLabel_->intrinsicContentSize();
    const auto nameFont = nameLabel_->font();
    const CGFloat ascender = nameFont ? nameFont->ascender() : name.height;
    // The name's baseline half the label gap above the icon's centre.
    const CGFloat baseline = centerY - sheet->cellTitleLabelToCommentLabel() * 0.5;
    nameLabel_->setFrame(CGRectMake(x, baseline - ascender, name.width, name.height));
    const CGFloat countsTop = CGRectGetMaxY(nameLabel_->frame()) + sheet->cellTitleLabelToCommentLabel();
    const CGSize threads = threadsLabel_->intrinsicContentSize();
    threadsLabel_->setFrame(CGRectMake(x, countsTop, threads.width, threads.height));
    const CGSize comments = commentLabel_->intrinsicContentSize();
    commentLabel_->setFrame(
        CGRectMake(CGRectGetMaxX(threadsLabel_->frame()) + sheet->gapBetweenThreadsAndCommentLabel(), countsTop,
                   comments.width, comments.height));
}

// MARK: The first row

ZUNGameForumExtendListTableViewCell::ZUNGameForumExtendListTableViewCell(UITableViewCellStyle style,
                                                                         std::optional<std::string> reuseIdentifier)
    : ZUNGameForumListTableViewCell(style, std::move(reuseIdentifier)) {
    for (std::size_t i = 0; i < kLineCount; ++i) {
        auto line = std::make_shared<RichTextLabel>();
        contentView()->addSubview(line);
        threadsViews_.push_back(line);
    }
}

std::shared_ptr<const RichTextLayout> ZUNGameForumExtendListTableViewCell::lineLayoutForTitle(const std::string& title,
                                                                                              CGFloat width) {
    const auto& sheet = css();
    auto text = std::make_shared<NSMutableAttributedString>(
        newPostText(title), NSAttributeDictionary{{NSFontAttributeName,
                                                   UIFont::systemFontOfSize(sheet->gameForumListCellThreadFontPoint())},
                                                  {NSForegroundColorAttributeName, sheet->colorOfDarkText()}});
    ZUNRevavEmojiTextParser parser;
    parser.parseText(text.get(), nullptr);
    return RichTextLayout::layoutWithText(text, CGSizeMake(width, std::numeric_limits<CGFloat>::max()), 1);
}

void ZUNGameForumExtendListTableViewCell::setThreads(const std::vector<std::string>& titles) {
    ZUN_ASSERT_MAIN_THREAD();
    threads_ = titles;
    for (const auto& line : threadsViews_) line->setTextLayout(nullptr);
    const CGFloat width = contentView()->bounds().size.width - 2 * css()->imageToCellLeading();
    for (std::size_t i = 0; i < titles.size() && i < kLineCount; ++i)
        threadsViews_[i]->setTextLayout(lineLayoutForTitle(titles[i], width));
    setNeedsLayout();
}

CGFloat ZUNGameForumExtendListTableViewCell::iconTop() const {
    return css()->imageToCellTop();
}

void ZUNGameForumExtendListTableViewCell::layoutSubviews() {
    ZUNGameForumListTableViewCell::layoutSubviews();
    const auto& sheet = css();
    const CGFloat width = contentView()->bounds().size.width - 2 * sheet->imageToCellLeading();
    CGFloat top = CGRectGetMaxY(iconImageView()->frame()) + sheet->imageToCellTop();
    for (std::size_t i = 0; i < threadsViews_.size(); ++i) {
        auto& line = threadsViews_[i];
        // Laid out again when the width changed since the titles were set.
        if (i < threads_.size() && line->textLayout() && line->textLayout()->containerSize().width != width)
            line->setTextLayout(lineLayoutForTitle(threads_[i], width));
        const CGFloat height = line->textLayout() ? line->textLayout()->textBoundingSize().height : 0;
        line->setFrame(CGRectMake(sheet->imageToCellLeading(), top, width, height));
        top = CGRectGetMaxY(line->frame()) + sheet->threadBetweenLabels();
    }
}

CGFloat ZUNGameForumExtendListTableViewCell::estimatedHeightWithWidth(CGFloat width,
                                                                      const ZUNGameForumListModel& data) {
    const auto& sheet = css();
    CGFloat height = sheet->imageToCellTop() + sheet->gameForumListIconSize().height + sheet->imageToCellTop();
    if (!data.newestThreads.empty()) {
        const CGFloat lineWidth = width - 2 * sheet->imageToCellLeading();
        for (const auto& post : data.newestThreads) {
            const std::string title = post && post->title() ? *post->title() : std::string();
            height += lineLayoutForTitle(title, lineWidth)->textBoundingSize().height + sheet->threadBetweenLabels();
        }
        height += sheet->threadBetweenLabels();
    }
    return std::ceil(height) + 1;
}

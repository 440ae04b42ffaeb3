#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNRetryRemoveToolbarView.h"
#include "General/Controls/ZUNUserHeaderControl.h"
#include "General/StyleSheets/Areas/ZUNGameForumStyleSheet.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSTextAttachment.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "PlatformTest.h"
#include "Sections/GameForum/Cells/ZUNGameForumPostCellText.h"
#include "Sections/GameForum/Cells/ZUNGameForumPostTableViewCell.h"
#include "Sections/GameForum/Cells/ZUNGameForumPostTagView.h"
#include "Sections/GameForum/Cells/ZUNGameForumTopPostTableViewCell.h"
#include "Sections/GameForum/Model/ZUNGameForumPostModel.h"
#include "Sections/GameForum/Upload/ZUNGameForumPostModelUploader.h"
#include "Support/RichText/RichTextLabel.h"
#include "Support/RichText/RichTextLayout.h"
#include "Support/RichText/TextAttribute.h"

namespace {

using Cell = ZUNGameForumPostTableViewCell;
using TopCell = ZUNGameForumTopPostTableViewCell;

std::shared_ptr<ZUNGameForumPostModel> postWith(int images, std::vector<std::string> tags = {},
                                                const std::string& title = "一个帖子的标题", std::int64_t reward = 0) {
    Json pictures = Json::array();
    for (int i = 0; i < images; ++i)
        pictures.push_back({{"url", "http://127.0.0.1:9/p/" + std::to_string(i) + ".jpg"}});
    auto post = ZUNGameForumPostModel::modelFromJSON({{"_id", "p1"},
                                                      {"game_id", "g1"},
                                                      {"time", 1'700'000'000},
                                                      {"title", title},
                                                      {"images", pictures},
                                                      {"tags", tags},
                                                      {"reward_flower_count", reward},
                                                      {"reward_type", nullptr},
                                                      {"like_count", 12},
                                                      {"comment_count", 3},
                                                      {"user", {{"_id", "u1"}, {"nickname", "作者"}}}});
    EXPECT_TRUE(post);
    return post;
}

class ForumPostCells : public PlatformTest {
protected:
    std::shared_ptr<Cell> laidOut(const std::shared_ptr<ZUNGameForumPost>& data) {
        auto cell = Cell::initWithStyle(UITableViewCellStyleDefault, "cell");
        const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
        cell->setFrame(CGRectMake(0, 0, width, Cell::estimatedHeightWithWidth(width, data)));
        cell->setData(data);
        cell->layoutIfNeeded();
        return cell;
    }
    ZUNGameForumStyleSheet* css = ZUNGameForumStyleSheet::currentStyleSheet();
};

TEST_F(ForumPostCells, UpToThreeImagesShowAndTheThirdCountsThemAllFromFourOn) {
    struct Case {
        int images;
        int shown;
        bool badge;
    };
    for (const Case c : {Case{0, 0, false}, Case{2, 2, false}, Case{3, 3, false}, Case{5, 3, true}}) {
        SCOPED_TRACE(c.images);
        auto cell = laidOut(postWith(c.images));
        int shown = 0;
        for (const auto& view : cell->imageViews()) shown += view->isHidden() ? 0 : 1;
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(!cell->imageCountLabelContainerView()->isHidden(), c.badge);
        if (c.badge) {
            EXPECT_EQ(cell->imageCountLabel()->text(), "共5张");
        }
    }
}

TEST_F(ForumPostCells, TheRowHeightLeavesOutTheImageRowAndAnEmptyTitle) {
    const CGFloat width = 375;
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    const CGFloat base = margin + css->userHeaderImageViewSize() + css->lengthOfVerticalSpacing1() + margin +
                         css->lengthOfVerticalSpacing1() + 1;
    const CGFloat images = css->lengthOfVerticalSpacing2() + css->postCellImageSize().height;
    const auto titled = postWith(0);
    const CGFloat title = Cell::titleLayoutForPost(*titled, width)->textBoundingSize().height;
    ASSERT_GT(title, 0);
    struct Case {
        const char* name;
        std::shared_ptr<ZUNGameForumPostModel> post;
        CGFloat height;
    };
    const Case cases[] = {
        {"title, no images", titled, std::ceil(base + title)},
        {"title and images", postWith(2), std::ceil(base + title + images)},
        {"no title, images", postWith(1, {}, ""), std::ceil(base + images)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(Cell::estimatedHeightWithWidth(width, c.post), c.height);
    }
    // Two rows at most, however long the title.
    const auto longTitle = postWith(0, {}, std::string(40, 'x') + " " + std::string(400, 'y'));
    EXPECT_LE(Cell::titleLayoutForPost(*longTitle, width)->rowCount(), 2u);
}

TEST_F(ForumPostCells, FeaturedSitsRightmostAtTheTopEdgeWithTheRewardToItsLeft) {
    const CGFloat right = UIScreen::mainScreen()->bounds().size.width - css->lengthOfGlobalLeftRightMargin();
    auto both = laidOut(postWith(0, {"featured", "reward_flower"}, "标题", 5));
    ASSERT_FALSE(both->featuredTagView()->isHidden());
    ASSERT_FALSE(both->rewardTagView()->isHidden());
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(both->featuredTagView()->frame()), right);
    EXPECT_EQ(both->featuredTagView()->frame().origin.y, 0);
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(both->rewardTagView()->frame()),
                     both->featuredTagView()->frame().origin.x - css->lengthOfHorizontalSpacing4());
    EXPECT_EQ(both->rewardTagView()->label()->text(), "5");

    auto rewardOnly = laidOut(postWith(0, {"reward_flower"}, "标题", 5));
    EXPECT_TRUE(rewardOnly->featuredTagView()->isHidden());
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(rewardOnly->rewardTagView()->frame()), right);
    // The tag without flowers is no running reward.
    EXPECT_TRUE(laidOut(postWith(0, {"reward_flower"}))->rewardTagView()->isHidden());
}

TEST_F(ForumPostCells, ALongNicknameEndsBeforeTheCountsOrTheToolbarOfAFailedPendingPost) {
    auto post = postWith(0);
    post->user()->nickname = std::string(200, 'n');
    auto cell = laidOut(post);
    EXPECT_LE(CGRectGetMaxX(cell->headerControl()->frame()),
              cell->likeCountImageView()->frame().origin.x - css->lengthOfHorizontalSpacing4() + 1e-6);

    // Not running, not its first run: the retry bar is offered.
    auto uploader =
        ZUNGameForumPostModelUploader::uploaderWithGameId("g1", "待发", "正文", std::nullopt, std::nullopt, 0, 7);
    auto pendingCell = laidOut(uploader);
    ASSERT_FALSE(pendingCell->retryRemoveView()->isHidden());
    EXPECT_LE(CGRectGetMaxX(pendingCell->headerControl()->frame()),
              pendingCell->retryRemoveView()->frame().origin.x - css->lengthOfHorizontalSpacing4() + 1e-6);
}

TEST_F(ForumPostCells, APendingPostIsVeiledWithoutDateCountsOrFeaturedTag) {
    for (const std::int64_t reward : {std::int64_t{0}, std::int64_t{10}}) {
        SCOPED_TRACE(reward);
        auto uploader = ZUNGameForumPostModelUploader::uploaderWithGameId("g1", "待发", "正文", std::nullopt,
                                                                          std::nullopt, reward, -1);
        auto cell = laidOut(uploader);
        EXPECT_FALSE(cell->loadingIndicatorView()->isHidden());
        EXPECT_EQ(cell->headerControl()->date(), 0);
        EXPECT_TRUE(cell->likeCommentCountViewHidden());
        EXPECT_TRUE(cell->commentCountImageView()->isHidden());
        EXPECT_TRUE(cell->featuredTagView()->isHidden());
        EXPECT_EQ(cell->rewardTagView()->isHidden(), reward == 0);
        if (reward != 0) {
            EXPECT_EQ(cell->rewardTagView()->label()->text(), "10");
        }

        // The same cell reused for a published post: veil and bar go.
        cell->prepareForReuse();
        cell->setData(postWith(0, {"featured"}));
        EXPECT_TRUE(cell->loadingIndicatorView()->isHidden());
        EXPECT_TRUE(cell->retryRemoveView()->isHidden());
        EXPECT_FALSE(cell->likeCommentCountViewHidden());
        EXPECT_EQ(cell->likeCountLabel()->text(), "12");
        EXPECT_FALSE(cell->featuredTagView()->isHidden());
    }
}

TEST_F(ForumPostCells, OnlyAVisibleImageAnswersATouch) {
    auto cell = laidOut(postWith(2));
    const CGRect first = cell->imageViews()[0]->frame();
    const CGRect second = cell->imageViews()[1]->frame();
    const CGRect third = cell->imageViews()[2]->frame();
    struct Case {
        const char* name;
        CGPoint point;
        NSInteger index;
    };
    const Case cases[] = {
        {"first image", CGPointMake(CGRectGetMidX(first), CGRectGetMidY(first)), 0},
        {"second image", CGPointMake(CGRectGetMidX(second), CGRectGetMidY(second)), 1},
        {"between the images", CGPointMake((CGRectGetMaxX(first) + second.origin.x) / 2, CGRectGetMidY(first)),
         static_cast<NSInteger>(NSNotFound)},
        {"the hidden third", CGPointMake(CGRectGetMidX(third), CGRectGetMidY(third)),
         static_cast<NSInteger>(NSNotFound)},
        {"the title", CGPointMake(cell->titleLabel()->frame().origin.x + 2, CGRectGetMidY(cell->titleLabel()->frame())),
         static_cast<NSInteger>(NSNotFound)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cell->imageViewIndexAtPoint(c.point), c.index);
        const CGRect frame = cell->imageViewFrameAtPoint(c.point);
        if (c.index == static_cast<NSInteger>(NSNotFound)) {
            EXPECT_TRUE(CGRectEqualToRect(frame, CGRectZero));
        } else {
            EXPECT_TRUE(CGRectContainsPoint(frame, c.point));
        }
    }
}

TEST_F(ForumPostCells, PinnedRowsShareTheirSeparatorsAndShowOnlyTheirOwnTags) {
    struct Case {
        const char* name;
        bool first;
        bool last;
        bool topLine;
        bool bottomBar;
    };
    const Case cases[] = {
        {"single", true, true, false, true},
        {"first", true, false, false, false},
        {"middle", false, false, true, false},
        {"last", false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = TopCell::initWithStyle(UITableViewCellStyleDefault, "top");
        cell->setData(postWith(0, {"top", "featured"}), c.first, c.last);
        EXPECT_EQ(!cell->topSeperatorLine()->isHidden(), c.topLine);
        EXPECT_EQ(!cell->bottomSeperatorBar()->isHidden(), c.bottomBar);
    }
    auto cell = TopCell::initWithStyle(UITableViewCellStyleDefault, "top");
    cell->setFrame(CGRectMake(0, 0, 375, TopCell::heightForLast(false)));
    cell->setData(postWith(0, {"top", "featured"}), true, false);
    cell->layoutIfNeeded();
    EXPECT_FALSE(cell->topLabel()->isHidden());
    EXPECT_FALSE(cell->featuredLabel()->isHidden());
    EXPECT_TRUE(cell->rewardLabel()->isHidden());
    EXPECT_EQ(cell->titleLabel()->textLayout()->rowCount(), 1u);
    cell->setTopSeperatorLineVisible(false);
    cell->prepareForReuse();
    EXPECT_EQ(cell->topSeperatorLine()->alpha(), 1);

    const CGFloat line = std::ceil(css->fontOfH3()->lineHeight());
    EXPECT_DOUBLE_EQ(TopCell::heightForLast(false), 2 * css->topPostCellTitleTopMargin() + line + 1);
    EXPECT_DOUBLE_EQ(TopCell::heightForLast(true),
                     2 * css->topPostCellTitleTopMargin() + line + 1 + css->lengthOfVerticalSpacing1() + 1);
}

TEST_F(ForumPostCells, TagViewsOfTheThreeKindsAndAnEmptyOneForAnyOtherTag) {
    struct Case {
        const char* tag;
        const char* text;
        bool icon;
    };
    for (const Case& c : {Case{"top", "置顶", false}, Case{"featured", "精华", false}, Case{"reward_flower", "7", true},
                          Case{"block", "", false}}) {
        SCOPED_TRACE(c.tag);
        auto view = ZUNGameForumPostTagView::createGameForumPostTagViewForTag(c.tag, 7);
        EXPECT_EQ(view->label()->text().value_or(""), c.text);
        if (!c.icon) {
            EXPECT_TRUE(view->imageView()->isHidden());
        }
        EXPECT_DOUBLE_EQ(view->intrinsicContentSize().height, css->topPostCellTagSize());
    }
}

// Row heights come from a title laid out for measuring only (its emoji carry
// no views): lines, sizes, truncation and attachment boxes must be the shown
// title's, over texts, widths and row limits, and so must the size measured
// in the text kept for measuring.
TEST_F(ForumPostCells, TheMeasuredTitleLaysOutAsTheShownOne) {
    const std::string zwsp = "\u200B";
    const std::optional<std::string> titles[] = {
        std::nullopt,
        "",
        "一个帖子的标题",
        "帖子 #12 求大神指点",
        "#1#2#3" + zwsp + "#45 开头就是表情",
        "#999 不是表情的标签 #0 也许",
        "这一局的阵容到底该怎么搭配才好？#12 求大神指点一下，谢谢大家 Good game, well played. #7#8 再来",
        std::string(30, 'w') + " #3 " + std::string(200, 'z'),
        "第一行 #5\n第二行 #6\n第三行",
    };
    const CGFloat widths[] = {60, 180, 335};
    const std::size_t rowLimits[] = {0, 1, 2};
    for (const auto& title : titles) {
        for (const CGFloat width : widths) {
            for (const std::size_t rows : rowLimits) {
                SCOPED_TRACE(title.value_or("(none)") + " / " + std::to_string(width) + " / " + std::to_string(rows));
                const auto shown = ZUNGameForumPostTitleLayout(title, width, rows);
                const auto measured = ZUNGameForumPostTitleMeasuringLayout(title, width, rows);
                ASSERT_TRUE(shown && measured);
                // What a row's height reads, from the text kept for measuring
                // (filled again for each, after titles of other lengths).
                EXPECT_EQ(ZUNGameForumPostTitleMeasuredSize(title.value_or(""), width, rows),
                          shown->textBoundingSize());
                EXPECT_EQ(measured->text()->utf16String(), shown->text()->utf16String());
                EXPECT_DOUBLE_EQ(measured->textBoundingSize().width, shown->textBoundingSize().width);
                EXPECT_DOUBLE_EQ(measured->textBoundingSize().height, shown->textBoundingSize().height);
                EXPECT_EQ(measured->lines().isTruncated(), shown->lines().isTruncated());
                ASSERT_EQ(measured->rowCount(), shown->rowCount());
                for (std::size_t i = 0; i < shown->rowCount(); ++i) {
                    const auto& a = measured->lines().lines()[i];
                    const auto& b = shown->lines().lines()[i];
                    EXPECT_EQ(a.range.location, b.range.location);
                    EXPECT_EQ(a.range.length, b.range.length);
                    EXPECT_TRUE(CGRectEqualToRect(a.rect, b.rect));
                    EXPECT_DOUBLE_EQ(a.baseline, b.baseline);
                    EXPECT_EQ(a.isTruncated, b.isTruncated);
                }
                const auto& text = *shown->text();
                for (NSUInteger at = 0; at < text.length(); ++at) {
                    const auto* a =
                        measured->text()->attribute(NSAttachmentAttributeName, at).objectPointer<NSTextAttachment>();
                    const auto* b = text.attribute(NSAttachmentAttributeName, at).objectPointer<NSTextAttachment>();
                    ASSERT_EQ(a != nullptr, b != nullptr) << at;
                    if (a) EXPECT_TRUE(CGRectEqualToRect(a->bounds, b->bounds)) << at;
                }
            }
        }
    }
    // The title shown does carry its emoji's view; the measured one none.
    const auto shown = ZUNGameForumPostTitleText("帖子 #12");
    const auto measured = ZUNGameForumPostTitleMeasuringLayout("帖子 #12", 335, 2)->text();
    const auto* shownEmoji = shown->attribute(NSAttachmentAttributeName, 3).objectPointer<TextAttachment>();
    const auto* measuredEmoji = measured->attribute(NSAttachmentAttributeName, 3).objectPointer<TextAttachment>();
    ASSERT_TRUE(shownEmoji && measuredEmoji);
    EXPECT_TRUE(shownEmoji->contentView || shownEmoji->contentImage);
    EXPECT_FALSE(measuredEmoji->contentView || measuredEmoji->contentImage);
}

// Titles share one dictionary per look: after the sheet's title font or
// colour changes, a title is measured and shown with the new one.
TEST_F(ForumPostCells, TitlesTakeTheSheetsFontAndColourOfTheMoment) {
    const std::string title = "帖子 #12 求大神指点一下，谢谢大家";
    const CGFloat width = 180;
    const CGSize before = ZUNGameForumPostTitleMeasuredSize(title, width, 2);
    EXPECT_EQ(before, ZUNGameForumPostTitleLayout(title, width, 2)->textBoundingSize());
    const auto font = css->fontOfH3();
    const auto color = css->colorOfDarkerText();
    css->setFontOfH3(UIFont::systemFontOfSize(font->pointSize() + 6));
    css->setColorOfDarkerText(UIColor::redColor());
    const CGSize after = ZUNGameForumPostTitleMeasuredSize(title, width, 2);
    EXPECT_EQ(after, ZUNGameForumPostTitleLayout(title, width, 2)->textBoundingSize());
    EXPECT_GT(after.height, before.height);
    const auto shown = ZUNGameForumPostTitleText(title);
    EXPECT_EQ(shown->attribute(NSFontAttributeName, 0).objectPointer<UIFont>(), css->fontOfH3().get());
    EXPECT_EQ(shown->attribute(NSForegroundColorAttributeName, 0).objectPointer<UIColor>(),
              css->colorOfDarkerText().get());
    css->setFontOfH3(font);
    css->setColorOfDarkerText(color);
    EXPECT_EQ(ZUNGameForumPostTitleMeasuredSize(title, width, 2), before);
}

}  // namespace

#include <gtest/gtest.h>

#include <string>

#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNDropdownButton.h"
#include "General/Controls/ZUNLikeButton.h"
#include "NetworkReachabilityTestSupport.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UIPasteboard.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "RunLoopPump.h"
#include "Sections/Shared/Comments/Model/ZUNCommentModel.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploader.h"
#include "Sections/Shared/Comments/View/ZUNCommentTableViewCell.h"
#include "Support/RichText/RichTextLayout.h"

namespace {

std::shared_ptr<ZUNUserInfoModel> user(const std::string& id) {
    auto model = std::make_shared<ZUNUserInfoModel>();
    model->userId = id;
    model->nickname = "昵称" + id;
    return model;
}

std::shared_ptr<ZUNCommentModel> comment(const std::string& authorId, std::string text,
                                         std::vector<std::string> images = {}) {
    auto model = std::make_shared<ZUNCommentModel>();
    model->identifier = "c-" + text;
    if (!authorId.empty()) model->user = user(authorId);
    model->setContent(std::move(text));
    model->setImages(std::move(images));
    return model;
}

std::string rows(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? "\n" : "") + std::string("行") + std::to_string(i);
    return text;
}

class ZUNCommentTableViewCellTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window_ = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window_->makeKeyAndVisible();
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(user("me"));
    }

    // A cell filled as the comment list fills it, laid out in the window.
    std::shared_ptr<ZUNCommentTableViewCell> shownCell(const std::shared_ptr<NSObject>& data) {
        auto cell = ZUNCommentTableViewCell::initWithStyle(UITableViewCellStyleDefault, "comment");
        auto model = std::dynamic_pointer_cast<ZUNCommentModel>(data);
        auto uploader = std::dynamic_pointer_cast<ZUNCommentModelUploader>(data);
        cell->setCommentModel(model);
        cell->setCommentModelUploader(uploader);
        auto parent = model ? model->parent : uploader->parent;
        cell->parentCommentContainerView()->setHidden(!(parent && parent->hasContent()));
        if (parent && parent->user) cell->parentCommentHeaderLabel()->setText(parent->user->nickname);
        cell->replyButton()->setEnabled(model != nullptr);
        cell->likeButton()->setHidden(model == nullptr);
        if (model) {
            cell->likeButton()->setLiked(model->haveLiked);
            cell->likeButton()->setCount(model->likeCount());
        }
        const CGFloat width = 375;
        for (bool isParent : {false, true}) {
            auto layout = ZUNCommentTableViewCell::layoutForData(data, isParent, width);
            auto collapsed = ZUNCommentTableViewCell::collapsedLayoutForData(data, isParent, width, layout);
            auto& view = isParent ? cell->parentCommentLabelView() : cell->commentLabelView();
            view->setLayout(layout);
            view->setCollapsedLayout(collapsed);
        }
        const auto own = ZUNCommentTableViewCell::textSizesForData(data, false, width);
        const auto quoted = ZUNCommentTableViewCell::textSizesForData(data, true, width);
        const CGFloat height = ZUNCommentTableViewCell::estimateHeightForCommentTextHeights(
            own.collapsed.height, own.hasText, quoted.collapsed.height, quoted.hasText,
            model ? !model->images().empty() : !uploader->images.empty(), parent && !parent->images().empty());
        cell->setFrame(CGRectMake(0, 0, width, height));
        cell->setNeedsUpdateConstraints();
        window_->addSubview(cell);
        cell->layoutIfNeeded();
        cell->setReplyBlock([this](bool self) { replies_.push_back(self); });
        cell->setDeleteBlock([this](bool self) { deletes_.push_back(self); });
        cell->setReportBlock([this](bool self) { reports_.push_back(self); });
        return cell;
    }

    // Where in the window a point of the cell's view lies.
    static CGPoint centreOf(const std::shared_ptr<UIView>& view) {
        return CGPointMake(CGRectGetMidX(view->bounds()), CGRectGetMidY(view->bounds()));
    }

    std::shared_ptr<UIWindow> window_;
    std::vector<bool> replies_, deletes_, reports_;
};

TEST_F(ZUNCommentTableViewCellTest, OnANarrowScreenTheColumnsShrink) {
    PlatformDevice::setScreen(CGSizeMake(320, 568), 2);
    EXPECT_EQ(ZUNCommentTableViewCell::contentWidthForData(nullptr, false, 320), 248);
    EXPECT_EQ(ZUNCommentTableViewCell::contentWidthForData(nullptr, true, 320), 234);
}

// On the default 375-point screen the columns are 290 and 274 points.
TEST_F(ZUNCommentTableViewCellTest, TheLabelViewsGetTheWidthTheLayoutsWereMadeFor) {
    EXPECT_EQ(ZUNCommentTableViewCell::contentWidthForData(nullptr, false, 375), 290);
    EXPECT_EQ(ZUNCommentTableViewCell::contentWidthForData(nullptr, true, 375), 274);
    auto reply = comment("u2", "回复");
    reply->parent = comment("u3", "原文");
    auto cell = shownCell(reply);
    EXPECT_EQ(cell->commentLabelView()->frame().size.width, 290);
    EXPECT_EQ(cell->parentCommentLabelView()->frame().size.width, 274);
}

TEST_F(ZUNCommentTableViewCellTest, RowHeightsFollowTheShownRowsPicturesAndParent) {
    auto heightFor = [](const std::shared_ptr<ZUNCommentModel>& model, bool expanded) {
        const auto own = ZUNCommentTableViewCell::textSizesForData(model, false, 375);
        const auto quoted = ZUNCommentTableViewCell::textSizesForData(model, true, 375);
        return ZUNCommentTableViewCell::estimateHeightForCommentTextHeights(
            (expanded ? own.full : own.collapsed).height, own.hasText, quoted.collapsed.height, quoted.hasText,
            !model->images().empty(), model->parent && !model->parent->images().empty());
    };
    const CGFloat ten = heightFor(comment("u2", rows(10)), false);
    const CGFloat eleven = heightFor(comment("u2", rows(11)), false);
    const CGFloat elevenExpanded = heightFor(comment("u2", rows(11)), true);
    const CGFloat eight = heightFor(comment("u2", rows(8)), false);
    EXPECT_EQ(eleven, eight) << "a collapsed text is as tall as its 8 rows";
    EXPECT_GT(ten, eight);
    EXPECT_GT(elevenExpanded, ten);

    auto withEmptyParent = comment("u2", "回复");
    withEmptyParent->parent = comment("u3", "");
    EXPECT_EQ(heightFor(withEmptyParent, false), heightFor(comment("u2", "回复"), false))
        << "a parent without content adds nothing";
    auto withParent = comment("u2", "回复");
    withParent->parent = comment("u3", "原文");
    EXPECT_GT(heightFor(withParent, false), heightFor(comment("u2", "回复"), false));

    // Pictures without text: the strip starts right below the empty label.
    auto picturesOnly = comment("u2", "", {"https://files.example.com/a.jpeg"});
    auto textAndPictures = comment("u2", "字", {"https://files.example.com/a.jpeg"});
    EXPECT_LT(heightFor(picturesOnly, false), heightFor(textAndPictures, false));
    for (CGFloat h : {ten, eleven, elevenExpanded}) EXPECT_EQ(h, std::round(h));
}

TEST_F(ZUNCommentTableViewCellTest, TextSizesMeasuredAheadAreTheLayoutsOwn) {
    // Row heights measure the texts without making layouts; the layouts
    // shown later must be as tall: texts short and long (ten rows stay
    // whole, eleven collapse to eight), wrapped without hard breaks, ending
    // with a hard break, emoji tags, empty; own and quoted, two widths. The
    // same text measured again (a row's height asked again) measures the same.
    std::string wrapped;
    for (int i = 0; i < 14; ++i) wrapped += "这一局打得真不错，下次再一起开黑吧！Good game, well played. ";
    const std::string texts[] = {
        "",  "字", rows(10), rows(11), rows(12) + "\n", wrapped, "末尾\n", "#12 表情 #0 x#10", std::string(300, 'w'),
        "  "};
    for (const CGFloat width : {375.0, 320.0}) {
        for (const std::string& text : texts) {
            auto model = comment("u2", text);
            model->parent = comment("u3", text);
            for (const bool parent : {false, true}) {
                const auto layout = ZUNCommentTableViewCell::layoutForData(model, parent, width);
                const auto collapsed = ZUNCommentTableViewCell::collapsedLayoutForData(model, parent, width, layout);
                const auto sizes = ZUNCommentTableViewCell::textSizesForData(model, parent, width);
                const std::string where =
                    "\"" + text + "\", parent " + std::to_string(parent) + ", width " + std::to_string(width);
                EXPECT_EQ(sizes.full, layout->textBoundingSize()) << where;
                EXPECT_EQ(sizes.collapsed, collapsed->textBoundingSize()) << where;
                EXPECT_EQ(sizes.hasText, layout->text()->length() > 0) << where;
                const auto again = ZUNCommentTableViewCell::textSizesForData(model, parent, width);
                EXPECT_EQ(again.full, sizes.full) << where;
                EXPECT_EQ(again.collapsed, sizes.collapsed) << where;
            }
        }
    }
}

TEST_F(ZUNCommentTableViewCellTest, ElevenRowsCollapseAndAnExpandTapTellsTheTable) {
    auto cell = shownCell(comment("u2", rows(11)));
    int told = 0;
    cell->setExpandedChangeBlock([&] { ++told; });
    auto label = cell->commentLabelView();
    EXPECT_EQ(label->label()->textLayout()->rowCount(), 8u);
    ASSERT_FALSE(label->button()->isHidden());
    ASSERT_TRUE(PlatformTouchSimulator::tap(label->button()));
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(cell->expanded());
    EXPECT_TRUE(replies_.empty()) << "the expand tap is not a reply";
}

TEST_F(ZUNCommentTableViewCellTest, TapsOnTheRowReplyOrOpenTheOwnMenu) {
    struct Case {
        const char* name;
        std::string author;
        bool canDelete;
        bool menu;
    };
    for (const Case& c : {Case{"someone else's", "u2", true, false}, Case{"own", "me", true, true},
                          Case{"own, not deletable", "me", false, false}}) {
        SCOPED_TRACE(c.name);
        replies_.clear();
        auto menu = UIMenuController::sharedMenuController();
        menu->setMenuVisible(false);
        auto cell = shownCell(comment(c.author, "正文"));
        cell->setCanDelete(c.canDelete);
        // A tap on the text (no control there) acts on the reply button.
        ASSERT_TRUE(PlatformTouchSimulator::tap(cell->commentLabelView(), CGPointMake(5, 5)));
        if (c.menu) {
            EXPECT_TRUE(replies_.empty());
            ASSERT_TRUE(menu->isMenuVisible());
            EXPECT_EQ(menu->visibleActions(), (std::vector<std::string>{"beginReply:", "beginDelete:"}));
            ASSERT_TRUE(menu->simulateTapOnMenuItem("beginDelete:"));
            EXPECT_EQ(deletes_, std::vector<bool>{true});
        } else {
            EXPECT_EQ(replies_, std::vector<bool>{true});
            EXPECT_FALSE(menu->isMenuVisible());
        }
        cell->removeFromSuperview();
    }
}

TEST_F(ZUNCommentTableViewCellTest, ATapOnTheQuotedParentRepliesToIt) {
    auto reply = comment("u2", "回复");
    reply->parent = comment("u3", "原文");
    auto cell = shownCell(reply);
    ASSERT_FALSE(cell->parentCommentContainerView()->isHidden());
    ASSERT_TRUE(PlatformTouchSimulator::tap(cell->parentCommentLabelView(), CGPointMake(3, 3)));
    EXPECT_EQ(replies_, std::vector<bool>{false});
    // The bubble, pointer included, lies above the container.
    const CGRect bubble = cell->rectForParent();
    const CGRect container =
        cell->parentCommentContainerView()->convertRect(cell->parentCommentContainerView()->bounds(), cell);
    EXPECT_LT(CGRectGetMinY(bubble), CGRectGetMinY(container));
    EXPECT_EQ(CGRectGetMaxY(bubble), CGRectGetMaxY(container));
}

TEST_F(ZUNCommentTableViewCellTest, LongPressMenusOfferCopyAndReportByAuthorAndText) {
    struct Case {
        const char* name;
        std::shared_ptr<NSObject> data;
        std::vector<std::string> actions;
    };
    auto pending = std::make_shared<ZUNCommentModelUploader>();
    pending->content = "发送中";
    const Case cases[] = {
        {"own with text", comment("me", "正文"), {"copyComment:"}},
        {"someone else's without text", comment("u2", "", {"https://files.example.com/a.jpeg"}), {"reportComment:"}},
        {"someone else's with text", comment("u2", "正文"), {"copyComment:", "reportComment:"}},
        {"pending upload", pending, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto menu = UIMenuController::sharedMenuController();
        menu->setMenuVisible(false);
        auto cell = shownCell(c.data);
        PlatformTouchSimulator finger(window_);
        const CGPoint point = cell->commentLabelView()->convertPoint(CGPointMake(5, 5), window_);
        finger.down(point);
        advance(1.0);
        finger.up();
        EXPECT_EQ(menu->isMenuVisible(), !c.actions.empty());
        if (!c.actions.empty()) {
            EXPECT_EQ(menu->visibleActions(), c.actions);
        }
        if (!c.actions.empty() && c.actions.front() == "copyComment:") {
            ASSERT_TRUE(menu->simulateTapOnMenuItem("copyComment:"));
            EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), "正文");
        }
        EXPECT_TRUE(replies_.empty()) << "a long press is no reply";
        cell->removeFromSuperview();
    }
}

TEST_F(ZUNCommentTableViewCellTest, TheMenuListsOnlyTheCellsOwnActions) {
    auto cell = shownCell(comment("u2", "正文"));
    for (const char* action : {"beginReply:", "beginDelete:", "beginReplyParent:", "beginDeleteParent:", "copyComment:",
                               "copyParentComment:", "reportComment:", "reportParentComment:"}) {
        EXPECT_TRUE(cell->canPerformAction(action, nullptr)) << action;
    }
    EXPECT_FALSE(cell->canPerformAction("paste:", nullptr));
    EXPECT_FALSE(cell->canPerformAction("select:", nullptr));
}

TEST_F(ZUNCommentTableViewCellTest, ALikeMovesTheCommentByOneOnlyWithANetwork) {
    for (bool reachable : {true, false}) {
        SCOPED_TRACE(reachable);
        ASSERT_TRUE(setNetworkReachable(reachable));
        auto model = comment("u2", "正文");
        model->setLikeCount(4);
        auto cell = shownCell(model);
        const bool liked = cell->toggleLiked(window_, nullptr);
        EXPECT_EQ(liked, reachable);
        EXPECT_EQ(model->haveLiked, reachable);
        EXPECT_EQ(model->likeCount(), reachable ? 5 : 4);
        if (reachable) {
            EXPECT_FALSE(cell->toggleLiked(window_, nullptr));
            EXPECT_EQ(model->likeCount(), 4);
        }
        advance(5.0);
        cell->removeFromSuperview();
    }
}

TEST_F(ZUNCommentTableViewCellTest, ImageStripsTakeRoomOnlyWithPictures) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> images;
        CGFloat gap;  // between the label and the strip
        bool strip;
    };
    const auto one = std::vector<std::string>{"https://files.example.com/a.jpeg"};
    for (const Case& c : {Case{"text only", "正文", {}, 0, false}, Case{"pictures only", "", one, 0, true},
                          Case{"both", "正文", one, -1, true}}) {
        SCOPED_TRACE(c.name);
        auto cell = shownCell(comment("u2", c.text, c.images));
        const CGRect label = cell->commentLabelView()->frame();
        const CGRect strip = cell->imagesCollectionView()->frame();
        EXPECT_EQ(strip.size.height > 0, c.strip);
        if (c.gap >= 0) {
            EXPECT_EQ(CGRectGetMinY(strip), CGRectGetMaxY(label));
        } else {
            EXPECT_GT(CGRectGetMinY(strip), CGRectGetMaxY(label));
        }
        cell->removeFromSuperview();
    }
}

}  // namespace

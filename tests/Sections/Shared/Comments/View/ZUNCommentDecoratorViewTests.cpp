#include <gtest/gtest.h>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/StyleSheets/Areas/ZUNCommentListStyleSheet.h"
#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIGraphics.h"
#include "PlatformTest.h"
#include "Sections/Shared/Comments/Model/ZUNCommentModel.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploader.h"
#include "Sections/Shared/Comments/View/ZUNCommentDecoratorView.h"

namespace {

// A row as the decorator sees it: its place in the list, its data and a
// parent area inside the decorator.
class FakeRow : public NSObject, public ZUNCommentDecoratorOwner {
public:
    bool first = false, last = false;
    std::shared_ptr<ZUNCommentModel> comment;
    std::shared_ptr<ZUNCommentModelUploader> uploader;
    std::shared_ptr<UIView> parentArea;

    bool isFirst() const override { return first; }
    bool isLast() const override { return last; }
    std::shared_ptr<ZUNCommentModel> commentModel() const override { return comment; }
    std::shared_ptr<ZUNCommentModelUploader> commentModelUploader() const override { return uploader; }
    std::shared_ptr<UIView> parentCommentContainerView() const override { return parentArea; }
};

std::shared_ptr<ZUNCommentModel> comment(bool withAuthor, std::string text, std::vector<std::string> images) {
    auto model = std::make_shared<ZUNCommentModel>();
    if (withAuthor) {
        model->user = std::make_shared<ZUNUserInfoModel>();
        model->user->userId = "u2";
    }
    model->setContent(std::move(text));
    model->setImages(std::move(images));
    return model;
}

class ZUNCommentDecoratorViewTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        row_ = std::make_shared<FakeRow>();
        decorator_ = std::make_shared<ZUNCommentDecoratorView>(CGRectMake(0, 0, 375, 200));
        decorator_->setOwnerCell(row_);
        row_->parentArea = std::make_shared<UIView>(CGRectMake(60, 120, 290, 60));
        decorator_->addSubview(row_->parentArea);
    }

    // Renders the decorator at scale 1 and answers whether anything was
    // drawn in the rectangle (in points).
    bool drawnIn(CGRect rect) {
        UIGraphicsBeginImageContextWithOptions(decorator_->bounds().size, false, 1);
        auto context = UIGraphicsGetCurrentContext();
        decorator_->layer()->renderInContext(context);
        bool drawn = false;
        for (auto x = size_t(CGRectGetMinX(rect)); x < size_t(CGRectGetMaxX(rect)); ++x)
            for (auto y = size_t(CGRectGetMinY(rect)); y < size_t(CGRectGetMaxY(rect)); ++y)
                drawn = drawn || context->pixelAt(x, y)[3] != 0;
        UIGraphicsEndImageContext();
        return drawn;
    }
    std::vector<std::uint8_t> pixel(CGPoint point) {
        UIGraphicsBeginImageContextWithOptions(decorator_->bounds().size, false, 1);
        auto context = UIGraphicsGetCurrentContext();
        decorator_->layer()->renderInContext(context);
        auto answer = context->pixelAt(size_t(point.x), size_t(point.y));
        UIGraphicsEndImageContext();
        return answer;
    }

    std::shared_ptr<FakeRow> row_;
    std::shared_ptr<ZUNCommentDecoratorView> decorator_;
};

TEST_F(ZUNCommentDecoratorViewTest, TheTimelineJoinsAvatarsExceptAtTheListsEnds) {
    const CGRect avatar = ZUNCommentDecoratorView::avatarRect();
    const CGFloat x = CGRectGetMidX(avatar);
    const CGRect above = CGRectMake(x - 2, 0, 4, CGRectGetMinY(avatar) - 1);
    const CGRect below = CGRectMake(x - 2, CGRectGetMaxY(avatar) + 1, 4, 200 - CGRectGetMaxY(avatar) - 2);
    const CGRect insideAvatar = CGRectInset(avatar, 1, 1);
    struct Case {
        bool first, last, lineAbove, lineBelow;
    };
    for (const Case& c : {Case{false, false, true, true}, Case{true, false, false, true},
                          Case{false, true, true, false}, Case{true, true, false, false}}) {
        SCOPED_TRACE(testing::Message() << "first " << c.first << " last " << c.last);
        row_->first = c.first;
        row_->last = c.last;
        EXPECT_EQ(drawnIn(above), c.lineAbove);
        EXPECT_EQ(drawnIn(below), c.lineBelow);
        EXPECT_FALSE(drawnIn(insideAvatar)) << "the line stops at the avatar";
    }
}

TEST_F(ZUNCommentDecoratorViewTest, TheBubbleStandsBehindAParentWithContentOnly) {
    row_->first = row_->last = true;  // no timeline in the way
    const CGPoint inBubble = CGPointMake(200, 150);
    const auto& style = ZUNCommentListStyleSheet::currentStyleSheet();
    const CGPoint pointerTip =
        CGPointMake(60 + style->parentCommentIndicatorOffset() + style->parentCommentIndicatorWidth() / 2,
                    120 - style->parentCommentIndicatorHeight() / 2);
    struct Case {
        const char* name;
        std::shared_ptr<ZUNCommentModel> parent;
        bool onUploader;
        bool bubble;
    };
    const Case cases[] = {
        {"text", comment(true, "原文", {}), false, true},
        {"pictures only", comment(true, "", {"https://files.example.com/a.jpeg"}), false, true},
        {"no author", comment(false, "原文", {}), false, false},
        {"empty", comment(true, "", {}), false, false},
        {"none", nullptr, false, false},
        {"uploader's parent", comment(true, "原文", {}), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        row_->comment = nullptr;
        row_->uploader = nullptr;
        if (c.onUploader) {
            row_->uploader = std::make_shared<ZUNCommentModelUploader>();
            row_->uploader->parent = c.parent;
        } else {
            row_->comment = comment(true, "回复", {});
            row_->comment->parent = c.parent;
        }
        EXPECT_EQ(pixel(inBubble)[3] != 0, c.bubble);
        EXPECT_EQ(pixel(pointerTip)[3] != 0, c.bubble) << "the pointer rises above the area";
    }
}

TEST_F(ZUNCommentDecoratorViewTest, ThePressedLookDarkensTheFill) {
    row_->first = row_->last = true;
    row_->comment = comment(true, "回复", {});
    row_->comment->parent = comment(true, "原文", {});
    const CGPoint inBubble = CGPointMake(200, 150);
    const auto plain = pixel(inBubble);
    decorator_->setParentAreaCoverColor(UIColor::colorWithRed(0, 0, 0, 0.5));
    const auto pressed = pixel(inBubble);
    EXPECT_LT(pressed[0], plain[0]);
    decorator_->setParentAreaCoverColor(nullptr);
    EXPECT_EQ(pixel(inBubble), plain);
}

}  // namespace

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNUserAvatarView.h"
#include "General/Lists/FlowLayout/ZUNFlowLayoutContainerView.h"
#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNFriendStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "PlatformTest.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModel.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoveryEncounterCollectionViewCell.h"
#include "Sections/Shared/Discovery/View/ZUNEncountedArticleView.h"
#include "Sections/Shared/Discovery/View/ZUNTagIndicateView.h"
#include "Support/Model/JSONAdapter.h"

namespace {

class ZUNEncounterViewTest : public PlatformTest {
protected:
    static std::shared_ptr<ZUNNewsModel> article(Json object) {
        auto models = JSONAdapter::modelsOfClass<ZUNNewsModel>(Json::array({std::move(object)}));
        return models ? models->front() : nullptr;
    }
    static void logIn(bool in) {
        ZUNLoginManager::manager()->setCurrentUser(in ? std::make_shared<ZUNLoginUser>("u1", "d1", "t1") : nullptr);
    }
    static ZUNUserInfoModel user(const char* nickname, std::optional<std::string> gender) {
        ZUNUserInfoModel model;
        model.nickname = nickname;
        model.gender = std::move(gender);
        return model;
    }
};

TEST_F(ZUNEncounterViewTest, EncounterArticleShowsPersonAndDescriptionWithoutDetailRow) {
    auto view = ZUNArticleViewBase::create<ZUNEncountedArticleView>();
    view->setSuppressVisitedState(true);
    view->setData(article({{"style", "encounter"},
                           {"title", "有人想认识你"},
                           {"desc", "一段很长很长的介绍"},
                           {"abstract", "摘要"},
                           {"avatar", "http://img.lantingmail.com/a.png"}}));
    EXPECT_EQ(view->detailLabel()->text(), "一段很长很长的介绍");
    EXPECT_EQ(view->detailLabel()->numberOfLines(), 2);
    EXPECT_EQ(view->tagIndicateView()->tagName(), "求交往");
    EXPECT_TRUE(view->imageView()->image());  // "default_avatar" until the picture loads
    EXPECT_FALSE(view->detailContainerView()->superview());

    const auto& sheet = *ZUNDiscoveryStyleSheet::currentStyleSheet();
    view->setUiType(1);
    EXPECT_EQ(*view->titleLabel()->textColor(), *sheet.colorOfLighterText());
    EXPECT_EQ(*view->detailLabel()->textColor(), *sheet.colorOfLessDarkText());

    const CGFloat M = sheet.lengthOfGlobalLeftRightMargin();
    view->setFrame(
        CGRectMake(0, 0, 375, ZUNArticleViewBase::estimatedHeightWithData(*article({{"style", "encounter"}}), 375)));
    view->layoutIfNeeded();
    EXPECT_EQ(view->bounds().size.height, 2 * M + sheet.articleImageViewSize().height);
    const CGFloat side = ZUNStyleSheet::scaledLength(160);
    EXPECT_EQ(view->imageView()->frame(), CGRectMake(375 - M - side, M, side, side));
    EXPECT_EQ(view->tagIndicateView()->frame().size,
              CGSizeMake(ZUNStyleSheet::scaledLength(120), ZUNStyleSheet::scaledLength(36)));
}

TEST_F(ZUNEncounterViewTest, EncounterCellGreetsForTheLoginState) {
    struct Case {
        bool loggedIn;
        std::optional<std::string> gender;
        const char* nickname;
        const char* greeting;
    };
    const Case cases[] = {
        {true, "female", "小红", "她想认识你"},
        {true, "male", "小明", "他想认识你"},
        {true, "", "小白", "Ta想认识你"},
        {true, std::nullopt, "小白", "Ta想认识你"},
        {false, "female", "新到一波朋友在等你", ""},
    };
    auto cell = std::make_shared<ZUNDiscoveryEncounterCollectionViewCell>(CGRectMake(0, 0, 187, 80));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nickname);
        logIn(c.loggedIn);
        auto model = user(c.loggedIn ? c.nickname : "小红", c.gender);
        cell->setData(model);
        EXPECT_EQ(cell->nicknameLabel()->text(), c.nickname);
        EXPECT_EQ(cell->greetingLabel()->text().value_or(""), c.greeting);
        cell->layoutIfNeeded();
        const CGRect box = cell->middleGuideView()->frame();
        const CGFloat M = ZUNFriendStyleSheet::currentStyleSheet()->lengthOfGlobalLeftRightMargin();
        EXPECT_NEAR(CGRectGetMidY(box), 40, 0.5);
        if (c.loggedIn) {
            EXPECT_EQ(box.origin.x, M);
            EXPECT_EQ(CGRectGetMaxX(box), 187 - M);
            EXPECT_EQ(cell->nicknameLabel()->frame().origin.y, cell->avatarView()->frame().origin.y);
        } else {
            EXPECT_NEAR(CGRectGetMidX(box), 187.0 / 2, 0.5);
            EXPECT_NEAR(CGRectGetMidY(cell->nicknameLabel()->frame()), CGRectGetMidY(cell->avatarView()->frame()), 0.5);
        }
    }
    logIn(false);
}

TEST_F(ZUNEncounterViewTest, PressingAndSelectingHighlightTheAvatar) {
    auto cell = std::make_shared<ZUNDiscoveryEncounterCollectionViewCell>(CGRectMake(0, 0, 187, 80));
    cell->setHighlighted(true);
    EXPECT_TRUE(cell->avatarView()->highlighted());
    cell->setHighlighted(false);
    EXPECT_FALSE(cell->avatarView()->highlighted());
    cell->setSelected(true);
    EXPECT_TRUE(cell->avatarView()->highlighted());
    cell->setSelected(false);
    EXPECT_FALSE(cell->avatarView()->highlighted());
}

}  // namespace

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <tuple>

#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/StyleSheets/Areas/ZUNShareContentStyleSheet.h"
#include "General/Web/Share/ZUNShare.h"
#include "General/Web/Share/ZUNShareContentViewController.h"
#include "General/Web/Share/ZUNShareKeys.h"
#include "General/Web/Share/ZUNShareServices.h"
#include "General/Web/Share/ZUNShareWebPageModel.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/ThirdParty/Flurry/Flurry.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "SDKs/CorvaneShare/CorvaneGridView.h"
#include "SDKs/CorvaneShare/CorvaneShareData.h"
#include "SDKs/CorvaneShare/CorvaneShareView.h"
#include "ShareTestSupport.h"
#include "Support/HTTP/NetworkReachabilityManager.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "Support/ImageCache/ZUNImageCache.h"

namespace {

using Report = std::tuple<int, int, std::optional<std::string>>;

// A JPEG-encodable image of the size, filled with noise so that its JPEG is large.
std::shared_ptr<UIImage> noiseImage(int width, int height) {
    auto image = std::make_shared<UIImage>(CGSizeMake(width, height), 1);
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(width, height), true, 1);
    std::uint32_t state = 12345;
    for (int y = 0; y < height; y += 2) {
        for (int x = 0; x < width; x += 2) {
            state = state * 1103515245u + 12345u;
            UIColor::colorWithRed((state >> 8 & 255) / 255.0, (state >> 16 & 255) / 255.0, (state >> 24) / 255.0, 1)
                ->setFill();
            UIRectFill(CGRectMake(x, y, 2, 2));
        }
    }
    auto drawn = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return drawn ? drawn : image;
}

// What the chat library was asked to send.
struct SentChatMessage {
    std::string body;
    std::string account;
};

class ZUNShareTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        UIApplication::sharedApplication()->setDelegate(std::make_shared<ShareTestAppDelegate>());
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        controller = std::make_shared<UIViewController>();
        window->setRootViewController(controller);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        NetworkReachabilityManager::sharedManager()->startMonitoring();
        ZUNShare::initShare();
        Flurry::resetRecording();
    }
    void TearDown() override {
        // The fakes capture this fixture.
        ZUNShareServices::shared().pickFriend = nullptr;
        ZUNShareServices::shared().sendChatMessage = nullptr;
        PlatformTest::TearDown();
    }
    ZUNShareCompletion recorder() {
        return [this](int type, int state, const std::optional<std::string>& message) {
            reports.emplace_back(type, state, message);
        };
    }
    static std::shared_ptr<CorvaneShareView> sheet() { return ShareTestSheet::sheet(); }
    static std::size_t shareEvents() {
        std::size_t count = 0;
        for (const auto& event : Flurry::recordedEvents())
            if (event.name == "PV_SHARE_BUTTON") ++count;
        return count;
    }
    void useFakeChat() {
        auto& services = ZUNShareServices::shared();
        services.sendChatMessage = [this](const std::string& body, const ZUNChatAddress& address) {
            sent.push_back({body, address.user + "@" + address.domain});
        };
        services.chatDomainName = [] { return std::string("chat.example.com"); };
        services.pickFriend = [this](const std::shared_ptr<UIViewController>&, ZUNShareServices::FriendPicked picked) {
            ++pickerOpened;
            picked(pickedFriend);
        };
    }
    std::shared_ptr<ZUNShareContentViewController> presentedDialog() {
        return std::dynamic_pointer_cast<ZUNShareContentViewController>(controller->presentedViewController());
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> controller;
    ShareTestOutsideApps apps;
    std::vector<Report> reports;
    std::vector<SentChatMessage> sent;
    int pickerOpened = 0;
    std::shared_ptr<ZUNUserInfoModel> pickedFriend;
};

std::shared_ptr<ZUNShareWebPageModel> facadePayload(const Json& dictionary) {
    return ZUNShareWebPageModel::modelWithDictionary(dictionary);
}

}  // namespace

TEST_F(ZUNShareTest, ContentKindFollowsWhichOfURLIconAndTitleArePresent) {
    const std::string icon = "https://img.example.com/i.png";
    ZUNImageCache::sharedImageCache()->storeImage(noiseImage(40, 40), icon);
    struct Row {
        const char* name;
        Json dictionary;
        int kind;
        bool text, webpage, image;
    };
    const std::vector<Row> rows = {
        {"web page",
         {{"url", "https://x.test/a"}, {"icon", icon}, {"title", "T"}, {"content", "D"}},
         2,
         false,
         true,
         true},
        {"image", {{"icon", icon}, {"title", "T"}}, 1, false, false, true},
        {"image without title", {{"icon", icon}}, 1, false, false, true},
        {"text", {{"title", "T"}}, 0, true, false, false},
        {"url and title without icon", {{"url", "https://x.test/a"}, {"title", "T"}}, 0, false, false, false},
        {"url and icon without title", {{"url", "https://x.test/a"}, {"icon", icon}}, 0, false, false, false},
        {"nothing", Json::object(), 0, false, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto content = std::make_shared<ZUNShare>()->shareContentFromData(facadePayload(row.dictionary));
        EXPECT_EQ(content->dataType, row.kind);
        EXPECT_EQ(content->text.has_value(), row.text);
        EXPECT_EQ(content->webpageUrl.has_value(), row.webpage);
        EXPECT_EQ(content->imageData.has_value(), row.image);
        EXPECT_EQ(content->thumbnailData.has_value(), row.image);
        if (row.webpage) {
            EXPECT_EQ(content->title, "T");
            EXPECT_EQ(content->desc, "D");
        }
        if (row.text) {
            EXPECT_EQ(content->text, "T");
        }
    }
}

TEST_F(ZUNShareTest, ThumbnailsAreHeldTo32KiBWhereReachable) {
    auto small = noiseImage(20, 20);
    EXPECT_EQ(UIImage_compressForWX(small), UIImageJPEGRepresentation(small, 1.0)) << "one encoding when it fits";

    auto large = noiseImage(600, 600);
    const auto full = UIImageJPEGRepresentation(large, 1.0);
    ASSERT_TRUE(full);
    ASSERT_GE(full->size(), 65536u);
    const auto thumbnail = UIImage_compressForWX(large);
    ASSERT_TRUE(thumbnail);
    EXPECT_LE(thumbnail->size(), 32768u);
    EXPECT_LT(thumbnail->size(), full->size());

    const auto scaled = UIImage_imageWithImageScaledToSize(large, 100, 50);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->size().width, 100);
    EXPECT_EQ(scaled->size().height, 50);
}

// An outside share reports at the hand-over and again with the outcome: both
// reach analytics and the completion; only the outcome shows a HUD.
TEST_F(ZUNShareTest, AWeChatShareCompletesTwice) {
    apps.install("weixin");
    ZUNShare::shareWebPageWithShareData(facadePayload({{"title", "hello"}}), controller, recorder());
    ShareTestSheet::finishSlide();
    ShareTestSheet::tapTarget(2);  // WeChat friends
    EXPECT_EQ(reports, (std::vector<Report>{{3, 0, "分享文本"}}));
    EXPECT_NE(ZUNProgressHUD::currentStatus(), "分享成功");
    ASSERT_TRUE(ShareTestOutsideApps::answer(ZUNShareKeys::weChatAppId(), {{"command", "sendResp"}, {"errCode", 0}}));
    runUntilIdle();
    EXPECT_EQ(reports, (std::vector<Report>{{3, 0, "分享文本"}, {3, 1, "分享文本"}}));
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), "分享成功");
    EXPECT_EQ(shareEvents(), 2u);
}

TEST_F(ZUNShareTest, OutsideOutcomesAndTheirHUDs) {
    struct Row {
        int state;
        std::optional<std::string> hud;
    };
    for (const auto& row : {Row{1, "分享成功"}, Row{2, "分享失败"}, Row{3, std::nullopt}, Row{4, std::nullopt}}) {
        SCOPED_TRACE(row.state);
        ZUNProgressHUD::dismiss();
        advance(1);
        reports.clear();
        std::make_shared<ZUNShare>()->handleOuterSNSType(5, row.state, std::string("m"), recorder());
        EXPECT_EQ(reports, (std::vector<Report>{{5, row.state, "m"}}));
        if (row.hud) {
            EXPECT_EQ(ZUNProgressHUD::currentStatus(), row.hud);
        } else {
            EXPECT_FALSE(ZUNProgressHUD::isVisible());
        }
    }
}

TEST_F(ZUNShareTest, TheSheetClosedWithoutAChoiceReportsCancelled) {
    ZUNShare::shareText("abc", controller, recorder());
    ShareTestSheet::finishSlide();
    PlatformTouchSimulator(window).tap(CGPointMake(100, 40));
    ShareTestSheet::finishSlide();
    EXPECT_EQ(reports, (std::vector<Report>{{-1, 0, "分享文本"}, {-1, 3, "分享文本"}}));
}

TEST_F(ZUNShareTest, AnEmptyTextShareDoesNothing) {
    ZUNShare::shareText("", controller, recorder());
    ShareTestSheet::finishSlide();
    EXPECT_EQ(sheet()->superview(), nullptr);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(shareEvents(), 0u);
}

TEST_F(ZUNShareTest, TheTextSharesPayload) {
    const Json text = ZUNShare::textShareDictionary("abc");
    EXPECT_EQ(text["title"], "abc");
    EXPECT_EQ(text["brief"], "[分享]abc");
    EXPECT_EQ(text["style"], "square");
    EXPECT_EQ(text["from"], "setting");
    EXPECT_EQ(text["entry"]["type"], "web_from_setting");
    EXPECT_EQ(text["entry"]["params"], Json::object());
    EXPECT_EQ(text["entry"]["title"], "澜庭游戏App官网");
    const auto content = std::make_shared<ZUNShare>()->shareContentFromData(facadePayload(text));
    EXPECT_EQ(content->dataType, CorvaneShareDataTypeText);
    EXPECT_EQ(content->text, "abc");
}

TEST_F(ZUNShareTest, BarItemConfiguresTheSheetsTargets) {
    EXPECT_EQ(ZUNShare::createShareBarButtonItemWithTarget({}, Json(), controller), nullptr);
    EXPECT_EQ(ZUNShare::createShareBarButtonItemWithTarget({}, Json::array({1}), controller), nullptr);

    struct Row {
        Json data;
        std::vector<std::string> titles;
    };
    const std::vector<Row> rows = {
        {{{"title", "T"}, {"allowed_platforms", {"wechat_friends", "friend"}}}, {"微信好友", "我的好友"}},
        {{{"title", "T"}, {"allowed_platforms", {"wechat_friends"}}}, {"微信好友"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.data.dump());
        EXPECT_NE(ZUNShare::createShareBarButtonItemWithTarget({}, row.data, controller), nullptr);
        EXPECT_EQ(sheet()->itemTitles(), row.titles);
    }
    EXPECT_NE(ZUNShare::createShareBarButtonItemWithTarget({}, {{"title", "T"}}, controller), nullptr);
    ASSERT_FALSE(sheet()->itemTitles().empty());
    EXPECT_EQ(sheet()->itemTitles().back(), "我的好友") << "the default set and the friends target";
}

// The app's own target leads through the login check and the picker into the
// dialog; sending hands the card and the message to the chat library.
TEST_F(ZUNShareTest, ShareToAChatFriend) {
    useFakeChat();
    ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("u1", "d1", "t1"));
    pickedFriend = std::make_shared<ZUNUserInfoModel>();
    pickedFriend->userId = "friend42";
    pickedFriend->nickname = "Ann";

    ZUNShare::shareUserUsingShareData(
        facadePayload({{"title", "Bob"}, {"style", "circle"}, {"from", "user-homepage"}, {"brief", "[名片]Bob"}}),
        controller, recorder());
    runUntilIdle();
    EXPECT_EQ(pickerOpened, 1);
    auto dialog = presentedDialog();
    ASSERT_TRUE(dialog);
    advance(1);
    runUntilIdle();
    dialog->updateUI();
    EXPECT_EQ(dialog->titleText(), "推荐给 Ann");
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNShareCircleStyleView>(dialog->containerReplacementView));
    EXPECT_TRUE(reports.empty()) << "the dialog reports, not the facade";

    dialog->textView->setText(std::string("  see this  "));
    dialog->clickSendButton();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].account, "friend42@chat.example.com");
    EXPECT_EQ(
        Json::parse(sent[0].body),
        (Json{{"type", "entry"},
              {"text", "[名片]Bob"},
              {"entry-data",
               {{"title", "Bob"}, {"content", nullptr}, {"icon", nullptr}, {"style", "circle"}, {"entry", nullptr}}}}));
    EXPECT_EQ(Json::parse(sent[1].body), (Json{{"type", "text"}, {"text", "  see this  "}}));
    EXPECT_EQ(reports, (std::vector<Report>{{0, 1, std::nullopt}}));
    advance(1);
    runUntilIdle();
    EXPECT_EQ(controller->presentedViewController(), nullptr);
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), "分享成功");
    EXPECT_EQ(shareEvents(), 1u);
}

// The dialog is laid out as its sheet says: the panel within its side
// margins, centred; the title, the card, the message box and the two buttons
// one under the other, each with its size; the placeholder goes while the
// message is edited and comes back over an empty message.
TEST_F(ZUNShareTest, TheDialogLaysOutItsPanelAndFollowsEditing) {
    useFakeChat();
    pickedFriend = std::make_shared<ZUNUserInfoModel>();
    pickedFriend->userId = "friend42";
    pickedFriend->nickname = "Ann";
    ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("u1", "d1", "t1"));
    ZUNShare::shareUserUsingShareData(facadePayload({{"title", "Bob"}}), controller, recorder());
    runUntilIdle();
    auto dialog = presentedDialog();
    ASSERT_TRUE(dialog);
    advance(1);
    runUntilIdle();
    dialog->view()->layoutIfNeeded();
    const auto& sheet = *ZUNShareContentStyleSheet::currentStyleSheet();
    const CGRect panel = dialog->contentView->frame();
    EXPECT_DOUBLE_EQ(panel.origin.x, sheet.leftOrRightMarginOfContentView());
    EXPECT_DOUBLE_EQ(panel.size.width, 375 - 2 * sheet.leftOrRightMarginOfContentView());
    EXPECT_NEAR(CGRectGetMidY(panel), 667.0 / 2, 0.5);
    const CGRect container = dialog->containerView->frame(), text = dialog->textView->frame();
    EXPECT_DOUBLE_EQ(container.origin.y, sheet.yOfTitleSeperatorLine() + 1);
    EXPECT_DOUBLE_EQ(container.size.height, sheet.heightOfContainerView());
    EXPECT_DOUBLE_EQ(text.origin.y, CGRectGetMaxY(container));
    EXPECT_DOUBLE_EQ(text.size.height, sheet.heightOfTextView());
    const CGRect cancel = dialog->cancelButton->frame(), send = dialog->sendButton->frame();
    EXPECT_DOUBLE_EQ(cancel.size.height, sheet.heightOfButton());
    EXPECT_DOUBLE_EQ(CGRectGetMaxY(cancel), panel.size.height);
    EXPECT_DOUBLE_EQ(cancel.size.width, panel.size.width / 2);
    EXPECT_DOUBLE_EQ(send.origin.x, CGRectGetMaxX(cancel) + 1);
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(send), panel.size.width);
    EXPECT_GT(dialog->titleLabel->frame().size.width, 0);
    EXPECT_EQ(dialog->containerReplacementView->frame().size, container.size);

    EXPECT_FALSE(dialog->placeholderLabelOfTextView->isHidden());
    dialog->textViewDidBeginEditing(dialog->textView);
    EXPECT_TRUE(dialog->placeholderLabelOfTextView->isHidden());
    dialog->textViewDidEndEditing(dialog->textView);
    EXPECT_FALSE(dialog->placeholderLabelOfTextView->isHidden());
    dialog->textView->setText(std::string("hi"));
    dialog->textViewDidBeginEditing(dialog->textView);
    dialog->textViewDidEndEditing(dialog->textView);
    EXPECT_TRUE(dialog->placeholderLabelOfTextView->isHidden());
}

TEST_F(ZUNShareTest, BlankMessagesAreNotSentAndCancelIsNoSuccess) {
    useFakeChat();
    pickedFriend = std::make_shared<ZUNUserInfoModel>();
    pickedFriend->userId = "f";
    struct Row {
        std::string message;
        std::size_t messages;
    };
    for (const auto& row : {Row{"", 1}, Row{"   \n ", 1}, Row{" a ", 2}}) {
        SCOPED_TRACE(row.message);
        sent.clear();
        auto dialog =
            std::make_shared<ZUNShareContentViewController>(facadePayload({{"title", "T"}}), pickedFriend, nullptr);
        dialog->view();
        dialog->textView->setText(row.message);
        dialog->clickSendButton();
        EXPECT_EQ(sent.size(), row.messages);
        EXPECT_EQ(Json::parse(sent[0].body)["text"], "") << "no brief";
    }

    auto dialog =
        std::make_shared<ZUNShareContentViewController>(facadePayload({{"title", "T"}}), pickedFriend, recorder());
    dialog->view();
    EXPECT_EQ(dialog->titleText(), std::nullopt) << "a friend without nickname";
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNShareSquareStyleView>(dialog->containerReplacementView));
    sent.clear();
    dialog->clickCancleButton();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(reports, (std::vector<Report>{{0, 3, std::nullopt}}));
}

TEST_F(ZUNShareTest, WithoutTheChatPiecesTheShareSaysNotAvailable) {
    ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("u1", "d1", "t1"));
    ZUNShare::shareUserUsingShareData(facadePayload({{"title", "T"}}), controller, recorder());
    runUntilIdle();
    EXPECT_EQ(reports, (std::vector<Report>{{0, 2, std::string(ZUNShareFriendPickerNotAvailable)}}));
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), "分享失败");

    reports.clear();
    auto user = std::make_shared<ZUNUserInfoModel>();
    user->userId = "f";
    auto dialog = std::make_shared<ZUNShareContentViewController>(facadePayload({{"title", "T"}}), user, recorder());
    dialog->view();
    dialog->clickSendButton();
    EXPECT_EQ(reports, (std::vector<Report>{{0, 2, std::string(ZUNShareChatSendingNotAvailable)}}));
}

TEST_F(ZUNShareTest, AFriendPickerClosedWithoutChoiceEndsSilently) {
    useFakeChat();
    ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("u1", "d1", "t1"));
    std::make_shared<ZUNShare>()->handleInnerSNSType(0, facadePayload({{"title", "T"}}), controller, 1, std::nullopt,
                                                     recorder());
    std::make_shared<ZUNShare>()->handleInnerSNSType(0, facadePayload({{"title", "T"}}), controller, 3, std::nullopt,
                                                     recorder());
    runUntilIdle();
    EXPECT_EQ(pickerOpened, 1) << "only state 1 of the own target opens the picker";
    EXPECT_EQ(controller->presentedViewController(), nullptr);
    EXPECT_TRUE(reports.empty());
}

#include <gtest/gtest.h>

#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "SDKs/CorvaneShare/CorvaneShareData.h"
#include "SDKs/CorvaneShare/CorvaneShareView.h"
#include "ShareTestSupport.h"

namespace {

using Labelled = std::tuple<int, int, std::string>;

class CorvaneShareFacade : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        UIApplication::sharedApplication()->setDelegate(std::make_shared<ShareTestAppDelegate>());
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        controller = std::make_shared<UIViewController>();
        window->setRootViewController(controller);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }
    void registerAll() {
        auto share = CorvaneShare::sharedInstance();
        share->setAppkey(shareTestConfiguredKey("WeChatAppKey"), 1);
        share->setAppkey(shareTestConfiguredKey("LumoAppKey"), 0);
        share->setAppkey(shareTestConfiguredKey("WeiboAppKey"), 2);
        share->setAppkey(shareTestConfiguredKey("QQAppId"), 3);
        share->setWeiboAuthRedirectURL(shareTestConfiguredKey("WeiboRedirectURL"), "all");
    }
    static std::shared_ptr<CorvaneShareView> sheet() { return ShareTestSheet::sheet(); }
    static std::vector<std::string> iconNames() {
        std::vector<std::string> names;
        for (const auto& image : sheet()->itemImages()) names.push_back(image ? image->name().value_or("?") : "null");
        return names;
    }
    CorvaneShareMessageCompletion recorder() {
        return
            [this](int type, int status, const std::string& message) { reports.emplace_back(type, status, message); };
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> controller;
    ShareTestOutsideApps apps;
    std::vector<Labelled> reports;
};

TEST_F(CorvaneShareFacade, DefaultChannelsInTableOrder) {
    registerAll();
    for (const auto& channels : {std::optional<std::vector<std::string>>(),
                                 std::optional<std::vector<std::string>>(std::vector<std::string>{})}) {
        CorvaneShare::sharedInstance()->initShareViewWithChannels(channels);
        EXPECT_EQ(CorvaneShareManager::sharedManager()->supportSocialTypes(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(sheet()->itemTitles(),
                  (std::vector<std::string>{"岚讯好友", "岚讯朋友圈", "微信好友", "微信朋友圈", "新浪微博", "QQ好友"}));
        EXPECT_EQ(sheet()->numOfColumns(), 4u);
        EXPECT_TRUE(CorvaneShare::sharedInstance()->shareChannelExist());
    }
    EXPECT_EQ(CorvaneShare::version(), "2.2.1");
}

TEST_F(CorvaneShareFacade, OnlyRegisteredPlatformsAndInstalledIcons) {
    auto share = CorvaneShare::sharedInstance();
    share->setAppkey(shareTestConfiguredKey("WeChatAppKey"), 1);
    share->setAppkey("ignored", 9);
    share->initShareView();
    EXPECT_EQ(CorvaneShareManager::sharedManager()->supportSocialTypes(), (std::vector<int>{3, 4}));
    EXPECT_EQ(iconNames(), (std::vector<std::string>{"CorvaneShare.bundle/fab_share_wechat_disabled",
                                                     "CorvaneShare.bundle/fab_share_circle_disabled"}));

    share->initShareViewWithChannels(std::vector<std::string>{"wechat_friends", "qq_friends", "nonsense"});
    EXPECT_EQ(sheet()->numOfColumns(), 5u);  // counted by keys, not by targets
    EXPECT_EQ(CorvaneShareManager::sharedManager()->supportSocialTypes(), std::vector<int>{3});

    apps.install("weixin");
    share->setAppkey(shareTestConfiguredKey("WeiboAppKey"), 2);
    share->setAppkey(shareTestConfiguredKey("QQAppId"), 3);
    share->initShareViewWithChannels(
        std::vector<std::string>{"wechat_friends", "weibo_timelines", "qq_timelines", "qq_friends", "wechat_friends"});
    EXPECT_EQ(CorvaneShareManager::sharedManager()->supportSocialTypes(), (std::vector<int>{3, 5, 7, 6, 3}));
    EXPECT_EQ(iconNames(),
              (std::vector<std::string>{
                  "CorvaneShare.bundle/fab_share_wechat_normal", "CorvaneShare.bundle/fab_share_weibo_normal",
                  "CorvaneShare.bundle/share-QZone-bw", "CorvaneShare.bundle/fab_share_qq_disable",
                  "CorvaneShare.bundle/fab_share_wechat_normal"}));
    ASSERT_EQ(sheet()->highlightItemImages().size(), 5u);
    EXPECT_EQ(sheet()->highlightItemImages()[1]->name(), "CorvaneShare.bundle/fab_share_weibo_pressed");
    EXPECT_EQ(sheet()->highlightItemImages()[2], sheet()->itemImages()[2]);  // no pressed icon: the icon itself
}

TEST_F(CorvaneShareFacade, CustomTargetOncePerBuild) {
    registerAll();
    auto share = CorvaneShare::sharedInstance();
    share->initShareView();
    const auto icon = std::make_shared<UIImage>(CGSizeMake(4, 4), 1);
    EXPECT_TRUE(share->addCustomSocialSNSType(0, std::string("我的好友"), icon, nullptr));
    EXPECT_FALSE(share->addCustomSocialSNSType(0, std::string("我的好友"), icon, nullptr));
    EXPECT_EQ(CorvaneShareManager::sharedManager()->supportSocialTypes(), (std::vector<int>{1, 2, 3, 4, 5, 6, 0}));
    EXPECT_EQ(sheet()->itemTitles().back(), "我的好友");
    share->initShareView();
    EXPECT_EQ(CorvaneShareManager::sharedManager()->supportSocialTypes().size(), 6u);
    EXPECT_TRUE(share->addCustomSocialSNSType(0, std::string("我的好友"), icon, nullptr));
    EXPECT_FALSE(CorvaneShareManager::addSocialType(8, std::nullopt, icon, nullptr));
    EXPECT_EQ(CorvaneShareManager::sharedManager()->supportSocialTypes().size(), 7u);
}

TEST_F(CorvaneShareFacade, DirectPathChecksTheFieldsEachKindNeeds) {
    registerAll();
    struct Case {
        const char* what;
        int kind;
        bool text, image, title, desc, thumbnail, url;
        const char* message;
    };
    const Case cases[] = {
        {"text without text", 0, false, true, true, true, true, true, "分享文本数据格式错误 必需字段: text"},
        {"image without bytes", 1, true, false, true, true, true, true,
         "分享图片数据格式错误 必需字段: text, imageData"},
        {"image without text", 1, false, true, true, true, true, true,
         "分享图片数据格式错误 必需字段: text, imageData"},
        {"page without thumbnail", 2, true, true, true, true, false, true,
         "分享网页数据格式错误 必需字段: title, desc, thumbnailData, webpageUrl"},
        {"page without address", 2, true, true, true, true, true, false,
         "分享网页数据格式错误 必需字段: title, desc, thumbnailData, webpageUrl"},
        {"unknown kind", 5, true, true, true, true, true, true, "分享类型错误"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reports.clear();
        CorvaneShareContent content;
        content.dataType = c.kind;
        if (c.text) content.text = "";  // empty counts as present
        if (c.image) content.imageData = dataFromString("x");
        if (c.title) content.title = "t";
        if (c.desc) content.desc = "d";
        if (c.thumbnail) content.thumbnailData = dataFromString("x");
        if (c.url) content.webpageUrl = "https://example.com/";
        CorvaneShare::sharedInstance()->shareContent(content, 3, recorder());
        EXPECT_EQ(reports, std::vector<Labelled>{Labelled(3, 2, c.message)});
    }
}

TEST_F(CorvaneShareFacade, SheetSharesDrivenByTaps) {
    registerAll();
    apps.install("weixin");
    auto share = CorvaneShare::sharedInstance();
    share->initShareView();
    share->addCustomSocialSNSType(0, std::string("我的好友"), std::make_shared<UIImage>(CGSizeMake(4, 4), 1), nullptr);
    CorvaneShareContent content;
    content.dataType = CorvaneShareDataTypeText;
    content.text = "hello";

    // Dismissed on the backdrop.
    share->shareFromViewController(controller, content, recorder());
    EXPECT_EQ(sheet()->superview(), controller->view());
    ShareTestSheet::finishSlide();
    PlatformTouchSimulator(window).tap(CGPointMake(100, 40));
    ShareTestSheet::finishSlide();
    EXPECT_EQ(reports, (std::vector<Labelled>{{-1, 0, "分享文本"}, {-1, 3, "分享文本"}}));
    EXPECT_EQ(sheet()->superview(), nullptr);

    // WeChat friends (the third target), answered by the WeChat app.
    reports.clear();
    share->shareFromViewController(controller, content, recorder());
    ShareTestSheet::finishSlide();
    ShareTestSheet::tapTarget(2);
    EXPECT_EQ(reports, std::vector<Labelled>{Labelled(3, 0, "分享文本")});
    ASSERT_EQ(apps.opened().size(), 1u);
    EXPECT_EQ(apps.opened()[0].payload["text"], "hello");
    ASSERT_TRUE(ShareTestOutsideApps::answer(shareTestConfiguredKey("WeChatAppKey"),
                                             {{"command", "sendResp"}, {"errCode", -2}}));
    EXPECT_EQ(reports, (std::vector<Labelled>{{3, 0, "分享文本"}, {3, 3, "分享文本"}}));

    // QQ friends with QQ missing, then the app's own target.
    reports.clear();
    content.dataType = CorvaneShareDataTypeWebpage;
    share->shareFromViewController(controller, content, recorder());
    ShareTestSheet::finishSlide();
    ShareTestSheet::tapTarget(5);
    EXPECT_EQ(reports, std::vector<Labelled>{Labelled(6, 4, "分享网页")});
    reports.clear();
    share->shareFromViewController(controller, content, recorder());
    ShareTestSheet::finishSlide();
    ShareTestSheet::tapTarget(6);
    EXPECT_EQ(reports, std::vector<Labelled>{Labelled(0, 1, "分享网页")});
    EXPECT_EQ(apps.opened().size(), 1u);
}

TEST_F(CorvaneShareFacade, UnknownKindOnTheSheetPathDoesNothing) {
    registerAll();
    CorvaneShare::sharedInstance()->initShareView();
    CorvaneShareContent content;
    content.dataType = 3;
    CorvaneShare::sharedInstance()->shareFromViewController(controller, content, recorder());
    ShareTestSheet::finishSlide();
    EXPECT_EQ(sheet()->superview(), nullptr);
    EXPECT_TRUE(reports.empty());
}

}  // namespace

#include <gtest/gtest.h>

#include "ChatCellTesting.h"

#include <cmath>
#include <string>

#include "General/Base/FilePicker/QWDSFilePicker.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSThread.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransition.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "RunLoopPump.h"
#include "Sections/Chat/Cells/ZUNChatMessageCellEntryContentManagers.h"
#include "Sections/Chat/Cells/ZUNChatMessageCellImageContentManager.h"
#include "Sections/Chat/Cells/ZUNChatMessageCollectionViewCell.h"
#include "Sections/Chat/Cells/ZUNWrenletImageMessageBrowsable.h"
#include "Sections/Chat/Model/WrenletImageMessage+ZUN.h"
#include "Sections/Chat/Model/WrenletTextMessage+ZUN.h"
#include "Sections/Chat/Model/ZUNChatMessageModel.h"
#include "Sections/Shared/Emoji/View/ZUNChatStyleSheet.h"
#include "Sections/Shared/Media/ViewController/ZUNPhotoBrowserViewController.h"
#include "Support/ImageCache/ZUNImageCache.h"
#include "Support/ImageCache/ZUNWebImageManager.h"
#include "Wrenlet/Messages/WrenletMessage.h"

namespace {

constexpr const char* kChatKindsImageURL = "https://img.files.chat.test/a.png";

std::shared_ptr<UIImage> chatKindsImage(std::size_t w, std::size_t h) {
    return UIImage::imageWithRGBAData(w, h, std::vector<uint8_t>(w * h * 4, 200));
}

// A stored message: type 1 text, 2 image (with an image element of the size
// given and, when asked, a thumbnail).
std::shared_ptr<ZUNChatMessageModel> chatKindsModel(const std::string& body, bool outgoing, unsigned type = 1,
                                                    int width = 0, int height = 0, bool thumbnail = false) {
    XMPPMessageVersioningMessageRecord record;
    record.type = type;
    record.body = body;
    record.outgoing = outgoing;
    record.status = 1;
    record.userJID = "me@chat.test";
    record.chatJID = "peer@chat.test";
    record.stanzaXML = "<message id='m'><image xmlns='urn:qwds:wrenlet' width='" + std::to_string(width) +
                       "' height='" + std::to_string(height) + "'>" + kChatKindsImageURL + "</image></message>";
    if (thumbnail) record.thumbnailData = UIImagePNGRepresentation(chatKindsImage(8, 4));
    auto model = std::make_shared<ZUNChatMessageModel>();
    model->setMessage(WrenletMessage::messageWithCoreDataObject(record));
    return model;
}

std::string chatKindsEntryBody(const Json& payload) {
    return Json{{"type", "entry"}, {"text", "分享"}, {"entry-data", payload}}.dump();
}

Json chatKindsPayload(const std::string& style, const Json& entry, const Json& icon = nullptr,
                      const std::string& title = "标题", const std::string& content = "描述") {
    return Json{{"title", title}, {"content", content}, {"icon", icon}, {"style", style}, {"entry", entry}};
}

template <typename Kind>
std::shared_ptr<Kind> chatKindsManager(const std::shared_ptr<ZUNChatMessageCollectionViewCell>& cell) {
    return std::dynamic_pointer_cast<Kind>(cell->contentManager());
}

}  // namespace

class ZUNChatMessageContentKindsTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        QWDSFilePickerConfig::setDeployment({"https://files.chat.test", ""});
    }
};

TEST_F(ZUNChatMessageContentKindsTest, ImageSizesKeepTheLongerSideAndAtMostSixteenToNine) {
    const auto& sheet = ZUNChatStyleSheet::currentStyleSheet();
    const double M = sheet->imageMaximumSize();
    const double R = sheet->maximumImageWHRatio();
    struct Case {
        CGSize image, thumbnail, content;
    };
    const Case cases[] = {
        {CGSizeMake(1000, 500), CGSizeMake(M, M / 2), CGSizeMake(M, M / R)},  // wide: the height grows
        {CGSizeMake(100, 100), CGSizeMake(M, M), CGSizeMake(M, M)},           // small: enlarged
        {CGSizeMake(300, 2000), CGSizeMake(300 * M / 2000, M), CGSizeMake(M / R, M)},
        {CGSizeMake(1600, 900), CGSizeMake(M, 900 * M / 1600), CGSizeMake(M, 900 * M / 1600)},
        {CGSizeMake(0, 500), CGSizeZero, CGSizeZero},
        {CGSizeMake(500, 0), CGSizeZero, CGSizeZero},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.image.width << " x " << c.image.height);
        const CGSize t = ZUNChatMessageCellImageContentManager::thumbnailSizeForImageSize(c.image);
        const CGSize s = ZUNChatMessageCellImageContentManager::contentSizeForImageSize(c.image);
        EXPECT_NEAR(t.width, c.thumbnail.width, 1e-9);
        EXPECT_NEAR(t.height, c.thumbnail.height, 1e-9);
        EXPECT_NEAR(s.width, c.content.width, 1e-9);
        EXPECT_NEAR(s.height, c.content.height, 1e-9);
    }
}

TEST_F(ZUNChatMessageContentKindsTest, ImageBubbleShowsTheThumbnailClippedToTheBubble) {
    const auto& sheet = ZUNChatStyleSheet::currentStyleSheet();
    const auto model = chatKindsModel(WrenletImageMessage_compatibleText(), false, 2, 1000, 500, true);
    EXPECT_EQ(ZUNChatMessageCollectionViewCell::reuseIdentifierForModel(*model), "imageleft");
    const auto cell = chatCellShowing(model);
    const auto image = chatKindsManager<ZUNChatMessageCellImageContentManager>(cell);
    ASSERT_TRUE(image);
    ASSERT_TRUE(image->currentThumbnailImage());
    EXPECT_EQ(image->imageView()->image(), image->currentThumbnailImage());
    EXPECT_EQ(image->imageView()->contentMode(), UIViewContentModeScaleAspectFill);
    // The thumbnail replaced nothing shown before: it fades in.
    EXPECT_TRUE(image->imageView()->layer()->animationForKey(kCATransition));
    // No padding; the bubble is the content size; the bubble's shape clips it.
    const CGSize content = ZUNChatMessageCellImageContentManager::contentSizeForImageSize(CGSizeMake(1000, 500));
    EXPECT_EQ(cell->contentContainerView()->frame().size, content);
    image->containerView()->layoutIfNeeded();
    // The image fills the bubble (to the pixel grid).
    const CGRect filled = image->imageView()->frame();
    const CGRect bubble = image->containerView()->bounds();
    const double pixel = 1 / UIScreen::mainScreen()->scale();
    EXPECT_EQ(filled.origin, bubble.origin);
    EXPECT_NEAR(filled.size.width, bubble.size.width, pixel);
    EXPECT_NEAR(filled.size.height, bubble.size.height, pixel);
    EXPECT_EQ(cell->contentContainerView()->layer()->mask(), cell->contentBackgroundMaskImageView()->layer());
    EXPECT_EQ(*cell->contentBackgroundImageView()->tintColor(), *UIColor::clearColor());
    EXPECT_EQ(*cell->contentBackgroundBorderImageView()->tintColor(), *sheet->colorOfSeperatorOnLightBackground());
    EXPECT_EQ(ZUNChatMessageCollectionViewCell::estimatedHeight(*model, 375),
              std::max<double>(std::ceil(content.height), sheet->headerImageViewSize()));
}

TEST_F(ZUNChatMessageContentKindsTest, ImageWithoutThumbnailCentresThePlaceholderInTheBody) {
    const CGFloat tail = ZUNChatStyleSheet::currentStyleSheet()->contentBubbleCornerSize();
    for (const bool outgoing : {false, true}) {
        SCOPED_TRACE(outgoing ? "outgoing" : "incoming");
        const auto cell = chatCellShowing(chatKindsModel(WrenletImageMessage_compatibleText(), outgoing, 2, 40, 40));
        const auto image = chatKindsManager<ZUNChatMessageCellImageContentManager>(cell);
        ASSERT_TRUE(image);
        EXPECT_FALSE(image->currentThumbnailImage());
        EXPECT_TRUE(image->imageView()->image());
        EXPECT_EQ(image->imageView()->contentMode(), UIViewContentModeCenter);
        image->containerView()->layoutIfNeeded();
        const CGRect frame = image->imageView()->frame();
        const CGRect bounds = image->containerView()->bounds();
        EXPECT_EQ(frame.origin.x, outgoing ? 0 : tail);
        EXPECT_EQ(CGRectGetMaxX(frame), outgoing ? bounds.size.width - tail : bounds.size.width);
    }
    // A zero-by-zero image is no image message to show: it reads as text.
    const auto empty = chatCellShowing(chatKindsModel(WrenletImageMessage_compatibleText(), false, 2, 0, 0));
    EXPECT_FALSE(chatKindsManager<ZUNChatMessageCellImageContentManager>(empty));
}

TEST_F(ZUNChatMessageContentKindsTest, TappingAnImageOpensThePhotoBrowserWithoutAFlash) {
    auto window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    auto page = std::make_shared<UIViewController>();
    window->setRootViewController(page);
    window->makeKeyAndVisible();
    const auto model = chatKindsModel(WrenletImageMessage_compatibleText(), true, 2, 300, 200, true);
    const auto cell = chatCellShowing(model);
    page->view()->addSubview(cell);
    const auto image = chatKindsManager<ZUNChatMessageCellImageContentManager>(cell);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->imageZoomTransitionSourceView(), cell->contentContainerView());
    EXPECT_EQ(image->imageZoomTransitionSourceImage(), image->currentThumbnailImage());

    EXPECT_FALSE(image->touchedFromViewController(page));
    runUntilIdle();
    advance(1);
    runUntilIdle();
    const auto browser = std::dynamic_pointer_cast<ZUNPhotoBrowserViewController>(page->presentedViewController());
    ASSERT_TRUE(browser);
    ASSERT_EQ(browser->photos().size(), 1u);
    const auto item = std::dynamic_pointer_cast<ZUNWrenletImageMessageBrowsable>(browser->photos()[0]);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->message(), WrenletMessage_asImageMessage(model->message()));

    // A model that is not an image message opens nothing.
    image->currentModel = chatKindsModel(WrenletTextMessage_jsonTextWithText("x"), true);
    EXPECT_FALSE(image->touchedFromViewController(page));
}

TEST_F(ZUNChatMessageContentKindsTest, BrowsableFetchesOnceThenFindsTheImageCached) {
    EXPECT_FALSE(ZUNWrenletImageMessageBrowsable::initWithWrenletImageMessage(nullptr));
    const auto model = chatKindsModel(WrenletImageMessage_compatibleText(), false, 2, 30, 40);
    const auto message = WrenletMessage_asImageMessage(model->message());
    ASSERT_TRUE(message && message->imageURL());
    const auto browsable = ZUNWrenletImageMessageBrowsable::initWithWrenletImageMessage(message);
    EXPECT_FALSE(browsable->initialImage());

    // The message hands over its image; it lands in the image cache.
    const auto full = chatKindsImage(30, 40);
    message->setCachedImage(full);
    std::shared_ptr<UIImage> got;
    int calls = 0;
    browsable->beginShowPhotoWithCompletion([&](std::shared_ptr<UIImage> image) {
        EXPECT_TRUE(NSThread::isMainThread());
        got = std::move(image);
        ++calls;
    });
    EXPECT_EQ(calls, 0) << "a fetched image comes on a later turn";
    ASSERT_TRUE(runUntil([&] { return calls == 1; }));
    EXPECT_EQ(got, full);
    EXPECT_EQ(WrenletImageMessage_zun_image(*message), full);

    // The second opening finds it in memory at once.
    message->setCachedImage(nullptr);
    got = nullptr;
    browsable->beginShowPhotoWithCompletion([&](std::shared_ptr<UIImage> image) {
        got = std::move(image);
        ++calls;
    });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(got, full);
}

TEST_F(ZUNChatMessageContentKindsTest, BrowsableReportsAFailedFetchWithNoImage) {
    // An address outside the file service is never loaded.
    XMPPMessageVersioningMessageRecord record;
    record.type = 2;
    record.body = WrenletImageMessage_compatibleText();
    record.userJID = "me@chat.test";
    record.chatJID = "peer@chat.test";
    record.stanzaXML =
        "<message id='m'><image xmlns='urn:qwds:wrenlet' width='3' height='3'>https://evil.example.com/a.png</image>"
        "</message>";
    const auto message = WrenletMessage_asImageMessage(WrenletMessage::messageWithCoreDataObject(record));
    ASSERT_TRUE(message);
    const auto browsable = ZUNWrenletImageMessageBrowsable::initWithWrenletImageMessage(message);
    int calls = 0;
    std::shared_ptr<UIImage> got = chatKindsImage(1, 1);
    browsable->beginShowPhotoWithCompletion([&](std::shared_ptr<UIImage> image) {
        got = std::move(image);
        ++calls;
    });
    ASSERT_TRUE(runUntil([&] { return calls == 1; }));
    EXPECT_FALSE(got);
}

TEST_F(ZUNChatMessageContentKindsTest, CircleCardShowsContentAboveAndTitleBesideTheIcon) {
    const auto& sheet = ZUNChatStyleSheet::currentStyleSheet();
    const Json entry = {{"type", "article"}, {"params", {{"id", "7"}}}};
    const auto model = chatKindsModel(chatKindsEntryBody(chatKindsPayload("circle", entry)), false);
    EXPECT_EQ(ZUNChatMessageCollectionViewCell::reuseIdentifierForModel(*model), "entry-circleleft");
    const auto cell = chatCellShowing(model);
    const auto card = chatKindsManager<ZUNChatMessageCellCircleStyleEntryContentManager>(cell);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->titleLabel()->text(), "描述");
    EXPECT_EQ(card->contentLabel()->text(), "标题");
    EXPECT_FALSE(card->containerView()->isUserInteractionEnabled());
    const double height =
        sheet->circleStyleEntryTitleHeight() + sheet->lengthOfVerticalSpacing2() + sheet->circleStyleEntryIconSize();
    EXPECT_EQ(card->currentSizeForWidth(10), CGSizeMake(sheet->circleStyleEntryContentWidth(), height));
    const UIEdgeInsets in = sheet->contentLeftEdgeInsets();
    EXPECT_EQ(cell->contentContainerView()->frame().size,
              CGSizeMake(sheet->circleStyleEntryContentWidth() + in.left + in.right, height + in.top + in.bottom));
    // A light card with the sender's side's outline, not clipped.
    EXPECT_EQ(*cell->contentBackgroundImageView()->tintColor(), *sheet->colorOfListOrCardBackground());
    EXPECT_EQ(*cell->contentBackgroundBorderImageView()->tintColor(), *sheet->entryLeftBorderColor());
    EXPECT_FALSE(cell->contentContainerView()->layer()->mask());
    card->containerView()->layoutIfNeeded();
    EXPECT_EQ(card->iconImageView()->frame().size,
              CGSizeMake(sheet->circleStyleEntryIconSize(), sheet->circleStyleEntryIconSize()));
    EXPECT_EQ(card->iconImageView()->layer()->cornerRadius(), sheet->circleStyleEntryIconSize() / 2);

    const auto outgoing = chatCellShowing(chatKindsModel(chatKindsEntryBody(chatKindsPayload("circle", entry)), true));
    EXPECT_EQ(*outgoing->contentBackgroundBorderImageView()->tintColor(), *sheet->entryRightBorderColor());
}

TEST_F(ZUNChatMessageContentKindsTest, SquareCardIconsByPayloadThenTypeThenDefault) {
    struct Case {
        const char* name;
        Json entry;
        const char* bundleImage;  // null: loaded from the network
    };
    const Case cases[] = {
        {"article", {{"type", "article"}}, "img_share_news"}, {"wall", {{"type", "wall"}}, "img_share_show"},
        {"gift", {{"type", "gift"}}, "img_share_gift"},       {"other type", {{"type", "game"}}, nullptr},
        {"no type", {{"params", {{"id", "1"}}}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cell =
            chatCellShowing(chatKindsModel(chatKindsEntryBody(chatKindsPayload("square", c.entry)), true));
        const auto card = chatKindsManager<ZUNChatMessageCellSquareStyleEntryContentManager>(cell);
        ASSERT_TRUE(card);
        const auto shown = card->iconImageView()->image();
        ASSERT_TRUE(shown);
        if (c.bundleImage) {
            const auto expected = UIImage::imageNamed(c.bundleImage);
            ASSERT_TRUE(expected);
            EXPECT_EQ(shown->size(), expected->size());
            EXPECT_EQ(UIImagePNGRepresentation(shown), UIImagePNGRepresentation(expected));
        } else {
            EXPECT_FALSE(shown->size() == UIImage::imageNamed("img_share_news")->size()) << "the network's placeholder";
        }
    }
}

TEST_F(ZUNChatMessageContentKindsTest, SquareTitlesAreCutAndTheCardNeverNarrowerThanItsMinimum) {
    const auto& sheet = ZUNChatStyleSheet::currentStyleSheet();
    const CGFloat Is = sheet->squareStyleEntryIconSize();
    const CGFloat H3 = sheet->lengthOfHorizontalSpacing3();
    const Json entry = {{"type", "article"}};

    const auto shortCell =
        chatCellShowing(chatKindsModel(chatKindsEntryBody(chatKindsPayload("square", entry, nullptr, "短")), false));
    const auto shortCard = chatKindsManager<ZUNChatMessageCellSquareStyleEntryContentManager>(shortCell);
    ASSERT_TRUE(shortCard);
    EXPECT_EQ(shortCard->currentSizeForWidth(1000),
              CGSizeMake(sheet->squareStyleEntryTitleMinimumWidth() + H3 + Is, Is));
    EXPECT_EQ(ZUNChatMessageCellSquareStyleEntryContentManager::estimatedHeightInternal(
                  *shortCell->contentManager()->currentModel, 0),
              Is);

    const auto longCell = chatCellShowing(
        chatKindsModel(chatKindsEntryBody(chatKindsPayload("square", entry, nullptr, std::string(400, 'a'))), false));
    const auto longCard = chatKindsManager<ZUNChatMessageCellSquareStyleEntryContentManager>(longCell);
    ASSERT_TRUE(longCard);
    ASSERT_TRUE(longCard->titleLabel()->attributedText());
    EXPECT_EQ(longCard->titleLabel()->attributedText()->string(), std::string(300, 'a'));
    EXPECT_EQ(longCard->titleLabel()->numberOfLines(), 2);
    // The title keeps to its own preferred width whatever the cell offers.
    const CGSize size = longCard->currentSizeForWidth(50);
    EXPECT_LE(size.width, sheet->squareStyleEntryTitleWidth() + H3 + Is + 1);
    EXPECT_EQ(size.height, Is);
}

TEST_F(ZUNChatMessageContentKindsTest, EntryTapsOpenOnlyCardsWithAnEntry) {
    auto page = std::make_shared<UIViewController>();
    auto navigation = UINavigationController::initWithRootViewController(page);
    struct Case {
        const char* name;
        std::string body;
        bool opens;
    };
    const Case cases[] = {
        {"article", chatKindsEntryBody(chatKindsPayload("square", {{"type", "article"}, {"params", {{"id", "1"}}}})),
         true},
        {"empty entry", chatKindsEntryBody(chatKindsPayload("circle", Json::object())), false},
        {"entry not a dictionary", chatKindsEntryBody(chatKindsPayload("square", "article")), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cell = chatCellShowing(chatKindsModel(c.body, false));
        const auto card = chatKindsManager<ZUNChatMessageCellEntryContentManagerBase>(cell);
        ASSERT_TRUE(card);
        EXPECT_EQ(card->touchedFromViewController(page), c.opens);
    }
    // A card whose model lost its payload keeps its content and opens nothing.
    const auto cell = chatCellShowing(chatKindsModel(
        chatKindsEntryBody(chatKindsPayload("circle", {{"type", "article"}}, nullptr, "留下", "也留下")), false));
    const auto card = chatKindsManager<ZUNChatMessageCellCircleStyleEntryContentManager>(cell);
    ASSERT_TRUE(card);
    card->currentModel = chatKindsModel(WrenletTextMessage_jsonTextWithText("x"), false);
    card->setData();
    EXPECT_EQ(card->contentLabel()->text(), "留下");
    EXPECT_FALSE(card->touchedFromViewController(page));
}

TEST_F(ZUNChatMessageContentKindsTest, EntriesFromPeersOpenWebPagesOnlyWhereTheAppTrustsThem) {
    ZUNScreenRegistry::registerScreen("ZUNWebViewController",
                                      [](const Json&) { return std::make_shared<UIViewController>(); });
    auto page = std::make_shared<UIViewController>();
    auto navigation = UINavigationController::initWithRootViewController(page);
    struct Case {
        const char* name;
        std::string address;
        bool pushed;
    };
    const Case cases[] = {
        {"the app's template", ZUNEntryHandler::templateAddress("article_detail.html"), true},
        {"a host nobody trusts", "https://evil.example.com/steal.html", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Json entry = {{"type", "page-from-a-newer-client"}, {"webview_uri", c.address}};
        const auto cell = chatCellShowing(chatKindsModel(chatKindsEntryBody(chatKindsPayload("square", entry)), false));
        const auto card = chatKindsManager<ZUNChatMessageCellEntryContentManagerBase>(cell);
        ASSERT_TRUE(card);
        const auto before = navigation->viewControllers().size();
        EXPECT_TRUE(card->touchedFromViewController(page));
        runUntilIdle();
        advance(1);
        runUntilIdle();
        EXPECT_EQ(navigation->viewControllers().size(), before + (c.pushed ? 1 : 0));
    }
}

// A row keeps the kind it worked out for its message only while it shows that
// message: the page hands a row the newest instance of its message, which may
// read as another kind (a card whose payload came later, an image of no size).
TEST_F(ZUNChatMessageContentKindsTest, ARowAnswersTheKindOfTheMessageItHoldsNow) {
    const auto card = chatKindsEntryBody(chatKindsPayload("square", Json{{"type", "article"}}));
    const auto text = WrenletTextMessage_jsonTextWithText("你好");
    const auto model = chatKindsModel(text, true);
    const auto same = model->message();
    EXPECT_EQ(ZUNChatMessageCollectionViewCell::reuseIdentifierForModel(*model), "textright");
    model->setMessage(same);
    EXPECT_EQ(ZUNChatMessageCollectionViewCell::reuseIdentifierForModel(*model), "textright");
    model->setMessage(chatKindsModel(card, true)->message());
    EXPECT_EQ(ZUNChatMessageCollectionViewCell::reuseIdentifierForModel(*model), "entry-squareright");
    model->setMessage(chatKindsModel(R"({"type":"image","text":"[图片]"})", true, 2, 0, 0)->message());
    EXPECT_EQ(ZUNChatMessageCollectionViewCell::reuseIdentifierForModel(*model), "textright");
    model->setMessage(chatKindsModel(R"({"type":"image","text":"[图片]"})", true, 2, 640, 480)->message());
    EXPECT_EQ(ZUNChatMessageCollectionViewCell::reuseIdentifierForModel(*model), "imageright");
    model->setMessage(nullptr);
    EXPECT_EQ(ZUNChatMessageCollectionViewCell::reuseIdentifierForModel(*model), "textleft");
}

/*
 * Checks the functions that read and change the image element of a stanza: its address, size,
 * local copy and thumbnail. Apart from the check of image signatures, each test parses a small
 * stanza and works on that object directly. The setters change the stanza in place, but a local
 * copy is also a file on disk and a thumbnail belongs to the object alone, so the tests look at
 * the XML, the file and the object separately.
 */
#include <gtest/gtest.h>

#include "ChatStoreTestSupport.h"
#include "Platform/Foundation/NSFileManager.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/UIKit/UIImage.h"

class ChatImageElementTest : public PlatformTest {
protected:
    static XMPPElement::Ptr parse(const std::string& xml) {
        auto element = XMPPMessageVersioningStanzaFromStoredString(xml);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that has a result. After a failure the caller still receives the null element.
        EXPECT_TRUE(element) << xml;
        return element;
    }
    static std::shared_ptr<UIImage> image(std::size_t w, std::size_t h) {
        return UIImage::imageWithRGBAData(w, h, std::vector<uint8_t>(w * h * 4, 128));
    }
};

TEST_F(ChatImageElementTest, ReadsTheElementOfMessagesAndCarbons) {
    const auto plain =
        parse("<message><image xmlns='urn:qwds:wrenlet' width='30' height='x'>https://f.test/a.png</image></message>");
    EXPECT_TRUE(XMPPMessageIsMediaImage(*plain));
    EXPECT_EQ(XMPPMessageImageSize(*plain).width, 30);
    EXPECT_EQ(XMPPMessageImageSize(*plain).height, 0);
    EXPECT_EQ(XMPPMessageRemoteURL(*plain)->absoluteString(), "https://f.test/a.png");

    // The image sits three levels down, inside received, forwarded and the inner message, yet the
    // functions are given the outer stanza.
    const auto carbon = parse(
        "<message><received xmlns='urn:xmpp:carbons:2'><forwarded xmlns='urn:xmpp:forward:0'>"
        "<message xmlns='jabber:client'><image xmlns='urn:qwds:wrenlet' height='7'>https://f.test/b</image>"
        "</message></forwarded></received></message>");
    EXPECT_TRUE(XMPPMessageIsMediaImage(*carbon));
    EXPECT_EQ(XMPPMessageImageSize(*carbon).width, 0);
    EXPECT_EQ(XMPPMessageImageSize(*carbon).height, 7);
    EXPECT_EQ(XMPPMessageRemoteURL(*carbon)->absoluteString(), "https://f.test/b");

    // The name alone is not enough: an image element in another namespace does not make the
    // message an image.
    const auto text = parse("<message><body>x</body><image xmlns='other'/></message>");
    EXPECT_FALSE(XMPPMessageIsMediaImage(*text));
    EXPECT_FALSE(XMPPMessageRemoteURL(*parse("<message><image xmlns='urn:qwds:wrenlet'/></message>")));
}

TEST_F(ChatImageElementTest, LocalCopies) {
    auto message = parse("<message><body>x</body></message>");
    // The stanza has no image element yet. The call creates what is needed, writes the file and
    // takes the size, 3 by 2, from the image.
    ASSERT_TRUE(XMPPMessageSetLocalImage(*message, image(3, 2)));
    const auto first = XMPPMessageLocalURL(*message);
    ASSERT_TRUE(first);
    EXPECT_TRUE(NSFileManager::defaultManager()->fileExistsAtPath(first->path()));
    EXPECT_EQ(XMPPMessageImageSize(*message).width, 3);
    EXPECT_NE(first->path().find("/XMPPImage_"), std::string::npos);
    EXPECT_TRUE(xmpp_isPNG(*NSFileManager::defaultManager()->contentsAtPath(first->path())));

    // A second image replaces the first copy.
    ASSERT_TRUE(XMPPMessageSetLocalImage(*message, image(4, 4)));
    // first was read before the second call, since afterwards the stanza names only the new file.
    // Deleting the old one keeps replaced images from piling up.
    EXPECT_FALSE(NSFileManager::defaultManager()->fileExistsAtPath(first->path()));
    const auto second = XMPPMessageLocalURL(*message);
    ASSERT_TRUE(second);

    // Sizes are cut to whole numbers, not rounded: 4.9 becomes 4.
    XMPPMessageSetRemoteImage(*message, "https://f.test/up.png", CGSize{4.9, 4.2});
    EXPECT_EQ(XMPPMessageRemoteURL(*message)->absoluteString(), "https://f.test/up.png");
    EXPECT_EQ(XMPPMessageImageSize(*message).width, 4);
    // Removes the file and its name together but leaves the remote address, so the image can still
    // be fetched.
    XMPPMessageRemoveLocalImage(*message);
    EXPECT_FALSE(NSFileManager::defaultManager()->fileExistsAtPath(second->path()));
    EXPECT_FALSE(XMPPMessageLocalURL(*message));
    EXPECT_TRUE(XMPPMessageRemoteURL(*message));
}

TEST_F(ChatImageElementTest, LocalNamesThatLeaveTheTemporaryFolderAreRefused) {
    // Even "a/b", which would stay below the folder, is refused: a name with a slash is not
    // accepted, nor are the two dot names.
    for (const char* name : {"../Library/x", "/etc/passwd", "a/b", "..", "."}) {
        const auto message =
            parse(std::string("<message><image xmlns='urn:qwds:wrenlet' local='") + name + "'/></message>");
        EXPECT_FALSE(XMPPMessageLocalURL(*message)) << name;
    }
    const auto carbon = parse(
        "<message><sent xmlns='urn:xmpp:carbons:2'><forwarded xmlns='urn:xmpp:forward:0'>"
        "<message xmlns='jabber:client'><image xmlns='urn:qwds:wrenlet' local='XMPPImage_1'/>"
        "</message></forwarded></sent></message>");
    EXPECT_TRUE(XMPPMessageStripLocalImage(*carbon));
    EXPECT_EQ(carbon->XMLString().find("local"), std::string::npos);
    // The result tells whether anything was removed, so a second call on the same stanza gives
    // false.
    EXPECT_FALSE(XMPPMessageStripLocalImage(*carbon));
}

TEST_F(ChatImageElementTest, ThumbnailsStayWithTheirObject) {
    auto message = parse("<message/>");
    EXPECT_FALSE(XMPPMessageThumbnailData(message));
    XMPPMessageSetThumbnail(message, image(2, 2));
    ASSERT_TRUE(XMPPMessageThumbnailData(message));
    EXPECT_TRUE(XMPPMessageThumbnail(message));
    // A copy starts without the thumbnail, so code that copies a stanza has to set it again.
    EXPECT_FALSE(XMPPMessageThumbnailData(message->copy())) << "not part of the XML";
    XMPPMessageSetThumbnailData(message, std::nullopt);
    EXPECT_FALSE(XMPPMessageThumbnail(message));
}

TEST_F(ChatImageElementTest, ImageTypeOfData) {
    struct Case {
        NSData data;
        std::optional<std::string> type;
    };
    // The first two rows show that four matching bytes are too short and a fifth is needed. The
    // JPEG rows differ only in their fourth byte, 0xE0 against 0xE1, and only the former is
    // recognised.
    const std::vector<Case> cases = {
        {{0x89, 'P', 'N', 'G'}, std::nullopt},
        {{0x89, 'P', 'N', 'G', 0x0D}, "image/png"},
        {{0xFF, 0xD8, 0xFF, 0xE0, 0}, "image/jpeg"},
        {{0xFF, 0xD8, 0xFF, 0xE1, 0}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(xmpp_imageType(c.data), c.type);
    EXPECT_TRUE(xmpp_isPNG(XMPPMessageDataFromImage(image(1, 1))));
}

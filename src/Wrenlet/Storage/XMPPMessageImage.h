#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSURL.h"
#include "Wrenlet/XMPP/XMPPElement.h"

class UIImage;

// The image element of chat messages: <image xmlns="urn:qwds:wrenlet"
// width=".." height=".." local="..">remote URL</image>, a child of the message
// (of the forwarded message inside a message carbon).
//
// "local" names the sender's own copy in the temporary directory; it exists
// only on the sender's side and is removed before the message goes out.
// XMPPMessageStripLocalImage removes it from a received stanza, so a peer can
// never point the app at a file of its own choosing.
inline constexpr const char* XMPPMessageImageNamespace = "urn:qwds:wrenlet";

// Encoded thumbnail bytes kept with one stanza object (not part of its XML;
// copies do not carry it). Thread-safe.
std::optional<NSData> XMPPMessageThumbnailData(const XMPPElement::Ptr& message);
void XMPPMessageSetThumbnailData(const XMPPElement::Ptr& message, std::optional<NSData> data);
// The thumbnail decoded anew on each call; none without bytes.
std::shared_ptr<UIImage> XMPPMessageThumbnail(const XMPPElement::Ptr& message);
void XMPPMessageSetThumbnail(const XMPPElement::Ptr& message, const std::shared_ptr<UIImage>& image);

// The image element of the message or of its carbon's forwarded message.
XMPPElement::Ptr XMPPMessageImageElement(const XMPPElement& message);
bool XMPPMessageIsMediaImage(const XMPPElement& message);
// "local" resolved against the temporary directory; none without it, and
// none for a name that would leave the temporary directory.
std::optional<NSURL> XMPPMessageLocalURL(const XMPPElement& message);
// The element's text as a URL when it is not empty.
std::optional<NSURL> XMPPMessageRemoteURL(const XMPPElement& message);
// "width" and "height" as unsigned integers (0 when missing or not a number).
CGSize XMPPMessageImageSize(const XMPPElement& message);

// Writes the image into the temporary directory as "XMPPImage_<uuid>",
// removes the previous local copy and sets the element's size and "local".
// False (stanza unchanged) when the image cannot be encoded or written.
bool XMPPMessageSetLocalImage(XMPPElement& message, const std::shared_ptr<const UIImage>& image);
void XMPPMessageSetRemoteImage(XMPPElement& message, const std::string& url, CGSize size);
// Deletes the local copy (errors ignored) and removes "local".
void XMPPMessageRemoveLocalImage(XMPPElement& message);
// Removes "local" from a stanza that came from outside, without touching
// any file. True when there was one.
bool XMPPMessageStripLocalImage(XMPPElement& message);

// PNG encoding, else JPEG at quality 1.0; empty when neither works.
NSData XMPPMessageDataFromImage(const std::shared_ptr<const UIImage>& image);

// Image type of data: more than 4 bytes are needed.
bool xmpp_isPNG(const NSData& data);
bool xmpp_isJPEG(const NSData& data);
std::optional<std::string> xmpp_imageType(const NSData& data);

#pragma once

#include <optional>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSURL.h"

class UIImageView;
enum UIViewContentMode : long;

// Image URLs of the file service: resized forms ("fop=imageView/..."), the
// unresized form and the alias form (arguments of the app's own added to the
// query). A URL whose network location is not the file service's
// (QWDSFilePickerUtils::netlocIsFilePicker) passes through unchanged; so does
// one whose resize arguments are out of range.

// "host", or "host:port" when the URL has a port; none without a host.
std::optional<std::string> fp_netloc(const NSURL& url);
// Whether the URL's network location is the file service's: only such URLs
// take resize or alias arguments.
bool fp_isFilePickerURL(const NSURL& url);

// "<scheme>://<netloc><path>?fop=imageView/<mode>/w/<w>/h/<h>/q/<q>" (the
// old query dropped). Modes: 0 fill and clip, 1 fill, 2 fit; pixels; 1…100.
NSURL filePickerURLWithImageViewMode(const NSURL& url, int mode, int w, int h, int q);
// Without any query: the unresized image.
NSURL fp_originalURL(const NSURL& url);
// Size in points (times the main screen's scale, rounded), aspect fit (mode
// 2) or aspect fill (0 with clipping, 1 without), quality 0…1.
NSURL resizeImageURLWithSize(const NSURL& url, CGSize size, UIViewContentMode contentMode, bool clipsToBounds,
                             float quality);
NSURL resizeImageURLWithPropertiesOfImageView(const NSURL& url, const UIImageView& imageView, float quality = 0.95f);
// Aspect fill with clipping at quality 0.95.
NSURL resizeImageURLWithSize(const NSURL& url, CGSize size);

// The same on URL texts: the result's text, or the receiver itself when it is
// no URL or nothing changed.
std::string fp_originalURL(const std::string& url);
std::string resizeImageURLWithSize(const std::string& url, CGSize size, UIViewContentMode contentMode,
                                   bool clipsToBounds, float quality);
std::string resizeImageURLWithPropertiesOfImageView(const std::string& url, const UIImageView& imageView,
                                                    float quality = 0.95f);
std::string resizeImageURLWithSize(const std::string& url, CGSize size);

// The URL with "key=value" pairs (a JSON object; values turned into text)
// added to its query after "&"; the fragment is dropped. Keys and values are
// percent-escaped, "&", "=", "+", "#" and "?" included, so a value can never
// add a parameter of its own. The receiver for no arguments or another host.
NSURL aliasWithArguments(const NSURL& url, const Json& arguments);
std::string aliasWithArguments(const std::string& url, const Json& arguments);

// Whether the URL carries the "style" alias argument (from system 8.0: a query
// item whose name, trimmed and lower-cased, is "style"; before: the query
// contains "style=").
bool zun_containsFilePickerAlias(const NSURL& url);

#pragma once
#include "Platform/Foundation/NSURL.h"

// Where a document may load what it draws and runs from (its style sheets and
// their imports, images, fonts and linked scripts), judged by the document's
// own address, as the device's web view judges it:
// - every document: http and https;
// - a document of a local scheme that an app's URL protocol serves (the
//   static-files package's "html"): that scheme too, which its protocol keeps
//   inside its own folder;
// - a local file: files inside the file's own folder (links resolved).
// Nothing else: never a file for a document that is not a file itself (a
// remote page, a page shown from HTML text), never another local scheme, no
// "data:", "about:" or unknown scheme.
namespace PlatformWebOrigin {

bool maySubresourceLoad(const NSURL& document, const NSURL& resource);

// Whether a document may send a frame to target (a link followed, a script's
// location change, a frame's source): anywhere but a local file, unless the
// document is a local file itself. The device's web view neither asks its
// delegate about a local file a remote page names nor loads it. What the app
// loads itself (loadRequest) is not the page's to decide.
bool mayNavigate(const NSURL& document, const NSURL& target);

}  // namespace PlatformWebOrigin

#pragma once
#include <string>
#include <unordered_set>

#include "Platform/CFNetwork/NSURLProtocol.h"
#include "Platform/Foundation/Json.h"

// Serves a fixed list of remote image URLs from files shipped in the app
// bundle's "BundleImage" folder, whose "image.json" maps the absolute text of
// each URL to a file name in that folder. A URL is claimed only when its
// absolute text is a key of that table, exactly (another query, fragment or
// letter case is another URL, left to the network).
//
// The table is read once, on first use, and never changes; a missing or
// malformed "image.json" claims nothing. Entries whose value is not a file
// name inside the folder are left out.
//
// A claimed URL answers the file's bytes (no MIME type, never cached). A
// listed URL whose file is missing or unreadable fails with
// NSURLErrorFileDoesNotExist instead of answering an empty image.
//
// Any thread may ask canInitWithRequest; loads run on the loading system's
// protocol queue.
class ZUNBundleImageURLProtocol : public NSURLProtocol {
public:
    using NSURLProtocol::NSURLProtocol;
    ~ZUNBundleImageURLProtocol() override;

    // <bundle resources>/BundleImage
    static std::string path();
    // URL text to file name (a JSON object; empty without a usable table).
    static const Json& urlToFileDictionary();
    static const std::unordered_set<std::string>& allCanInitURLSet();

    // What the platform runs when the class is first used (its registration at
    // launch): hands the claimed URLs to the shared image prefetcher, whose
    // downloads come back through this protocol. Main thread.
    static void initialize();

    static bool canInitWithRequest(const NSURLRequest& request);

    void startLoading() override;
    void stopLoading() override {}
};

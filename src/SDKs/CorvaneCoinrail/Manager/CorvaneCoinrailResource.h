#pragma once
#include <memory>

class NSBundle;

// The SDK's resource bundle: the folder "CorvaneCoinrail.bundle" inside the
// app's main bundle, holding the SDK screens' nibs (named after their
// classes, "-lan" / "-landscape" for landscape layouts) and images.
class CorvaneCoinrailResource {
public:
    CorvaneCoinrailResource() = delete;
    // Looked up once and kept; null when the app ships no such folder.
    static std::shared_ptr<NSBundle> frameworkBundle();
};

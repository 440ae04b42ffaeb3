#pragma once
#include <functional>
#include <memory>
#include <mutex>

#include "Platform/CoreText/NSAttributeValue.h"

class UIColor;
class UIFont;

// One dictionary of text attributes for the texts of one look, made for a
// font and colour and shared by every text made with them (a text's
// attributes are immutable, and layout reads a shared dictionary's style
// once); made again when the font or the colour asked with differs from
// the last. Any thread.
class RichTextSharedAttributes {
public:
    using Maker = std::function<NSAttributeDictionary()>;
    std::shared_ptr<const NSAttributeDictionary> attributes(const std::shared_ptr<UIFont>& font,
                                                            const std::shared_ptr<UIColor>& color, const Maker& make);

private:
    std::mutex mutex_;
    std::shared_ptr<UIFont> font_;
    std::shared_ptr<UIColor> color_;
    std::shared_ptr<const NSAttributeDictionary> attributes_;
};

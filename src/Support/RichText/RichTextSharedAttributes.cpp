/*
 * Caches the last attribute dictionary made, with the font and colour it was made for, behind one
 * mutex.
 */
#include "Support/RichText/RichTextSharedAttributes.h"

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"

std::shared_ptr<const NSAttributeDictionary> RichTextSharedAttributes::attributes(const std::shared_ptr<UIFont>& font,
                                                                                  const std::shared_ptr<UIColor>& color,
                                                                                  const Maker& make) {
    // make() runs under this lock, so it must not call attributes() on the same object.
    std::lock_guard lock(mutex_);
    // Compared by pointer: an equal font in another object rebuilds.
    if (!attributes_ || font_ != font || color_ != color) {
        font_ = font;
        color_ = color;
        attributes_ = std::make_shared<const NSAttributeDictionary>(make());
    }
    return attributes_;
}

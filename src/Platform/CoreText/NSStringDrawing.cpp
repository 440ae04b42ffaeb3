#include "Platform/CoreText/NSStringDrawing.h"

#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/PlatformTextLayout.h"

CGRect boundingRectWithSize(std::string_view text, CGSize size, NSStringDrawingOptions options,
                            const NSAttributeDictionary& attributes) {
    return NSAttributedString(text, attributes).boundingRectWithSize(size, options);
}

CGSize sizeWithAttributes(std::string_view text, const NSAttributeDictionary& attributes) {
    const NSAttributedString string(text, attributes);
    return PlatformTextLayout::measure(string, PlatformTextContainer{}).usedSize;
}

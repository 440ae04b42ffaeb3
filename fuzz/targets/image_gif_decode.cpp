// GIF files from outside: every frame, its delay and the composition of the
// frames (disposal, offsets past the screen, transparency) stay within the
// bytes and the pixel caps.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "Platform/ImageIO/CGImageSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NSData bytes(data, data + size);
    auto source = CGImageSource::createWithData(bytes);
    if (!source) return 0;
    source->loopCount();
    std::size_t frames = std::min<std::size_t>(source->count(), 16);
    for (std::size_t i = 0; i < frames; ++i) {
        source->delayTimeAtIndex(i);
        source->createImageAtIndex(i);
    }
    if (frames > 1) source->createImageAtIndex(0);  // back to the start
    return 0;
}

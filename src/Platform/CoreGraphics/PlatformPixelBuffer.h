#pragma once
#include <cstddef>
#include <cstdint>

// Room for count 32-bit pixels, not initialised, owned by one holder (moved,
// never copied). Buffers of pictures are big: each fresh page costs a page
// fault when first written (on a virtual machine the faults of one screen-sized
// bitmap cost more than drawing it), and the allocator hands big blocks back to
// the system when they are freed. So freed buffers of 256 KB and more are kept
// for the next bitmap that fits (at most four, 48 MB together; the largest go
// first when full) and handed out again. Safe from any thread.
class PlatformPixelBuffer {
public:
    PlatformPixelBuffer() = default;
    // Null data() when the memory cannot be had.
    explicit PlatformPixelBuffer(std::size_t count);
    ~PlatformPixelBuffer();
    PlatformPixelBuffer(PlatformPixelBuffer&& other) noexcept;
    PlatformPixelBuffer& operator=(PlatformPixelBuffer&& other) noexcept;
    PlatformPixelBuffer(const PlatformPixelBuffer&) = delete;
    PlatformPixelBuffer& operator=(const PlatformPixelBuffer&) = delete;

    std::uint32_t* data() { return data_; }
    const std::uint32_t* data() const { return data_; }
    std::size_t size() const { return count_; }

private:
    std::uint32_t* data_ = nullptr;
    std::size_t count_ = 0;
    std::size_t capacity_ = 0;
};

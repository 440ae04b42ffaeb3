#include "Platform/CoreGraphics/PlatformPixelBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kPixelPoolSmallest = 256 * 1024 / 4;        // pixels
constexpr std::size_t kPixelPoolMaximumBytes = 48 * 1024 * 1024;  // kept together
constexpr std::size_t kPixelPoolMaximumBuffers = 4;

struct PixelPool {
    struct Block {
        std::uint32_t* data;
        std::size_t capacity;
    };
    std::mutex mutex;
    std::vector<Block> blocks;
    std::size_t bytes = 0;
};

PixelPool& pixelPool() {
    static auto* pool = new PixelPool;  // lives as long as buffers may come back
    return *pool;
}

}  // namespace

PlatformPixelBuffer::PlatformPixelBuffer(std::size_t count) : count_(count) {
    if (count >= kPixelPoolSmallest) {
        auto& pool = pixelPool();
        std::lock_guard lock(pool.mutex);
        // The smallest kept block that fits, unless it is more than twice the size.
        auto best = pool.blocks.end();
        for (auto it = pool.blocks.begin(); it != pool.blocks.end(); ++it)
            if (it->capacity >= count && it->capacity / 2 <= count &&
                (best == pool.blocks.end() || it->capacity < best->capacity))
                best = it;
        if (best != pool.blocks.end()) {
            data_ = best->data;
            capacity_ = best->capacity;
            pool.bytes -= capacity_ * 4;
            pool.blocks.erase(best);
            return;
        }
    }
    data_ = count ? static_cast<std::uint32_t*>(std::malloc(count * 4)) : nullptr;
    capacity_ = data_ ? count : 0;
    if (!data_) count_ = 0;
}

PlatformPixelBuffer::~PlatformPixelBuffer() {
    if (!data_) return;
    if (capacity_ >= kPixelPoolSmallest && capacity_ * 4 <= kPixelPoolMaximumBytes) {
        auto& pool = pixelPool();
        std::lock_guard lock(pool.mutex);
        pool.blocks.push_back({data_, capacity_});
        pool.bytes += capacity_ * 4;
        std::sort(pool.blocks.begin(), pool.blocks.end(),
                  [](const PixelPool::Block& a, const PixelPool::Block& b) { return a.capacity < b.capacity; });
        while (pool.blocks.size() > kPixelPoolMaximumBuffers || pool.bytes > kPixelPoolMaximumBytes) {
            pool.bytes -= pool.blocks.back().capacity * 4;
            std::free(pool.blocks.back().data);
            pool.blocks.pop_back();
        }
        return;
    }
    std::free(data_);
}

PlatformPixelBuffer::PlatformPixelBuffer(PlatformPixelBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      count_(std::exchange(other.count_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

PlatformPixelBuffer& PlatformPixelBuffer::operator=(PlatformPixelBuffer&& other) noexcept {
    if (this != &other) {
        PlatformPixelBuffer old(std::move(*this));
        data_ = std::exchange(other.data_, nullptr);
        count_ = std::exchange(other.count_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

#include "Platform/CoreGraphics/PlatformGraphicsStack.h"

#include <vector>

namespace {

struct GraphicsStackEntry {
    CGContextRef context;
    std::function<CGContextRef()> make;
    CGRect clip = CGRectNull;
    enum class Clip : unsigned char { None, Pending, Set } clipState = Clip::None;
    bool asked = true;  // a clipped entry's context was handed out
};

std::vector<GraphicsStackEntry>& graphicsStackOfThread() {
    thread_local std::vector<GraphicsStackEntry> stack;
    return stack;
}

}  // namespace

namespace PlatformGraphicsStack {

CGContextRef current() {
    auto& stack = graphicsStackOfThread();
    if (stack.empty()) return nullptr;
    auto& top = stack.back();
    if (!top.context && top.make) {
        top.context = top.make();
        top.make = nullptr;
    }
    if (top.clipState == GraphicsStackEntry::Clip::Pending) {
        CGContextSaveGState(top.context);
        CGContextClipToRect(top.context, top.clip);
        top.clipState = GraphicsStackEntry::Clip::Set;
    }
    top.asked = true;
    return top.context;
}

CGContextRef currentWithin(CGRect extent) {
    auto& stack = graphicsStackOfThread();
    if (!stack.empty()) {
        auto& top = stack.back();
        if (top.clipState == GraphicsStackEntry::Clip::Pending &&
            CGContextClipKeepsAllOf(top.context, top.clip, extent)) {
            top.asked = true;
            return top.context;
        }
    }
    return current();
}

void push(CGContextRef context) {
    graphicsStackOfThread().push_back({std::move(context), nullptr});
}

void pushLazy(std::function<CGContextRef()> make) {
    graphicsStackOfThread().push_back({nullptr, std::move(make)});
}

void pushClipped(CGContextRef context, CGRect clip) {
    auto& entry = graphicsStackOfThread().emplace_back();
    entry.context = std::move(context);
    entry.clip = clip;
    entry.clipState = entry.context ? GraphicsStackEntry::Clip::Pending : GraphicsStackEntry::Clip::None;
    entry.asked = false;
}

CGContextRef pop() {
    auto& stack = graphicsStackOfThread();
    if (stack.empty()) return nullptr;
    auto& top = stack.back();
    if (top.clipState == GraphicsStackEntry::Clip::Set) CGContextRestoreGState(top.context);
    auto context = top.asked ? std::move(top.context) : nullptr;
    stack.pop_back();
    return context;
}

bool isEmpty() {
    return graphicsStackOfThread().empty();
}

}  // namespace PlatformGraphicsStack

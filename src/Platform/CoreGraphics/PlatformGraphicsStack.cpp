#include "Platform/CoreGraphics/PlatformGraphicsStack.h"

#include <vector>

namespace {

struct GraphicsStackEntry {
    CGContextRef context;
    std::function<CGContextRef()> make;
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
    return top.context;
}

void push(CGContextRef context) {
    graphicsStackOfThread().push_back({std::move(context), nullptr});
}

void pushLazy(std::function<CGContextRef()> make) {
    graphicsStackOfThread().push_back({nullptr, std::move(make)});
}

CGContextRef pop() {
    auto& stack = graphicsStackOfThread();
    if (stack.empty()) return nullptr;
    auto context = std::move(stack.back().context);
    stack.pop_back();
    return context;
}

bool isEmpty() {
    return graphicsStackOfThread().empty();
}

}  // namespace PlatformGraphicsStack

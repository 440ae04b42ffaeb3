#pragma once
#include <functional>

#include "Platform/CoreGraphics/CGContext.h"

// The current drawing context of each thread: a stack that UIKit's image
// contexts and the views' display pass push on. An entry may be lazy: its
// context is made only when somebody asks for the current context, so a
// view whose drawRect draws nothing costs no bitmap.
namespace PlatformGraphicsStack {

// The top entry's context (made now when lazy); null when the stack is empty.
CGContextRef current();
void push(CGContextRef context);
void pushLazy(std::function<CGContextRef()> make);
// The popped entry's context (null when a lazy entry was never asked for).
CGContextRef pop();
bool isEmpty();

}  // namespace PlatformGraphicsStack

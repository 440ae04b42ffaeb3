#pragma once
#include <functional>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/CoreGraphics/CGGeometry.h"

// The current drawing context of each thread: a stack that UIKit's image
// contexts and the views' display pass push on. An entry may be lazy: its
// context is made only when somebody asks for the current context, so a
// view whose drawRect draws nothing costs no bitmap. An entry may be a
// context clipped to a rectangle: the clip is set (in a saved state that pop
// restores) only when somebody asks for the current context, and not at all
// for drawing the clip would leave as it is (currentWithin).
namespace PlatformGraphicsStack {

// The top entry's context (made or clipped now when lazy); null when the
// stack is empty.
CGContextRef current();
// The top entry's context for drawing whose outlines lie within extent (user
// space, CGContextClipKeepsAllOf): a clipped entry not clipped yet answers its
// context unclipped when the clip would keep all of it; otherwise current().
CGContextRef currentWithin(CGRect extent);
void push(CGContextRef context);
void pushLazy(std::function<CGContextRef()> make);
void pushClipped(CGContextRef context, CGRect clip);
// The popped entry's context (null when a lazy or clipped entry was never
// asked for); a clip set for it is undone.
CGContextRef pop();
bool isEmpty();

}  // namespace PlatformGraphicsStack

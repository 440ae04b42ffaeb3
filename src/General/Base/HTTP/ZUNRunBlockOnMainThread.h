#pragma once

#include <functional>

// Runs block at once when called on the main thread; from any other thread
// queues it on the main queue (after what is queued there already) and
// returns without waiting. No block: nothing happens.
void ZUNRunBlockOnMainThread(std::function<void()> block);

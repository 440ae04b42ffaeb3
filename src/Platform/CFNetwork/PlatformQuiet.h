#pragma once

// Runs the main run loop (default mode; the clock does not move) until the app
// has nothing under way: the loop has run what was ready, and no URL transfer
// and no block of a background queue (PlatformDispatchBusyCount) has been
// under way for three short turns of waiting in a row (what they hand back
// comes through the main queue, which keeps turning meanwhile); then runs the
// loop until idle once more. False when that did not happen within
// timeoutSeconds of real time. Main thread only. For tools that wait until the
// app has settled: the app host's wait-idle and the tests' settle().
bool PlatformRunUntilQuiet(double timeoutSeconds);

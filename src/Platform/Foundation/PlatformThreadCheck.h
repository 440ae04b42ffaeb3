#pragma once

// Thread-affinity checks for main-thread-only entry points.
//
// ZUN_ASSERT_MAIN_THREAD() in debug and test builds (NDEBUG not defined)
// aborts with a message naming the function, file and line when it runs on
// any thread but the main one; in release builds it is nothing. Put it first
// in every entry point whose contract says "main thread only": view
// hierarchy changes, controller life-cycle, the application object, and the
// managers whose state belongs to the main thread.
void PlatformAssertMainThread(const char* function, const char* file, int line);

#ifdef NDEBUG
#define ZUN_ASSERT_MAIN_THREAD() ((void)0)
#else
#define ZUN_ASSERT_MAIN_THREAD() ::PlatformAssertMainThread(__func__, __FILE__, __LINE__)
#endif

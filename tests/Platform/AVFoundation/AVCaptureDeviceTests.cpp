/*
 * Checks how a request for camera access turns the user's stored choice and prepared answer into a
 * reported status. Each case sets both on the fake camera, asks, and waits for the handler, which
 * runs off the main thread.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "../../Support/PlatformTest.h"
#include "Platform/AVFoundation/AVCaptureDevice.h"
#include "Platform/Foundation/NSThread.h"
#include "Platform/UIKit/PlatformCamera.h"

namespace {

// The answer comes on a background queue.
using AVCaptureDeviceThreads = PlatformTest;

TEST_F(AVCaptureDeviceThreads, CameraAccessIsAskedOnceAndFollowsTheUsersChoice) {
    struct Case {
        PlatformCamera::Access choice;
        PlatformCamera::Access answer;
        AVAuthorizationStatus after;
    };
    const Case cases[] = {
        {PlatformCamera::Access::NotDetermined, PlatformCamera::Access::Authorized, AVAuthorizationStatus::Authorized},
        {PlatformCamera::Access::NotDetermined, PlatformCamera::Access::Denied, AVAuthorizationStatus::Denied},
        // A settled choice is not asked again.
        {PlatformCamera::Access::Denied, PlatformCamera::Access::Authorized, AVAuthorizationStatus::Denied},
        {PlatformCamera::Access::Restricted, PlatformCamera::Access::Authorized, AVAuthorizationStatus::Restricted},
        {PlatformCamera::Access::Authorized, PlatformCamera::Access::Denied, AVAuthorizationStatus::Authorized},
    };
    for (const auto& c : cases) {
        PlatformCamera::setAccess(c.choice);
        PlatformCamera::setAnswer(c.answer);
        // The cast relies on both enums numbering their states alike.
        EXPECT_EQ(AVCaptureDevice::authorizationStatusForMediaType(AVMediaTypeVideo),
                  static_cast<AVAuthorizationStatus>(c.choice));
        // The value -1 means that no answer has come yet, so a refusal (0) can be told from
        // waiting.
        std::atomic<int> granted{-1};
        // Starts as true so that only the handler can clear it.
        std::atomic<bool> onMain{true};
        AVCaptureDevice::requestAccessForMediaType(AVMediaTypeVideo, [&](bool answer) {
            // Stored before the answer, because the wait below ends as soon as the answer is there
            // and the thread flag is read next.
            onMain = NSThread::isMainThread();
            granted = answer;
        });
        ASSERT_TRUE(runUntil([&] { return granted.load() >= 0; }, 10));
        EXPECT_FALSE(onMain.load());
        // Denied and restricted both arrive as false; only the status tells them apart.
        EXPECT_EQ(granted.load() == 1, c.after == AVAuthorizationStatus::Authorized);
        EXPECT_EQ(AVCaptureDevice::authorizationStatusForMediaType(AVMediaTypeVideo), c.after);
    }
    // Only the camera is answered here.
    EXPECT_EQ(AVCaptureDevice::authorizationStatusForMediaType(AVMediaTypeAudio), AVAuthorizationStatus::Restricted);
    std::atomic<int> granted{-1};
    AVCaptureDevice::requestAccessForMediaType("other", [&](bool answer) { granted = answer; });
    ASSERT_TRUE(runUntil([&] { return granted.load() >= 0; }, 10));
    // A media type that is not known still gets its handler called, with a refusal.
    EXPECT_EQ(granted.load(), 0);
}

}  // namespace

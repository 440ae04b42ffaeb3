#include <fstream>
#include <sstream>

#include "AppHost/AppHost.h"
#include "Platform/AVFoundation/AVAudioSession.h"
#include "Platform/AudioToolbox/PlatformMicrophone.h"
#include "Platform/AudioToolbox/PlatformWAV.h"
#include "Platform/Foundation/PlatformReachability.h"
#include "Platform/UIKit/UIDevice.h"
#include "PlatformTest.h"

TEST_F(PlatformTest, AppHostFeedsTheDeviceInputs) {
    AppHost::Options options;
    options.home = sandboxRoot() / "host";
    options.script = "inline";
    options.manualClock = true;
    AppHost host(options);
    PlatformWAVAudio wav;
    wav.sampleRate = 8000;
    wav.channels = 1;
    wav.samples.assign(4000, 0.25f);
    const std::string wavPath = (sandboxRoot() / "half-second.wav").string();
    {
        const NSData bytes = PlatformWAV::write(wav);
        std::ofstream(wavPath, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    AVAudioSession::sharedInstance()->requestRecordPermission(nullptr);
    UIDevice::currentDevice()->setProximityMonitoringEnabled(true);
    std::istringstream script(
        "microphone tone 440 1.5 -20\n"
        "microphone file " +
        wavPath +
        "\n"
        "microphone silence 0.5\n"
        "microphone-permission grant\n"
        "microphone-permission deny\n"
        "proximity near\n"
        "volume 0.3\n"
        "headset in\n"
        "network 3g\n"
        "sounds\n"
        "microphone tone 440 1 6\n");
    std::ostringstream out;
    EXPECT_NE(host.run(script, out), 0);
    EXPECT_EQ(out.str(),
              "> microphone tone 440 1.5 -20\nmicrophone: 1.500 s queued\n"
              "> microphone file " +
                  wavPath +
                  "\nmicrophone: 2.000 s queued\n"
                  "> microphone silence 0.5\nmicrophone: 2.500 s queued\n"
                  "> microphone-permission grant\nanswered: granted\n"
                  "> microphone-permission deny\nset: denied\n"
                  "> proximity near\nproximity state: near\n"
                  "> volume 0.3\nvolume: 0.300\n"
                  "> headset in\noutput: Headphones\n"
                  "> network 3g\nnetwork: 3G\n"
                  "> sounds\nnothing played\n"
                  "> microphone tone 440 1 6\n"
                  "error: line 11: microphone: the sound is not taken (too long, or out of range)\n");
    EXPECT_EQ(AVAudioSession::sharedInstance()->recordPermission(), AVAudioSessionRecordPermissionDenied);
    EXPECT_EQ(PlatformReachability::dataNetworkType(), PlatformDataNetworkType3G);
    EXPECT_TRUE(UIDevice::currentDevice()->proximityState());
}

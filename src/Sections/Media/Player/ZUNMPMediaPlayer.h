#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PlatformObservable.h"

class AVPlayer;

// Events a playback engine sends through its callback (the controller maps
// them to its handlers).
enum ZUNMPPlayerEvent : long {
    ZUNMPPlayerEventLoadFinished = 1,      // an asset was prepared (also after a key failed to load)
    ZUNMPPlayerEventPlaybackFinished = 4,  // the item played to its end
    ZUNMPPlayerEventError = 6,             // argument: a ZUNMPPlayerError number
    ZUNMPPlayerEventSeekPosition = 7,      // argument ignored
    ZUNMPPlayerEventBufferProgress = 8,    // argument: buffered seconds / duration
    ZUNMPPlayerEventBeginBuffer = 9,       // the buffer ran empty
    ZUNMPPlayerEventEndBuffer = 10,        // the buffer refilled, or a seek ended
};

// The failure codes of ZUNMPPlayerEventError (also the play item's retry codes).
enum ZUNMPPlayerError : long {
    ZUNMPPlayerErrorStalledWithNetwork = 0,  // buffer empty for 10 s, network reachable
    ZUNMPPlayerErrorNoNetwork = 1,           // no usable network, or buffer empty for 10 s without one
    ZUNMPPlayerErrorCannotPlay = 2,          // asset keys failed, not playable, or the item failed
};

// The engine every player answers; this base plays nothing (loadURL answers
// false). Observable keys: "currentTime" and "duration" (double seconds).
// Main thread only.
class ZUNMPMediaPlayer : public NSObject, public PlatformObservable {
public:
    // (event, argument: a number or null) → the handler's answer (false when
    // there is none).
    using Callback = std::function<Json(long event, const Json& argument)>;

    ~ZUNMPMediaPlayer() override;

    virtual bool loadURL(const std::string& url);
    virtual void play() {}
    virtual void pause() {}
    virtual void stop() {}
    virtual void seekTime(double seconds);
    virtual double duration() const { return 0; }
    virtual double currentTime() const { return 0; }
    virtual long state() const { return 0; }
    virtual std::uint64_t bitrate() const { return 0; }
    virtual std::shared_ptr<AVPlayer> playEngine() const { return nullptr; }

    const Callback& callback() const { return callback_; }
    void setCallback(Callback callback) { callback_ = std::move(callback); }

    // The user paused (background, foreground and refills do not resume).
    bool bManualPause = false;
    std::function<void(const std::shared_ptr<AVPlayer>& player)> playerEngineReady;
    std::function<void(bool finished)> seekComplete;
    std::function<void()> begineBuffer;
    std::function<void()> endBuffer;

protected:
    // Sends an event when a callback is set.
    Json send(long event, const Json& argument = nullptr);

private:
    Callback callback_;
};

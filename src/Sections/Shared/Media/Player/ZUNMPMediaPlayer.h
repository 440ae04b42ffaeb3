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

// The operations every playback engine answers.
class ZUNMPPlayerProtocol {
public:
    // (event, argument: a number or null) → the handler's answer (false when
    // there is none).
    using Callback = std::function<Json(long event, const Json& argument)>;

    virtual ~ZUNMPPlayerProtocol() = default;

    virtual bool loadURL(const std::string& url) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void seekTime(double seconds) = 0;
    virtual double duration() const = 0;
    virtual double currentTime() const = 0;
    virtual long state() const = 0;
    virtual std::uint64_t bitrate() const = 0;
    virtual const Callback& callback() const = 0;
    virtual void setCallback(Callback callback) = 0;
};

// The engine base: it plays nothing (loadURL answers false). Observable keys:
// "currentTime" and "duration" (double seconds).
// Main thread only.
class ZUNMPMediaPlayer : public NSObject, public PlatformObservable, public ZUNMPPlayerProtocol {
public:
    using Callback = ZUNMPPlayerProtocol::Callback;

    ~ZUNMPMediaPlayer() override;

    bool loadURL(const std::string& url) override;
    void play() override {}
    void pause() override {}
    void stop() override {}
    void seekTime(double seconds) override;
    double duration() const override { return 0; }
    double currentTime() const override { return 0; }
    long state() const override { return 0; }
    std::uint64_t bitrate() const override { return 0; }
    virtual std::shared_ptr<AVPlayer> playEngine() const { return nullptr; }

    const Callback& callback() const override { return callback_; }
    void setCallback(Callback callback) override { callback_ = std::move(callback); }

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

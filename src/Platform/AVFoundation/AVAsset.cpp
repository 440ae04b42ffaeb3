#include "Platform/AVFoundation/AVAsset.h"

#include "Platform/AVFoundation/AVError.h"
#include "Platform/AVFoundation/PlatformMediaDemuxer.h"
#include "Platform/AVFoundation/PlatformMediaResource.h"
#include "Platform/AudioToolbox/PlatformAudioDecoding.h"
#include "Platform/AudioToolbox/PlatformMediaInput.h"

namespace {
bool assetKnownKey(const std::string& key) {
    return key == "tracks" || key == "playable" || key == "duration";
}

// Every byte of the resource (blocks until they came); empty on failure.
std::shared_ptr<const NSData> assetAllBytes(PlatformMediaResource& resource) {
    auto reader = resource.reader();
    const std::int64_t size = reader->size();
    if (size < 0) return nullptr;
    auto bytes = std::make_shared<NSData>(static_cast<std::size_t>(size));
    std::size_t at = 0;
    while (at < bytes->size()) {
        const int n =
            reader->read(bytes->data() + at, static_cast<int>(std::min<std::size_t>(bytes->size() - at, 1 << 20)));
        if (n <= 0) return nullptr;
        at += static_cast<std::size_t>(n);
    }
    return bytes;
}
}  // namespace

std::shared_ptr<AVURLAsset> AVURLAsset::URLAssetWithURL(const NSURL& url, const Json& options) {
    return std::make_shared<AVURLAsset>(PassKey<AVURLAsset>(), url, options.is_object() ? options : Json::object());
}

AVAsset::AVAsset(NSURL url, Json options)
    : url_(std::move(url)),
      options_(std::move(options)),
      queue_(dispatch_queue_create("media", DISPATCH_QUEUE_SERIAL)) {}

AVAsset::~AVAsset() {
    if (resource_) resource_->cancel();
}

void AVAsset::startLoading() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (state_ != LoadState::NotStarted) return;
        state_ = LoadState::Loading;
        resource_ = PlatformMediaResource::load(url_);
    }
    std::weak_ptr<AVAsset> weak = self<AVAsset>();
    auto resource = resource_;
    const bool precise = options_.value(AVURLAssetPreferPreciseDurationAndTimingKey, false);
    dispatch_async(queue_, [weak, resource, precise] {
        std::string why;
        auto demuxer = PlatformMediaDemuxer::open(resource->reader(), &why);
        NSErrorPtr error;
        double preciseDuration = -1;
        if (!demuxer) {
            error = resource->error();
            if (!error) {
                error = NSError::errorWithDomain(AVFoundationErrorDomain, AVErrorFileFormatNotRecognized,
                                                 Json{{NSLocalizedDescriptionKey, "Cannot open the media: " + why}});
            }
        } else if (precise && demuxer->tracks().size() == 1 && demuxer->tracks()[0].mediaType == AVMediaTypeAudio) {
            if (auto bytes = assetAllBytes(*resource)) {
                if (auto decoded = PlatformAudioDecoding::decode(bytes); decoded && !decoded->failedAt) {
                    preciseDuration = decoded->decodedDuration();
                }
            }
        }
        if (auto self = weak.lock()) self->finishLoading(std::move(demuxer), error, preciseDuration);
    });
}

void AVAsset::finishLoading(std::unique_ptr<PlatformMediaDemuxer> demuxer, NSErrorPtr error, double preciseDuration) {
    std::vector<std::function<void()>> completions;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (state_ == LoadState::Cancelled) return;
        if (demuxer) {
            for (const auto& t : demuxer->tracks()) {
                if (t.mediaType.empty()) continue;
                tracks_.push_back(std::make_shared<AVAssetTrack>(
                    t.trackID, t.mediaType,
                    CMTimeRangeMake(CMTimeMakeWithSeconds(t.start, 600), CMTimeMakeWithSeconds(t.duration, 600)),
                    t.estimatedDataRate, t.naturalSize, t.nominalFrameRate));
            }
            const double seconds = preciseDuration >= 0 ? preciseDuration : demuxer->duration();
            // Sample-exact for the precise reading, else the file's own microseconds.
            duration_ =
                preciseDuration >= 0 ? CMTimeMakeWithSeconds(seconds, 44100) : CMTimeMakeWithSeconds(seconds, 1000000);
            playable_ = demuxer->playable();
            demuxer_ = std::move(demuxer);
            state_ = LoadState::Loaded;
        } else {
            error_ = error;
            state_ = LoadState::Failed;
        }
        completions.swap(completions_);
    }
    loaded_.notify_all();
    for (auto& completion : completions) completion();
}

void AVAsset::loadValuesAsynchronouslyForKeys(const std::vector<std::string>& keys, std::function<void()> completion) {
    (void)keys;
    startLoading();
    std::unique_lock<std::mutex> lock(mutex_);
    if (state_ == LoadState::Loading) {
        if (completion) completions_.push_back(std::move(completion));
        return;
    }
    lock.unlock();
    if (completion)
        dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), std::move(completion));
}

AVKeyValueStatus AVAsset::statusOfValueForKey(const std::string& key, NSErrorPtr* error) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!assetKnownKey(key)) {
        NSErrorAssign(error, NSError::errorWithDomain(AVFoundationErrorDomain, AVErrorOperationNotSupportedForAsset,
                                                      Json{{NSLocalizedDescriptionKey, "Unknown key " + key}}));
        return AVKeyValueStatusFailed;
    }
    switch (state_) {
        case LoadState::NotStarted:
            return AVKeyValueStatusUnknown;
        case LoadState::Loading:
            return AVKeyValueStatusLoading;
        case LoadState::Loaded:
            return AVKeyValueStatusLoaded;
        case LoadState::Cancelled:
            return AVKeyValueStatusCancelled;
        case LoadState::Failed:
            NSErrorAssign(error, error_);
            return AVKeyValueStatusFailed;
    }
    return AVKeyValueStatusUnknown;
}

void AVAsset::cancelLoading() {
    std::vector<std::function<void()>> completions;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (state_ != LoadState::Loading) return;
        state_ = LoadState::Cancelled;
        completions.swap(completions_);
        if (resource_) resource_->cancel();
    }
    loaded_.notify_all();
    for (auto& completion : completions) {
        dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), std::move(completion));
    }
}

bool AVAsset::isLoaded() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_ == LoadState::Loaded;
}

CMTime AVAsset::duration() {
    startLoading();
    std::unique_lock<std::mutex> lock(mutex_);
    loaded_.wait(lock, [&] { return state_ != LoadState::Loading; });
    return state_ == LoadState::Loaded ? duration_ : kCMTimeInvalid;
}

bool AVAsset::isPlayable() {
    startLoading();
    std::unique_lock<std::mutex> lock(mutex_);
    loaded_.wait(lock, [&] { return state_ != LoadState::Loading; });
    return state_ == LoadState::Loaded && playable_;
}

std::vector<std::shared_ptr<AVAssetTrack>> AVAsset::tracks() {
    startLoading();
    std::unique_lock<std::mutex> lock(mutex_);
    loaded_.wait(lock, [&] { return state_ != LoadState::Loading; });
    return tracks_;
}

std::vector<std::shared_ptr<AVAssetTrack>> AVAsset::tracksWithMediaType(const std::string& mediaType) {
    std::vector<std::shared_ptr<AVAssetTrack>> result;
    for (const auto& t : tracks()) {
        if (t->mediaType() == mediaType) result.push_back(t);
    }
    return result;
}

std::shared_ptr<PlatformMediaResource> AVAsset::resource() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return resource_;
}

void AVAsset::performWithDemuxer(std::function<void(PlatformMediaDemuxer*)> work) {
    std::weak_ptr<AVAsset> weak = self<AVAsset>();
    dispatch_async(queue_, [weak, work = std::move(work)] {
        auto self = weak.lock();
        if (!self) return;
        PlatformMediaDemuxer* demuxer = self->isLoaded() ? self->demuxer_.get() : nullptr;
        work(demuxer);
    });
}

std::vector<std::pair<double, double>> AVAsset::loadedTimeRanges() const {
    std::shared_ptr<PlatformMediaResource> resource;
    const PlatformMediaDemuxer* demuxer = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (state_ != LoadState::Loaded) return {};
        resource = resource_;
        demuxer = demuxer_.get();
    }
    if (resource->isComplete()) return {{0.0, CMTimeGetSeconds(duration_)}};
    return demuxer->timeRangesForBytes(resource->receivedRanges());
}

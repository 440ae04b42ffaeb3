/*
 * Wraps the media plugin's audio writer in a class that is made through create(), which refuses a
 * null writer. With copying deleted, file_ stays non-null for the object's whole life, so the
 * other methods forward to it without a check.
 */
#include "Platform/AudioToolbox/PlatformAudioFileWriter.h"

#include "Platform/Foundation/PlatformPlugin.h"

PlatformAudioFileWriter::PlatformAudioFileWriter(std::unique_ptr<PlatformMediaPluginAudioWriter> file)
    : file_(std::move(file)) {}

PlatformAudioFileWriter::~PlatformAudioFileWriter() = default;

std::unique_ptr<PlatformAudioFileWriter> PlatformAudioFileWriter::create(const std::string& path,
                                                                         const Settings& settings, std::string* why) {
    auto file = PlatformPlugin::interface<PlatformMediaPluginInterface>().createAudioWriter(path, settings, why);
    if (!file) return nullptr;
    // std::make_unique cannot reach the private constructor, hence the plain new.
    return std::unique_ptr<PlatformAudioFileWriter>(new PlatformAudioFileWriter(std::move(file)));
}

bool PlatformAudioFileWriter::write(const float* samples, std::size_t count, std::string* why) {
    return file_->write(samples, count, why);
}

bool PlatformAudioFileWriter::finish(std::string* why) {
    return file_->finish(why);
}

double PlatformAudioFileWriter::inputDuration() const {
    return file_->inputDuration();
}

bool PlatformAudioFileWriter::failed() const {
    return file_->failed();
}

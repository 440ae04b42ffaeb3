#include "Platform/PDF/CGPDFDocument.h"

#include <cmath>
#include <cstring>
#include <mutex>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/Foundation/PlatformFileIO.h"
#include "Platform/Foundation/PlatformPlugin.h"
#include "Platform/Plugins/PlatformPDFPluginInterface.h"

namespace {
// Loaded with the first document: a launch maps no PDF library.
const PlatformPDFPluginInterface& pdf() {
    return PlatformPlugin::interface<PlatformPDFPluginInterface>();
}
}  // namespace

struct CGPDFDocument::Impl {
    void* document = nullptr;
    mutable std::mutex mutex;
    ~Impl() {
        if (document) pdf().close(document);
    }
};

CGPDFDocument::CGPDFDocument(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
CGPDFDocument::~CGPDFDocument() = default;

std::shared_ptr<CGPDFDocument> CGPDFDocument::createWithData(const NSData& data) {
    if (data.empty()) return nullptr;
    void* document = pdf().open(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    if (!document) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->document = document;
    return std::make_shared<CGPDFDocument>(std::move(impl));
}

std::shared_ptr<CGPDFDocument> CGPDFDocument::createWithFile(const std::string& path) {
    auto bytes = PlatformFileIO::read(path);
    if (!bytes) return nullptr;
    return createWithData(NSData(bytes->begin(), bytes->end()));
}

std::size_t CGPDFDocument::numberOfPages() const {
    std::lock_guard lock(impl_->mutex);
    return std::size_t(std::max(0, pdf().pageCount(impl_->document)));
}

CGSize CGPDFDocument::pageSize(std::size_t pageNumber) const {
    std::lock_guard lock(impl_->mutex);
    double w = 0, h = 0;
    if (pageNumber == 0 || pageNumber > std::size_t(INT32_MAX) ||
        !pdf().pageSize(impl_->document, int(pageNumber - 1), &w, &h))
        return CGSizeZero;
    return CGSizeMake(w, h);
}

CGImageRef CGPDFDocument::imageOfPage(std::size_t pageNumber, CGSize pixelSize) const {
    double pw = std::round(pixelSize.width), ph = std::round(pixelSize.height);
    if (!(pw >= 1 && ph >= 1) || pw * ph > CGContext::kMaximumPixels || pw > 32767 || ph > 32767) return nullptr;
    if (pageNumber == 0 || pageNumber > std::size_t(INT32_MAX)) return nullptr;
    std::size_t width = std::size_t(pw), height = std::size_t(ph);
    PlatformPixelBuffer argb(width * height);
    if (!argb.data()) return nullptr;
    std::memset(argb.data(), 0, width * height * 4);
    std::lock_guard lock(impl_->mutex);
    if (!pdf().render(impl_->document, int(pageNumber - 1), argb.data(), int(width), int(height))) return nullptr;
    return CGImage::createPremultiplied(width, height, std::move(argb), true);
}

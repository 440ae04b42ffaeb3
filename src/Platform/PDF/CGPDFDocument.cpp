#include "Platform/PDF/CGPDFDocument.h"

#include <cairo.h>
#include <poppler.h>

#include <cmath>
#include <cstring>
#include <mutex>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/Foundation/PlatformFileIO.h"

struct CGPDFDocument::Impl {
    PopplerDocument* document = nullptr;
    mutable std::mutex mutex;
    ~Impl() {
        if (document) g_object_unref(document);
    }
};

CGPDFDocument::CGPDFDocument(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
CGPDFDocument::~CGPDFDocument() = default;

std::shared_ptr<CGPDFDocument> CGPDFDocument::createWithData(const NSData& data) {
    if (data.empty()) return nullptr;
    GBytes* bytes = g_bytes_new(data.data(), data.size());
    GError* error = nullptr;
    PopplerDocument* document = poppler_document_new_from_bytes(bytes, nullptr, &error);
    g_bytes_unref(bytes);
    if (error) g_error_free(error);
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
    return std::size_t(std::max(0, poppler_document_get_n_pages(impl_->document)));
}

CGSize CGPDFDocument::pageSize(std::size_t pageNumber) const {
    std::lock_guard lock(impl_->mutex);
    if (pageNumber == 0) return CGSizeZero;
    PopplerPage* page = poppler_document_get_page(impl_->document, int(pageNumber - 1));
    if (!page) return CGSizeZero;
    double w = 0, h = 0;
    poppler_page_get_size(page, &w, &h);
    g_object_unref(page);
    return CGSizeMake(w, h);
}

CGImageRef CGPDFDocument::imageOfPage(std::size_t pageNumber, CGSize pixelSize) const {
    double pw = std::round(pixelSize.width), ph = std::round(pixelSize.height);
    if (!(pw >= 1 && ph >= 1) || pw * ph > CGContext::kMaximumPixels || pw > 32767 || ph > 32767) return nullptr;
    std::lock_guard lock(impl_->mutex);
    if (pageNumber == 0) return nullptr;
    PopplerPage* page = poppler_document_get_page(impl_->document, int(pageNumber - 1));
    if (!page) return nullptr;
    double w = 0, h = 0;
    poppler_page_get_size(page, &w, &h);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(pw), int(ph));
    cairo_t* cr = cairo_create(surface);
    if (w > 0 && h > 0) {
        double s = std::min(pw / w, ph / h);
        cairo_translate(cr, (pw - w * s) / 2, (ph - h * s) / 2);
        cairo_scale(cr, s, s);
        poppler_page_render(page, cr);
    }
    cairo_destroy(cr);
    g_object_unref(page);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    std::size_t width = std::size_t(pw), height = std::size_t(ph);
    PlatformPixelBuffer argb(width * height);
    for (std::size_t y = 0; argb.data() && y < height; ++y)
        std::memcpy(argb.data() + y * width, data + y * std::size_t(stride), width * 4);
    cairo_surface_destroy(surface);
    return CGImage::createPremultiplied(width, height, std::move(argb), true);
}

#include <cairo.h>
#include <poppler.h>

#include <algorithm>

#include "Platform/Plugins/PlatformPDFPluginInterface.h"

namespace {

void* openDocument(const unsigned char* bytes, std::size_t size) {
    if (!bytes || size == 0) return nullptr;
    GBytes* data = g_bytes_new(bytes, size);
    GError* error = nullptr;
    PopplerDocument* document = poppler_document_new_from_bytes(data, nullptr, &error);
    g_bytes_unref(data);
    if (error) g_error_free(error);
    return document;
}

void closeDocument(void* document) {
    if (document) g_object_unref(static_cast<PopplerDocument*>(document));
}

int pageCount(void* document) {
    return std::max(0, poppler_document_get_n_pages(static_cast<PopplerDocument*>(document)));
}

PopplerPage* pageAt(void* document, int index) {
    if (index < 0 || index >= pageCount(document)) return nullptr;
    return poppler_document_get_page(static_cast<PopplerDocument*>(document), index);
}

bool pageSize(void* document, int index, double* width, double* height) {
    PopplerPage* page = pageAt(document, index);
    if (!page) return false;
    poppler_page_get_size(page, width, height);
    g_object_unref(page);
    return true;
}

bool render(void* document, int index, std::uint32_t* pixels, int width, int height) {
    PopplerPage* page = pageAt(document, index);
    if (!page) return false;
    double w = 0, h = 0;
    poppler_page_get_size(page, &w, &h);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels),
                                                                   CAIRO_FORMAT_ARGB32, width, height, width * 4);
    cairo_t* cr = cairo_create(surface);
    if (w > 0 && h > 0) {
        const double s = std::min(width / w, height / h);
        cairo_translate(cr, (width - w * s) / 2, (height - h * s) / 2);
        cairo_scale(cr, s, s);
        poppler_page_render(page, cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    g_object_unref(page);
    return true;
}

constexpr PlatformPDFPluginInterface kInterface{openDocument, closeDocument, pageCount, pageSize, render};

}  // namespace

extern "C" __attribute__((visibility("default"))) const void* zun_plugin_entry(int version) {
    return version == PlatformPDFPluginInterface::kVersion ? &kInterface : nullptr;
}

#pragma once
#include <cairo-pdf.h>

#include <fstream>
#include <sstream>
#include <string>

#include "Platform/Foundation/NSData.h"

// Two 100 × 100 point pages: a red square in the middle, then all blue; the
// same bytes whenever it is made.
inline NSData pdfTestTwoPages() {
    NSData out;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
        [](void* closure, const unsigned char* data, unsigned int length) {
            auto* bytes = static_cast<NSData*>(closure);
            bytes->insert(bytes->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &out, 100, 100);
    // The same bytes in every process and at every call: cairo otherwise
    // writes the current second as the creation date, and the prepared pages
    // are found by the document's bytes (a child that prepared them in one
    // second and a test that asked in the next one missed them).
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "2016-01-01T00:00:00");
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 25, 25, 50, 50);
    cairo_fill(cr);
    cairo_show_page(cr);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_paint(cr);
    cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return out;
}

// Whether a mapping of the process names the file.
inline bool pdfTestMapped(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find(name) != std::string::npos;
}

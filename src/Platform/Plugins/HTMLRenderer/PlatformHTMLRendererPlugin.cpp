#include <litehtml/litehtml.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Plugins/HTMLRenderer/PlatformHTMLDefaultStyle.h"
#include "Platform/Plugins/PlatformHTMLRendererPluginInterface.h"

namespace {

PlatformHTMLColor htmlColor(const litehtml::web_color& c) {
    return {c.red, c.green, c.blue, c.alpha};
}

PlatformHTMLBox htmlBox(const litehtml::position& p) {
    return {p.x, p.y, p.width, p.height};
}

PlatformHTMLRadii htmlRadii(const litehtml::border_radiuses& r) {
    return {r.top_left_x,     r.top_left_y,     r.top_right_x,   r.top_right_y,
            r.bottom_right_x, r.bottom_right_y, r.bottom_left_x, r.bottom_left_y};
}

PlatformHTMLBorder htmlBorder(const litehtml::border& b) {
    return {b.width, static_cast<PlatformHTMLBorderStyle>(static_cast<int>(b.style)), htmlColor(b.color)};
}

PlatformHTMLMarkerType htmlMarkerType(litehtml::list_style_type type) {
    switch (type) {
        case litehtml::list_style_type_none:
            return PlatformHTMLMarkerType::None;
        case litehtml::list_style_type_circle:
            return PlatformHTMLMarkerType::Circle;
        case litehtml::list_style_type_disc:
            return PlatformHTMLMarkerType::Disc;
        case litehtml::list_style_type_square:
            return PlatformHTMLMarkerType::Square;
        default:
            return PlatformHTMLMarkerType::Numbered;
    }
}

void htmlAddStyleSheets(litehtml::document& doc, const std::vector<PlatformHTMLStyleSheet>& sheets) {
    for (const auto& sheet : sheets) doc.add_stylesheet(sheet.text.c_str(), sheet.baseURL.c_str(), sheet.media.c_str());
}

// A <style> element, as the renderer's own but for its text: the sheets the
// canvas makes of it are what the document parses.
class HTMLStyleElement final : public litehtml::element {
public:
    HTMLStyleElement(const std::shared_ptr<litehtml::document>& doc, PlatformHTMLCanvas* canvas)
        : litehtml::element(doc), canvas_(canvas) {}
    void parse_attributes() override {
        litehtml::tstring text;
        for (auto& child : children_) child->get_text(text);
        if (auto doc = get_document()) htmlAddStyleSheets(*doc, canvas_->inlineStyleSheets(text, ""));
    }
    bool appendChild(const ptr& el) override {
        children_.push_back(el);
        return true;
    }
    const litehtml::tchar_t* get_tagName() const override { return "style"; }

private:
    litehtml::elements_vector children_;
    PlatformHTMLCanvas* canvas_;
};

// The renderer's container: every call handed to the process's canvas.
class HTMLContainer final : public litehtml::document_container {
public:
    explicit HTMLContainer(PlatformHTMLCanvas* canvas) : canvas_(canvas) {}

    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight, litehtml::font_style italic,
                                   unsigned int decoration, litehtml::font_metrics* fm) override {
        PlatformHTMLFontMetrics metrics;
        const auto font = canvas_->createFont(faceName ? faceName : "", size, weight,
                                              italic == litehtml::fontStyleItalic, decoration, &metrics);
        if (fm) {
            fm->height = metrics.height;
            fm->ascent = metrics.ascent;
            fm->descent = metrics.descent;
            fm->x_height = metrics.xHeight;
            fm->draw_spaces =
                (decoration & (litehtml::font_decoration_underline | litehtml::font_decoration_linethrough |
                               litehtml::font_decoration_overline)) != 0;
        }
        return font;
    }
    void delete_font(litehtml::uint_ptr hFont) override { canvas_->deleteFont(hFont); }
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override {
        return canvas_->textWidth(text ? text : "", hFont);
    }
    void draw_text(litehtml::uint_ptr, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                   litehtml::web_color color, const litehtml::position& pos) override {
        canvas_->drawText(text ? text : "", hFont, htmlColor(color), htmlBox(pos));
    }
    int pt_to_px(int pt) const override { return pt * 96 / 72; }
    int get_default_font_size() const override { return canvas_->defaultFontSize(); }
    const litehtml::tchar_t* get_default_font_name() const override {
        defaultFamily_ = canvas_->defaultFontFamily();
        return defaultFamily_.c_str();
    }
    void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& marker) override {
        PlatformHTMLListMarker m;
        m.image = marker.image;
        m.baseURL = marker.baseurl ? marker.baseurl : "";
        m.type = htmlMarkerType(marker.marker_type);
        m.color = htmlColor(marker.color);
        m.box = htmlBox(marker.pos);
        m.index = marker.index;
        m.font = marker.font;
        canvas_->drawListMarker(m);
    }
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool) override {
        if (src && *src) canvas_->loadImage(src, baseurl ? baseurl : "");
    }
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override {
        int width = 0, height = 0;
        if (src && *src) canvas_->imageSize(src, baseurl ? baseurl : "", &width, &height);
        sz.width = width;
        sz.height = height;
    }
    void draw_background(litehtml::uint_ptr, const litehtml::background_paint& bg) override {
        PlatformHTMLBackground b;
        b.image = bg.image;
        b.baseURL = bg.baseurl;
        b.color = htmlColor(bg.color);
        b.clip = htmlBox(bg.clip_box);
        b.origin = htmlBox(bg.origin_box);
        b.border = htmlBox(bg.border_box);
        b.radii = htmlRadii(bg.border_radius);
        b.imageWidth = bg.image_size.width;
        b.imageHeight = bg.image_size.height;
        b.positionX = bg.position_x;
        b.positionY = bg.position_y;
        switch (bg.repeat) {
            case litehtml::background_repeat_repeat_x:
                b.repeat = PlatformHTMLRepeat::X;
                break;
            case litehtml::background_repeat_repeat_y:
                b.repeat = PlatformHTMLRepeat::Y;
                break;
            case litehtml::background_repeat_no_repeat:
                b.repeat = PlatformHTMLRepeat::None;
                break;
            default:
                b.repeat = PlatformHTMLRepeat::Both;
                break;
        }
        b.isRoot = bg.is_root;
        canvas_->drawBackground(b);
    }
    void draw_borders(litehtml::uint_ptr, const litehtml::borders& borders, const litehtml::position& draw_pos,
                      bool root) override {
        PlatformHTMLBorders b;
        b.left = htmlBorder(borders.left);
        b.top = htmlBorder(borders.top);
        b.right = htmlBorder(borders.right);
        b.bottom = htmlBorder(borders.bottom);
        b.radii = htmlRadii(borders.radius);
        canvas_->drawBorders(b, htmlBox(draw_pos), root);
    }
    void set_caption(const litehtml::tchar_t*) override {}
    void set_base_url(const litehtml::tchar_t* base_url) override { canvas_->setBaseURL(base_url ? base_url : ""); }
    void link(const std::shared_ptr<litehtml::document>& doc, const litehtml::element::ptr& el) override {
        // <link rel="stylesheet">: the sheets the canvas makes of it, added
        // while the document is made (its sheets are read after its elements).
        if (!el || !doc) return;
        const litehtml::tchar_t* rel = el->get_attr("rel");
        const litehtml::tchar_t* href = el->get_attr("href");
        if (!rel || !href || !*href) return;
        std::string kind = rel;
        for (char& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (kind.find("stylesheet") == std::string::npos) return;
        const litehtml::tchar_t* media = el->get_attr("media");
        htmlAddStyleSheets(*doc, canvas_->linkedStyleSheets(href, media ? media : ""));
    }
    void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override {}
    void set_cursor(const litehtml::tchar_t*) override {}
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override {
        switch (tt) {
            case litehtml::text_transform_capitalize:
                canvas_->transformText(text, PlatformHTMLTextTransform::Capitalize);
                break;
            case litehtml::text_transform_uppercase:
                canvas_->transformText(text, PlatformHTMLTextTransform::Uppercase);
                break;
            case litehtml::text_transform_lowercase:
                canvas_->transformText(text, PlatformHTMLTextTransform::Lowercase);
                break;
            default:
                break;
        }
    }
    void import_css(litehtml::tstring& text, const litehtml::tstring&, litehtml::tstring&) override {
        // The canvas follows a sheet's imports (linkedStyleSheets,
        // inlineStyleSheets); any other "@import" is answered nothing.
        text.clear();
    }
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius, bool valid_x,
                  bool valid_y) override {
        canvas_->setClip(htmlBox(pos), htmlRadii(bdr_radius), valid_x, valid_y);
    }
    void del_clip() override { canvas_->deleteClip(); }
    void get_client_rect(litehtml::position& client) const override {
        const PlatformHTMLBox box = canvas_->clientBox();
        client.x = box.x;
        client.y = box.y;
        client.width = box.width;
        client.height = box.height;
    }
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* tag, const litehtml::string_map&,
                                                      const std::shared_ptr<litehtml::document>& doc) override {
        if (tag && doc && std::strcmp(tag, "style") == 0) return std::make_shared<HTMLStyleElement>(doc, canvas_);
        return nullptr;
    }
    void get_media_features(litehtml::media_features& media) const override {
        const PlatformHTMLBox client = canvas_->clientBox();
        int screenWidth = 0, screenHeight = 0;
        canvas_->screenSize(&screenWidth, &screenHeight);
        media.type = litehtml::media_type_screen;
        media.width = client.width;
        media.height = client.height;
        media.device_width = screenWidth;
        media.device_height = screenHeight;
        media.color = 8;
        media.monochrome = 0;
        media.color_index = 256;
        media.resolution = 96;
    }
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
        language = "zh";
        culture = "CN";
    }
    // The words of a text node, each a piece between two of the places the
    // platform's line rules let a line break (the renderer breaks a line
    // between any two words): a closing mark, a comma or a stop stays with
    // what is before it. The white space a piece ends with becomes spaces of
    // the renderer, a character each, so it collapses and hangs as spaces do;
    // a space inside a piece (before a closing mark) stays in its word.
    void split_text(const char* text, const std::function<void(const litehtml::tchar_t*)>& on_word,
                    const std::function<void(const litehtml::tchar_t*)>& on_space) override {
        if (!text || !*text) return;
        const std::string all(text);
        auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
        std::size_t start = 0;
        auto piece = [&](std::size_t end) {
            std::size_t wordEnd = end;
            while (wordEnd > start && isSpace(all[wordEnd - 1])) --wordEnd;
            if (wordEnd > start) on_word(all.substr(start, wordEnd - start).c_str());
            for (std::size_t k = wordEnd; k < end; ++k) on_space(std::string(1, all[k]).c_str());
            start = end;
        };
        for (const std::size_t end : canvas_->lineBreaks(all)) {
            if (end > start && end <= all.size()) piece(end);
        }
        if (start < all.size()) piece(all.size());
    }

private:
    PlatformHTMLCanvas* canvas_;
    mutable std::string defaultFamily_;
};

litehtml::context& htmlContext() {
    static litehtml::context* context = [] {
        auto* c = new litehtml::context;
        c->load_master_stylesheet(kPlatformHTMLDefaultStyle);
        return c;
    }();
    return *context;
}

struct HTMLDocument {
    std::unique_ptr<HTMLContainer> container;
    litehtml::document::ptr document;
};

void* createDocument(const std::string& markup, PlatformHTMLCanvas* canvas) {
    if (!canvas) return nullptr;
    try {
        auto doc = std::make_unique<HTMLDocument>();
        doc->container = std::make_unique<HTMLContainer>(canvas);
        doc->document = litehtml::document::createFromUTF8(markup.c_str(), doc->container.get(), &htmlContext());
        if (!doc->document) return nullptr;
        return doc.release();
    } catch (...) {
        return nullptr;
    }
}

void destroyDocument(void* document) {
    delete static_cast<HTMLDocument*>(document);
}

int layoutDocument(void* document, int width) {
    auto* doc = static_cast<HTMLDocument*>(document);
    if (!doc) return 0;
    try {
        doc->document->render(width);
        return doc->document->height();
    } catch (...) {
        return 0;
    }
}

void drawDocument(void* document, int x, int y, const PlatformHTMLBox& clip) {
    auto* doc = static_cast<HTMLDocument*>(document);
    if (!doc) return;
    litehtml::position area(clip.x, clip.y, clip.width, clip.height);
    try {
        doc->document->draw(0, x, y, &area);
    } catch (...) {
    }
}

constexpr PlatformHTMLRendererPluginInterface kInterface{createDocument, destroyDocument, layoutDocument, drawDocument};

}  // namespace

extern "C" __attribute__((visibility("default"))) const void* zun_plugin_entry(int version) {
    return version == PlatformHTMLRendererPluginInterface::kVersion ? &kInterface : nullptr;
}

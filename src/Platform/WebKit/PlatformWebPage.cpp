#include "Platform/WebKit/PlatformWebPage.h"

#include <duktape.h>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>

#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/Foundation/PlatformUTF8.h"
#include "Platform/WebKit/PlatformWebOrigin.h"
#include "Platform/WebKit/UIWebView.h"

// An element of the markup handed to the shim, as its scripts see it.
struct PlatformWebPageChild {
    std::string tag;  // upper case
    int node = 0;     // its number, for its own children later
    std::string text;
    std::map<std::string, std::string> attributes;
};

namespace {

std::atomic<std::uint32_t> gWebPageStepBudget{640};
std::atomic<double> gWebPageTimeLimit{5.0};

// What the engine's allocator and execution check account against; the
// heap's user data.
struct WebPageEngineAccount {
    using Clock = std::chrono::steady_clock;
    using End = PlatformWebPage::RunRecord::End;

    std::size_t used = 0;
    std::uint32_t checks = 0;
    std::uint32_t budget = 0;
    // A last resort for scripts that spend their time in the engine's own
    // functions between checks (huge joins, sorts): real time per run.
    Clock::time_point started;
    Clock::time_point deadline = Clock::time_point::max();
    // Set once the run is over its time: from then on every allocation fails
    // and every check stops the script, until the next run.
    bool expired = false;
    std::uint32_t allocations = 0;
    // What stopped the run (OutOfSteps or OutOfTime), and whether an
    // allocation was refused for the cap.
    std::optional<End> stop;
    bool refusedForCap = false;
    PlatformWebPage::RunRecord run;
    PlatformWebPage::RunRecord last;
    PlatformWebPage* page = nullptr;

    void startRun() {
        checks = 0;
        budget = gWebPageStepBudget;
        expired = false;
        stop.reset();
        refusedForCap = false;
        run = PlatformWebPage::RunRecord();
        run.peakHeapBytes = used;
        started = Clock::now();
        deadline = started +
                   std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(gWebPageTimeLimit.load()));
    }
    void endRun(bool failed) {
        run.seconds = std::chrono::duration<double>(Clock::now() - started).count();
        if (!failed) {
            run.end = End::Finished;
        } else if (stop) {
            run.end = *stop;
        } else {
            run.end = refusedForCap ? End::OutOfMemory : End::Threw;
        }
        last = run;
        expired = false;
        deadline = Clock::time_point::max();
    }
    bool overTime() {
        if (!expired && Clock::now() > deadline) {
            expired = true;
            if (!stop) stop = End::OutOfTime;
        }
        return expired;
    }
    void charged(std::size_t bytes) {
        used += bytes;
        run.peakHeapBytes = std::max(run.peakHeapBytes, used);
    }
};

constexpr std::size_t kWebPageAllocHeader = alignof(std::max_align_t);
constexpr int kWebPageMaxTreeDepth = 200;

void* webPageAlloc(void* udata, duk_size_t size) {
    auto* account = static_cast<WebPageEngineAccount*>(udata);
    if (size == 0) return nullptr;
    // The engine's own functions (a huge join) allocate between checks.
    if (account->expired || ((++account->allocations & 4095) == 0 && account->overTime())) return nullptr;
    if (size > PlatformWebPage::kHeapLimit || account->used + size > PlatformWebPage::kHeapLimit) {
        account->refusedForCap = true;
        return nullptr;
    }
    auto* block = static_cast<unsigned char*>(std::malloc(size + kWebPageAllocHeader));
    if (!block) return nullptr;
    std::memcpy(block, &size, sizeof size);
    account->charged(size);
    return block + kWebPageAllocHeader;
}

void webPageFree(void* udata, void* pointer) {
    if (!pointer) return;
    auto* account = static_cast<WebPageEngineAccount*>(udata);
    auto* block = static_cast<unsigned char*>(pointer) - kWebPageAllocHeader;
    std::size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    account->used -= size;
    std::free(block);
}

void* webPageRealloc(void* udata, void* pointer, duk_size_t size) {
    if (!pointer) return webPageAlloc(udata, size);
    if (size == 0) {
        webPageFree(udata, pointer);
        return nullptr;
    }
    auto* account = static_cast<WebPageEngineAccount*>(udata);
    auto* block = static_cast<unsigned char*>(pointer) - kWebPageAllocHeader;
    std::size_t old = 0;
    std::memcpy(&old, block, sizeof old);
    if (size > PlatformWebPage::kHeapLimit || account->used - old + size > PlatformWebPage::kHeapLimit) {
        account->refusedForCap = true;
        return nullptr;
    }
    auto* grown = static_cast<unsigned char*>(std::realloc(block, size + kWebPageAllocHeader));
    if (!grown) return nullptr;
    std::memcpy(grown, &size, sizeof size);
    account->used -= old;
    account->charged(size);
    return grown + kWebPageAllocHeader;
}

[[noreturn]] void webPageFatal(void*, const char*) {
    // Only reached for an error outside a protected call, which this file
    // never makes.
    std::abort();
}

enum WebPageNative : int {
    kWebPageNavigate = 0,
    kWebPageSetTimer,
    kWebPageClearTimer,
    kWebPageSetBodyHeight,
    kWebPageBodyHeight,
    kWebPageHref,
    kWebPageURLPart,
    kWebPageTitle,
    kWebPageBodyAttributes,
    kWebPageChildren,
    kWebPageMarkup,
    kWebPageTexts,
    kWebPageHeadMarkup,
};

// The hidden key (a duktape hidden symbol: scripts can neither see nor set it)
// under which an element of the markup keeps its node's number.
constexpr const char kWebPageNodeKey[] =
    "\xFF"
    "zunNode";

// The DOM shim, run once per page with the global object and the native
// functions.
constexpr const char* kWebPageShim = R"JS((function (g, n) {
'use strict';
var documentElement, NODE = n.nodeKey;
function Element(tag) {
  this.tagName = String(tag).toUpperCase();
  this.nodeName = this.tagName;
  this.attributes = {};
  this.childNodes = [];
  this.children = this.childNodes;
  this.parentNode = null;
  this.style = {};
  this.textContent = '';
}
// An element of the markup: its children are made when first asked for
// (NODE, a hidden key, names its node in the parsed document).
function MarkupElement(tag, node, text, attributes, parent) {
  this.tagName = tag;
  this.nodeName = tag;
  this.attributes = attributes;
  this.parentNode = parent;
  this.style = {};
  this.textContent = text;
  this[NODE] = node;
}
MarkupElement.prototype = Element.prototype;
function own(o, k, v) {
  Object.defineProperty(o, k, { value: v, writable: true, enumerable: true, configurable: true });
  return v;
}
function childList(el) {
  var list = own(el, 'childNodes', []);
  if (!has(el, 'children')) own(el, 'children', list);
  var node = el[NODE];
  if (node !== undefined) {
    var d = n.children(node);
    for (var i = 0; i < d.length; i += 4) list.push(new MarkupElement(d[i], d[i + 1], d[i + 2], d[i + 3], el));
  }
  return list;
}
Object.defineProperty(Element.prototype, 'childNodes', { get: function () { return childList(this); },
  set: function (v) { own(this, 'childNodes', v); }, configurable: true });
Object.defineProperty(Element.prototype, 'children', { get: function () { return this.childNodes; },
  set: function (v) { own(this, 'children', v); }, configurable: true });
function isConnected(el) {
  for (; el; el = el.parentNode) { if (el === documentElement) return true; }
  return false;
}
function connect(el) {
  if (el.tagName === 'IFRAME' && el.attributes.src) n.navigate(el.attributes.src, 2);
  for (var i = 0; i < el.childNodes.length; i++) connect(el.childNodes[i]);
}
function has(o, k) { return Object.prototype.hasOwnProperty.call(o, k); }
Element.prototype.getAttribute = function (k) {
  k = String(k).toLowerCase();
  return has(this.attributes, k) ? this.attributes[k] : null;
};
Element.prototype.setAttribute = function (k, v) {
  k = String(k).toLowerCase();
  this.attributes[k] = String(v);
  if (k === 'src' && this.tagName === 'IFRAME' && isConnected(this) && this.attributes.src) n.navigate(this.attributes.src, 2);
};
Element.prototype.removeAttribute = function (k) { delete this.attributes[String(k).toLowerCase()]; };
Element.prototype.appendChild = function (c) {
  if (!(c instanceof Element)) throw new TypeError('appendChild: not an element');
  for (var a = this; a; a = a.parentNode) { if (a === c) throw new Error('HierarchyRequestError'); }
  if (c.parentNode) c.parentNode.removeChild(c);
  this.childNodes.push(c);
  c.parentNode = this;
  if (isConnected(this)) connect(c);
  return c;
};
Element.prototype.removeChild = function (c) {
  var i = this.childNodes.indexOf(c);
  if (i < 0) throw new Error('NotFoundError');
  this.childNodes.splice(i, 1);
  c.parentNode = null;
  return c;
};
Element.prototype.click = function () {
  if (this.tagName === 'A' && has(this.attributes, 'href')) n.navigate(this.attributes.href, 1);
};
function attributeProperty(name) {
  return { get: function () { return has(this.attributes, name) ? this.attributes[name] : ''; },
           set: function (v) { this.setAttribute(name, v); }, enumerable: true };
}
Object.defineProperty(Element.prototype, 'id', attributeProperty('id'));
Object.defineProperty(Element.prototype, 'className', attributeProperty('class'));
Object.defineProperty(Element.prototype, 'src', attributeProperty('src'));
Object.defineProperty(Element.prototype, 'href', attributeProperty('href'));
function find(el, test, out, first) {
  for (var i = 0; i < el.childNodes.length; i++) {
    var c = el.childNodes[i];
    if (test(c)) { out.push(c); if (first) return true; }
    if (find(c, test, out, first)) return true;
  }
  return false;
}
documentElement = new Element('html');
var head = new Element('head');
head.parentNode = documentElement;
documentElement.childNodes.push(head);
var body = new MarkupElement('BODY', 0, '', n.bodyAttributes(), documentElement);
documentElement.childNodes.push(body);
var bodyStyle = {};
Object.defineProperty(bodyStyle, 'height', {
  get: function () { var h = n.bodyHeight(true); return h === null ? '' : h + 'px'; },
  set: function (v) {
    var m = /^\s*([0-9]+(?:\.[0-9]+)?)(?:px)?\s*$/.exec(String(v));
    n.setBodyHeight(m ? Number(m[1]) : null);
  }, enumerable: true });
body.style = bodyStyle;
['scrollHeight', 'offsetHeight', 'clientHeight'].forEach(function (k) {
  Object.defineProperty(body, k, { get: function () { return n.bodyHeight(false); }, enumerable: true });
});
var location = {};
function go(v) { n.navigate(String(v), 0); }
Object.defineProperty(location, 'href', { get: function () { return n.href(); }, set: go, enumerable: true });
['protocol', 'host', 'hostname', 'pathname', 'search', 'hash'].forEach(function (k) {
  Object.defineProperty(location, k, { get: function () { return n.urlPart(k); }, enumerable: true });
});
location.assign = go;
location.replace = go;
location.reload = function () { n.navigate('', 3); };
location.toString = function () { return n.href(); };
var document = {
  title: n.title(),
  documentElement: documentElement,
  head: head,
  body: body,
  createElement: function (tag) { return new Element(tag); },
  getElementById: function (id) {
    var out = [];
    find(documentElement, function (e) { return e.attributes.id === String(id); }, out, true);
    return out.length ? out[0] : null;
  },
  getElementsByTagName: function (tag) {
    var out = [], t = String(tag).toUpperCase();
    find(documentElement, function (e) { return t === '*' || e.tagName === t; }, out, false);
    return out;
  }
};
Object.defineProperty(document, 'location', { get: function () { return location; }, set: go, enumerable: true });
var timers = {}, nextTimer = 1;
function addTimer(fn, ms, args, repeat) {
  if (typeof fn !== 'function') { var code = String(fn); fn = function () { (0, eval)(code); }; }
  var id = nextTimer++;
  timers[id] = { fn: fn, args: args, repeat: repeat };
  if (!n.setTimer(id, Number(ms) || 0, repeat)) { delete timers[id]; throw new RangeError('too many timers'); }
  return id;
}
function clearTimer(id) { if (has(timers, id)) { delete timers[id]; n.clearTimer(Number(id)); } }
var noop = function () {};
Object.defineProperty(g, 'window', { value: g, writable: true, enumerable: true, configurable: true });
g.self = g;
g.document = document;
Object.defineProperty(g, 'location', { get: function () { return location; }, set: go, enumerable: true });
g.setTimeout = function (fn, ms) { return addTimer(fn, ms, Array.prototype.slice.call(arguments, 2), false); };
g.setInterval = function (fn, ms) { return addTimer(fn, ms, Array.prototype.slice.call(arguments, 2), true); };
g.clearTimeout = clearTimer;
g.clearInterval = clearTimer;
g.console = { log: noop, info: noop, warn: noop, error: noop, debug: noop };
// The document as it stands, as markup, for drawing: the elements the
// scripts reach with their attributes and style properties, in their order
// now; what the scripts never reached comes from the parsed document as it
// was (n.markup), and the texts between an element's own children of the
// markup stay where they were (n.texts). A textContent a script set stands
// for the element's text. Scripts are left out (they draw nothing).
var VOID = { AREA: 1, BASE: 1, BR: 1, COL: 1, EMBED: 1, HR: 1, IMG: 1, INPUT: 1, LINK: 1, META: 1, PARAM: 1,
  SOURCE: 1, TRACK: 1, WBR: 1 };
var RAW = { STYLE: 1, XMP: 1 };
function esc(s) { return String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;'); }
function escAttr(s) { return String(s).replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;'); }
function raw(s) { return String(s).replace(/<\//g, '<\\/'); }
function styleText(el) {
  var s = has(el.attributes, 'style') ? String(el.attributes.style) : '', st = el.style;
  if (st && typeof st === 'object') {
    for (var k in st) {
      var v = st[k];
      if ((typeof v !== 'string' && typeof v !== 'number') || v === '') continue;
      if (s && !/;\s*$/.test(s)) s += ';';
      s += k.replace(/[A-Z]/g, function (c) { return '-' + c.toLowerCase(); }) + ':' + v;
    }
  }
  return s;
}
function openTag(el, name) {
  var out = '<' + name, a = el.attributes, style = styleText(el);
  for (var k in a) {
    if (k !== 'style' && /^[a-z_:][-a-z0-9_:.]*$/.test(k)) out += ' ' + k + '="' + escAttr(a[k]) + '"';
  }
  if (style) out += ' style="' + escAttr(style) + '"';
  return out + '>';
}
function isOfMarkup(c) { return c instanceof Element && c[NODE] !== undefined; }
function outerMarkup(el, depth) {
  if (!(el instanceof Element) || depth > 200) return '';
  var tag = String(el.tagName).toUpperCase();
  if (tag === 'SCRIPT') return '';
  var name = /^[A-Z][A-Z0-9-]*$/.test(tag) ? tag.toLowerCase() : null;
  var inner = innerMarkup(el, tag, depth);
  if (!name) return inner;
  if (VOID[tag]) return openTag(el, name);
  return openTag(el, name) + inner + '</' + name + '>';
}
function innerMarkup(el, tag, depth) {
  var out = el === head ? n.headMarkup() : '', node = el[NODE], text = RAW[tag] ? raw : esc;
  var made = node === undefined || has(el, 'childNodes');
  var original = node === undefined ? '' : n.texts(node, false), set = el.textContent;
  var list = made ? el.childNodes : [];
  var i;
  if (set !== undefined && set !== null && String(set) !== original) {
    // A script set the text: it stands for the markup's children.
    out += text(set);
    for (i = 0; i < list.length; i++) { if (!isOfMarkup(list[i])) out += outerMarkup(list[i], depth + 1); }
    return out;
  }
  if (!made) return out + n.markup(node);
  // [first child's node, the text before child 0, …, the text after the last]
  var runs = node === undefined ? [-1, ''] : n.texts(node, true), first = runs[0], k = runs.length - 2, next = 0;
  function textsUpTo(j) { for (; next <= j; next++) out += text(runs[next + 1]); }
  // The markup's children still in their order keep the texts before them;
  // an element a script put (or moved) after the last of them follows the
  // markup's last text.
  var places = [], lastOfMarkup = -1, highest = -1;
  for (i = 0; i < list.length; i++) {
    var m = first >= 0 && isOfMarkup(list[i]) ? list[i][NODE] - first : -1;
    places.push(m > highest && m < k ? m : -1);
    if (places[i] >= 0) { highest = m; lastOfMarkup = i; }
  }
  for (i = 0; i < list.length; i++) {
    textsUpTo(places[i] >= 0 ? places[i] : i > lastOfMarkup ? k : -1);
    out += outerMarkup(list[i], depth + 1);
  }
  textsUpTo(k);
  return out;
}
Object.defineProperty(g, '__zunMarkup', { value: function () {
  var out = '<!DOCTYPE html><html>', list = documentElement.childNodes;
  for (var i = 0; i < list.length; i++) out += outerMarkup(list[i], 1);
  return out + '</html>';
} });
Object.defineProperty(g, '__zunFireTimer', { value: function (id) {
  if (!has(timers, id)) return;
  var t = timers[id];
  if (!t.repeat) delete timers[id];
  t.fn.apply(g, t.args);
} });
}))JS";

std::string webPageTextOf(xmlNode* node) {
    std::string text;
    for (xmlNode* child = node->children; child; child = child->next) {
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
            if (child->content) text += reinterpret_cast<const char*>(child->content);
        } else if (child->type == XML_ELEMENT_NODE) {
            text += webPageTextOf(child);
        }
    }
    return text;
}

std::string webPageName(const xmlChar* name) {
    std::string text = name ? reinterpret_cast<const char*>(name) : "";
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::optional<std::string> webPageAttribute(xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value) return std::nullopt;
    std::string text = reinterpret_cast<const char*>(value);
    xmlFree(value);
    return text;
}

bool webPageIsScriptType(const std::optional<std::string>& type) {
    if (!type || type->empty()) return true;
    std::string t = *type;
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t == "text/javascript" || t == "application/javascript" || t == "application/x-javascript";
}

std::optional<double> webPageStyleHeight(const std::optional<std::string>& style) {
    if (!style) return std::nullopt;
    const auto at = style->find("height");
    if (at == std::string::npos || (at > 0 && std::isalnum(static_cast<unsigned char>((*style)[at - 1]))))
        return std::nullopt;
    std::size_t i = at + 6;
    while (i < style->size() && ((*style)[i] == ' ' || (*style)[i] == ':')) ++i;
    std::size_t end = i;
    while (end < style->size() && (std::isdigit(static_cast<unsigned char>((*style)[end])) || (*style)[end] == '.'))
        ++end;
    if (end == i) return std::nullopt;
    try {
        return std::stod(style->substr(i, end - i));
    } catch (...) {
        return std::nullopt;
    }
}

// Text as the page's scripts see it: bytes that are not well-formed UTF-8
// read as U+FFFD.
std::string webPageCleanText(std::string text) {
    if (PlatformUTF8::isValid(text)) return text;
    std::string clean;
    clean.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size();) PlatformUTF8::append(clean, PlatformUTF8::decodeNext(text, i));
    return clean;
}

using WebPageAttributes = std::map<std::string, std::string>;

// Adds an element's attributes (names in lower case; of one name, the last
// wins) to the map, as the page's scripts see them.
void webPageCollectAttributes(xmlNode* node, WebPageAttributes& into) {
    for (xmlAttr* a = node->properties; a; a = a->next) {
        if (auto v = webPageAttribute(node, reinterpret_cast<const char*>(a->name)))
            into[webPageCleanText(webPageName(a->name))] = webPageCleanText(std::move(*v));
    }
}

// What goes to the shim is gathered first and pushed in a protected call: an
// allocation the engine refuses (the heap cap) throws, and the throw must not
// cross C++ frames that own memory.
void webPagePushAttributes(duk_context* ctx, const WebPageAttributes& attributes) {
    duk_push_object(ctx);
    for (const auto& [name, value] : attributes) {
        duk_push_lstring(ctx, value.data(), value.size());
        duk_put_prop_lstring(ctx, -2, name.data(), name.size());
    }
}

duk_ret_t webPagePushChildren(duk_context* ctx, void* udata) {
    const auto& children = *static_cast<const std::vector<PlatformWebPageChild>*>(udata);
    duk_push_array(ctx);
    duk_uarridx_t index = 0;
    for (const auto& child : children) {
        duk_push_lstring(ctx, child.tag.data(), child.tag.size());
        duk_put_prop_index(ctx, -2, index++);
        duk_push_int(ctx, child.node);
        duk_put_prop_index(ctx, -2, index++);
        duk_push_lstring(ctx, child.text.data(), child.text.size());
        duk_put_prop_index(ctx, -2, index++);
        webPagePushAttributes(ctx, child.attributes);
        duk_put_prop_index(ctx, -2, index++);
    }
    return 1;
}

duk_ret_t webPagePushAttributeMap(duk_context* ctx, void* udata) {
    webPagePushAttributes(ctx, *static_cast<const WebPageAttributes*>(udata));
    return 1;
}

duk_ret_t webPagePushString(duk_context* ctx, void* udata) {
    const auto& text = *static_cast<const std::string*>(udata);
    duk_push_lstring(ctx, text.data(), text.size());
    return 1;
}

struct WebPageFunctionCall {
    const std::vector<std::string>* path = nullptr;
    const std::vector<std::string>* arguments = nullptr;
    bool called = false;
};

// Looks the path up from the global object and calls what it finds, with its
// holder as `this`; arguments go through the engine's JSON reader. Lookups on
// a missing value and JSON that does not parse throw, and end the call.
duk_ret_t webPageCallFunction(duk_context* ctx, void* udata) {
    auto& call = *static_cast<WebPageFunctionCall*>(udata);
    duk_require_stack(ctx, static_cast<duk_idx_t>(call.arguments->size()) + 4);
    duk_push_global_object(ctx);
    duk_dup_top(ctx);
    for (const std::string& name : *call.path) {
        duk_remove(ctx, -2);  // [holder value] -> [value]
        duk_dup_top(ctx);     // [holder holder]
        duk_get_prop_lstring(ctx, -1, name.data(), name.size());
        duk_remove(ctx, -2);  // [holder value]
    }
    if (!duk_is_callable(ctx, -1)) return 0;
    duk_swap(ctx, -1, -2);  // [function holder]
    for (const std::string& argument : *call.arguments) {
        duk_push_lstring(ctx, argument.data(), argument.size());
        duk_json_decode(ctx, -1);
    }
    call.called = true;
    duk_call_method(ctx, static_cast<duk_idx_t>(call.arguments->size()));
    return 0;
}

duk_ret_t webPagePushTexts(duk_context* ctx, void* udata) {
    const auto& [first, texts] = *static_cast<const std::pair<int, std::vector<std::string>>*>(udata);
    duk_push_array(ctx);
    duk_push_int(ctx, first);
    duk_put_prop_index(ctx, -2, 0);
    duk_uarridx_t index = 1;
    for (const auto& text : texts) {
        duk_push_lstring(ctx, text.data(), text.size());
        duk_put_prop_index(ctx, -2, index++);
    }
    return 1;
}

// The elements whose text the scripts' elements carry as their textContent.
bool webPageCarriesText(const std::string& tag) {
    return tag == "script" || tag == "title" || tag == "a" || tag == "span" || tag == "p";
}

// Markup of the parsed document, for drawing (the serializer in the shim
// takes it for what the scripts never reached).
bool webPageIsVoidElement(const std::string& name) {
    static const char* const kVoid[] = {"area",  "base", "br",   "col",   "embed",  "hr",    "img",
                                        "input", "link", "meta", "param", "source", "track", "wbr"};
    return std::any_of(std::begin(kVoid), std::end(kVoid), [&](const char* v) { return name == v; });
}

bool webPageIsMarkupName(const std::string& name, bool attribute) {
    if (name.empty()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const bool letter = c >= 'a' && c <= 'z';
        const bool ok =
            i == 0 ? letter || (attribute && (c == '_' || c == ':'))
                   : letter || std::isdigit(c) || c == '-' || (attribute && (c == '_' || c == ':' || c == '.'));
        if (!ok) return false;
    }
    return true;
}

void webPageAppendEscaped(std::string& out, const std::string& text, bool attribute) {
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += attribute ? ">" : "&gt;";
                break;
            case '"':
                out += attribute ? "&quot;" : "\"";
                break;
            default:
                out += c;
        }
    }
}

// In the order of their names, the style last and only when it says
// something (as the shim's serializer writes them).
void webPageAppendAttributes(std::string& out, const WebPageAttributes& attributes) {
    auto append = [&](const std::string& key, const std::string& value) {
        out += ' ' + key + "=\"";
        webPageAppendEscaped(out, value, true);
        out += '"';
    };
    for (const auto& [key, value] : attributes) {
        if (key != "style" && webPageIsMarkupName(key, true)) append(key, value);
    }
    if (auto style = attributes.find("style"); style != attributes.end() && !style->second.empty())
        append(style->first, style->second);
}

// The children of node as markup: elements depth levels below the root and
// deeper are left out, and so are scripts and comments.
void webPageAppendChildrenMarkup(std::string& out, xmlNode* node, int depth, bool rawText) {
    for (xmlNode* n = node->children; n; n = n->next) {
        if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
            if (!n->content) continue;
            const std::string text = webPageCleanText(reinterpret_cast<const char*>(n->content));
            if (!rawText) {
                webPageAppendEscaped(out, text, false);
                continue;
            }
            for (std::size_t i = 0; i < text.size(); ++i) {
                out += text[i];
                if (text[i] == '<' && i + 1 < text.size() && text[i + 1] == '/') out += '\\';
            }
            continue;
        }
        if (n->type != XML_ELEMENT_NODE || depth >= kWebPageMaxTreeDepth) continue;
        const std::string name = webPageName(n->name);
        if (name == "script") continue;
        const bool named = webPageIsMarkupName(name, false);
        if (named) {
            out += '<';
            out += name;
            WebPageAttributes attributes;
            webPageCollectAttributes(n, attributes);
            webPageAppendAttributes(out, attributes);
            out += '>';
            if (webPageIsVoidElement(name)) continue;
        }
        webPageAppendChildrenMarkup(out, n, depth + 1, name == "style" || name == "xmp");
        if (named) out += "</" + name + '>';
    }
}

}  // namespace

extern "C" duk_bool_t zun_duktape_exec_timeout_check(void* udata) {
    auto* account = static_cast<WebPageEngineAccount*>(udata);
    if (!account) return 0;
    if (++account->checks > account->budget) {
        if (!account->stop) account->stop = WebPageEngineAccount::End::OutOfSteps;
        return 1;
    }
    return account->overTime() ? 1 : 0;
}

// Asked by the engine before each full collection it runs to retry an
// allocation that failed. Past the time limit allocations fail on purpose:
// no collection then (a full heap took seconds each), the allocation fails
// at once and the next check stops the script.
extern "C" duk_bool_t zun_duktape_collect_to_retry(void* udata) {
    auto* account = static_cast<WebPageEngineAccount*>(udata);
    if (!account) return 1;
    if (account->overTime()) {
        ++account->run.retriesRefusedPastTimeLimit;
        return 0;
    }
    ++account->run.retriesForFailedAllocations;
    return 1;
}

// The parsed document, kept while the page lives: the scripts' elements are
// made from it when first asked for. Node 0 is the body (every body element
// outside another body, in document order); the others are elements handed
// to the scripts, each with its depth below the document's root.
struct PlatformWebPage::Document {
    struct Node {
        xmlNode* node = nullptr;
        int depth = 0;
    };
    htmlDocPtr doc = nullptr;
    std::vector<Node> bodies;
    std::vector<Node> nodes{Node{}};
    // The number of the first child handed out, by parent (the children of
    // one parent have consecutive numbers).
    std::map<int, int> firstChild;
    // The elements a node stands for: the bodies for 0.
    std::vector<Node> parentsOf(int node) const {
        if (node < 0 || static_cast<std::size_t>(node) >= nodes.size()) return {};
        if (node == 0) return bodies;
        return {nodes[static_cast<std::size_t>(node)]};
    }
    ~Document() {
        if (doc) xmlFreeDoc(doc);
    }
};

struct PlatformWebPage::Heap {
    WebPageEngineAccount account;
    duk_context* ctx = nullptr;
    int depth = 0;  // nesting of runs (a script that leads to another)
    ~Heap() {
        if (ctx) duk_destroy_heap(ctx);
    }
};

void PlatformWebPage::setScriptStepBudget(std::uint32_t checks) {
    ZUN_ASSERT_MAIN_THREAD();
    gWebPageStepBudget = checks;
}
void PlatformWebPage::setScriptTimeLimit(double seconds) {
    ZUN_ASSERT_MAIN_THREAD();
    gWebPageTimeLimit = seconds;
}

std::uint32_t PlatformWebPage::scriptStepBudget() {
    ZUN_ASSERT_MAIN_THREAD();
    return gWebPageStepBudget;
}

double PlatformWebPage::scriptTimeLimit() {
    return gWebPageTimeLimit;
}

const PlatformWebPage::RunRecord& PlatformWebPage::lastRun() const {
    return heap_->account.last;
}

std::size_t PlatformWebPage::heapBytes() const {
    return heap_->account.used;
}

PlatformWebPage::PlatformWebPage(std::weak_ptr<UIWebView> view, NSURL documentURL)
    : view_(std::move(view)),
      url_(std::move(documentURL)),
      heap_(std::make_unique<Heap>()),
      document_(std::make_unique<Document>()) {}

PlatformWebPage::~PlatformWebPage() {
    close();
}

std::shared_ptr<PlatformWebPage> PlatformWebPage::make(std::weak_ptr<UIWebView> view, NSURL documentURL,
                                                       const std::string& html) {
    ZUN_ASSERT_MAIN_THREAD();
    std::shared_ptr<PlatformWebPage> page(new PlatformWebPage(std::move(view), std::move(documentURL)));
    page->parse(html);
    page->installShim();
    return page;
}

void PlatformWebPage::parse(const std::string& html) {
    if (!html.empty() && html.size() < static_cast<std::size_t>(INT32_MAX)) {
        document_->doc =
            htmlReadMemory(html.data(), static_cast<int>(html.size()), url_.absoluteString().c_str(), "UTF-8",
                           HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
    }
    bool haveTitle = false;
    // Walks the document for the title, the scripts and frames in document
    // order, and the body elements (whose elements the scripts see, made
    // when first asked for).
    auto walk = [&](auto& self, xmlNode* node, bool inBody, int depth) -> void {
        for (xmlNode* n = node; n; n = n->next) {
            if (n->type != XML_ELEMENT_NODE) continue;
            const std::string name = webPageName(n->name);
            if (name == "title" && !haveTitle) {
                title_ = webPageCleanText(webPageTextOf(n));
                haveTitle = true;
            } else if (name == "script") {
                if (webPageIsScriptType(webPageAttribute(n, "type"))) {
                    if (auto src = webPageAttribute(n, "src")) {
                        if (auto url = NSURL::URLWithString(*src, url_)) scripts_.push_back({std::nullopt, *url});
                    } else {
                        scripts_.push_back({webPageTextOf(n), std::nullopt});
                    }
                }
            } else if (name == "img") {
                if (auto src = webPageAttribute(n, "src"); src && !src->empty()) {
                    if (auto url = NSURL::URLWithString(*src, url_)) resources_.push_back({*url, false});
                }
            } else if (name == "link") {
                auto rel = webPageAttribute(n, "rel");
                auto href = webPageAttribute(n, "href");
                if (rel && href && !href->empty() &&
                    webPageName(BAD_CAST rel->c_str()).find("stylesheet") != std::string::npos) {
                    if (auto url = NSURL::URLWithString(*href, url_)) resources_.push_back({*url, true});
                }
            } else if (name == "iframe") {
                if (auto src = webPageAttribute(n, "src"); src && !src->empty()) {
                    if (auto url = NSURL::URLWithString(*src, url_)) frames_.push_back(*url);
                }
            }
            bool childrenInBody = inBody;
            if (name == "body" && !inBody) {
                document_->bodies.push_back({n, depth});
                bodyHeight_ = webPageStyleHeight(webPageAttribute(n, "style"));
                childrenInBody = true;
            }
            if (depth < kWebPageMaxTreeDepth) self(self, n->children, childrenInBody, depth + 1);
        }
    };
    if (document_->doc) walk(walk, xmlDocGetRootElement(document_->doc), false, 0);
}

std::vector<PlatformWebPageChild> PlatformWebPage::childrenOf(int node) {
    // The elements below a node; elements 200 levels down or more are left
    // out. Each gets its number, for its own children later.
    std::vector<PlatformWebPageChild> children;
    for (const auto& parent : document_->parentsOf(node)) {
        const int depth = parent.depth + 1;
        if (depth >= kWebPageMaxTreeDepth) continue;
        for (xmlNode* n = parent.node->children; n; n = n->next) {
            if (n->type != XML_ELEMENT_NODE) continue;
            PlatformWebPageChild child;
            child.tag = webPageName(n->name);
            if (webPageCarriesText(child.tag)) child.text = webPageCleanText(webPageTextOf(n));
            for (char& c : child.tag) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            child.tag = webPageCleanText(std::move(child.tag));
            child.node = static_cast<int>(document_->nodes.size());
            document_->firstChild.emplace(node, child.node);
            document_->nodes.push_back({n, depth});
            webPageCollectAttributes(n, child.attributes);
            children.push_back(std::move(child));
        }
    }
    return children;
}

std::string PlatformWebPage::markupOf(int node) const {
    std::string markup;
    for (const auto& parent : document_->parentsOf(node))
        webPageAppendChildrenMarkup(markup, parent.node, parent.depth + 1, false);
    return markup;
}

std::pair<int, std::vector<std::string>> PlatformWebPage::textRunsOf(int node) const {
    // As childrenOf splits the node's children: the texts around the
    // elements it hands out.
    std::pair<int, std::vector<std::string>> runs{-1, {std::string()}};
    if (auto it = document_->firstChild.find(node); it != document_->firstChild.end()) runs.first = it->second;
    for (const auto& parent : document_->parentsOf(node)) {
        const bool elements = parent.depth + 1 < kWebPageMaxTreeDepth;
        for (xmlNode* n = parent.node->children; n; n = n->next) {
            if ((n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) && n->content) {
                runs.second.back() += webPageCleanText(reinterpret_cast<const char*>(n->content));
            } else if (n->type == XML_ELEMENT_NODE && elements) {
                runs.second.emplace_back();
            }
        }
    }
    return runs;
}

std::string PlatformWebPage::scriptTextOf(int node) const {
    if (node <= 0 || static_cast<std::size_t>(node) >= document_->nodes.size()) return {};
    xmlNode* n = document_->nodes[static_cast<std::size_t>(node)].node;
    return webPageCarriesText(webPageName(n->name)) ? webPageCleanText(webPageTextOf(n)) : std::string();
}

std::string PlatformWebPage::headMarkup() const {
    std::string markup;
    xmlNode* root = document_->doc ? xmlDocGetRootElement(document_->doc) : nullptr;
    for (xmlNode* n = root ? root->children : nullptr; n; n = n->next) {
        if (n->type == XML_ELEMENT_NODE && webPageName(n->name) == "head")
            webPageAppendChildrenMarkup(markup, n, 2, false);
    }
    return markup;
}

std::string PlatformWebPage::documentMarkup() {
    ZUN_ASSERT_MAIN_THREAD();
    std::string markup;
    if (!closed_ && heap_->ctx) {
        // Not one of the page's own runs: the record of its last run stays.
        const RunRecord last = heap_->account.last;
        const bool made = run("__zunMarkup()", &markup);
        heap_->account.last = last;
        if (made) return markup;
    }
    // The serializer did not finish (the page took its time or its heap):
    // the document as it arrived.
    markup = "<!DOCTYPE html><html><head>" + headMarkup() + "</head><body";
    WebPageAttributes attributes;
    for (const auto& body : document_->bodies) webPageCollectAttributes(body.node, attributes);
    webPageAppendAttributes(markup, attributes);
    return markup + '>' + markupOf(0) + "</body></html>";
}

PlatformWebPage* PlatformWebPage::fromContext(duk_hthread* ctx) {
    duk_memory_functions functions;
    duk_get_memory_functions(ctx, &functions);
    return static_cast<WebPageEngineAccount*>(functions.udata)->page;
}

int PlatformWebPage::nativeCall(duk_hthread* ctx) {
    PlatformWebPage* page = fromContext(ctx);
    if (!page) return 0;
    switch (duk_get_current_magic(ctx)) {
        case kWebPageNavigate:
            page->requestNavigation(duk_safe_to_string(ctx, 0), duk_to_int(ctx, 1));
            return 0;
        case kWebPageSetTimer:
            duk_push_boolean(ctx, page->setTimer(duk_to_int(ctx, 0), duk_to_number(ctx, 1), duk_to_boolean(ctx, 2)));
            return 1;
        case kWebPageClearTimer:
            page->clearTimer(duk_to_int(ctx, 0));
            return 0;
        case kWebPageSetBodyHeight:
            page->setBodyHeight(duk_is_null_or_undefined(ctx, 0) ? std::nullopt
                                                                 : std::optional<double>(duk_to_number(ctx, 0)));
            return 0;
        case kWebPageBodyHeight:
            if (duk_to_boolean(ctx, 0) && !page->bodyHeight_) {
                duk_push_null(ctx);
            } else {
                duk_push_number(ctx, duk_to_boolean(ctx, 0) ? *page->bodyHeight_ : page->effectiveBodyHeight());
            }
            return 1;
        case kWebPageHref:
            duk_push_string(ctx, page->url_.absoluteString().c_str());
            return 1;
        case kWebPageURLPart: {
            const std::string part = duk_safe_to_string(ctx, 0);
            const NSURL& url = page->url_;
            std::string text;
            if (part == "protocol") {
                text = url.scheme().value_or("") + ":";
            } else if (part == "hostname") {
                text = url.host().value_or("");
            } else if (part == "host") {
                text = url.host().value_or("") + (url.port() ? ":" + std::to_string(*url.port()) : "");
            } else if (part == "pathname") {
                text = url.percentEncodedPath().empty() ? "/" : url.percentEncodedPath();
            } else if (part == "search") {
                text = url.query() && !url.query()->empty() ? "?" + *url.query() : "";
            } else if (part == "hash") {
                text = url.fragment() && !url.fragment()->empty() ? "#" + *url.fragment() : "";
            }
            duk_push_lstring(ctx, text.data(), text.size());
            return 1;
        }
        case kWebPageMarkup:
        case kWebPageHeadMarkup: {
            duk_int_t pushed = DUK_EXEC_SUCCESS;
            {
                const std::string markup = duk_get_current_magic(ctx) == kWebPageMarkup
                                               ? page->markupOf(duk_to_int(ctx, 0))
                                               : page->headMarkup();
                pushed = duk_safe_call(ctx, webPagePushString, const_cast<std::string*>(&markup), 0, 1);
            }
            if (pushed != DUK_EXEC_SUCCESS) duk_throw(ctx);
            return 1;
        }
        case kWebPageTexts: {
            duk_int_t pushed = DUK_EXEC_SUCCESS;
            {
                const int node = duk_to_int(ctx, 0);
                if (duk_to_boolean(ctx, 1)) {
                    const auto runs = page->textRunsOf(node);
                    pushed =
                        duk_safe_call(ctx, webPagePushTexts, const_cast<void*>(static_cast<const void*>(&runs)), 0, 1);
                } else {
                    const std::string text = page->scriptTextOf(node);
                    pushed = duk_safe_call(ctx, webPagePushString, const_cast<std::string*>(&text), 0, 1);
                }
            }
            if (pushed != DUK_EXEC_SUCCESS) duk_throw(ctx);
            return 1;
        }
        case kWebPageTitle:
        case kWebPageBodyAttributes:
        case kWebPageChildren: {
            // Gathered here, pushed in a protected call (see webPagePushChildren);
            // a refusal is thrown again once what was gathered is gone.
            duk_int_t pushed = DUK_EXEC_SUCCESS;
            {
                const int magic = duk_get_current_magic(ctx);
                if (magic == kWebPageTitle) {
                    pushed = duk_safe_call(ctx, webPagePushString, &page->title_, 0, 1);
                } else if (magic == kWebPageBodyAttributes) {
                    WebPageAttributes attributes;
                    for (const auto& body : page->document_->bodies) webPageCollectAttributes(body.node, attributes);
                    pushed = duk_safe_call(ctx, webPagePushAttributeMap, &attributes, 0, 1);
                } else {
                    auto children = page->childrenOf(duk_to_int(ctx, 0));
                    pushed = duk_safe_call(ctx, webPagePushChildren, &children, 0, 1);
                }
            }
            if (pushed != DUK_EXEC_SUCCESS) duk_throw(ctx);
            return 1;
        }
        default:
            return 0;
    }
}

void PlatformWebPage::installShim() {
    heap_->account.page = this;
    heap_->ctx = duk_create_heap(webPageAlloc, webPageRealloc, webPageFree, &heap_->account, webPageFatal);
    if (!heap_->ctx) return;
    duk_context* ctx = heap_->ctx;
    heap_->account.startRun();
    if (duk_peval_string(ctx, kWebPageShim) != 0) {
        duk_pop(ctx);
        heap_->account.endRun(true);
        return;
    }
    duk_push_global_object(ctx);
    duk_push_object(ctx);
    const std::pair<const char*, int> natives[] = {
        {"navigate", kWebPageNavigate},
        {"setTimer", kWebPageSetTimer},
        {"clearTimer", kWebPageClearTimer},
        {"setBodyHeight", kWebPageSetBodyHeight},
        {"bodyHeight", kWebPageBodyHeight},
        {"href", kWebPageHref},
        {"urlPart", kWebPageURLPart},
        {"title", kWebPageTitle},
        {"bodyAttributes", kWebPageBodyAttributes},
        {"children", kWebPageChildren},
        {"markup", kWebPageMarkup},
        {"texts", kWebPageTexts},
        {"headMarkup", kWebPageHeadMarkup},
    };
    for (const auto& [name, magic] : natives) {
        duk_push_c_function(ctx, &PlatformWebPage::nativeCall, DUK_VARARGS);
        duk_set_magic(ctx, -1, magic);
        duk_put_prop_string(ctx, -2, name);
    }
    duk_push_lstring(ctx, kWebPageNodeKey, sizeof kWebPageNodeKey - 1);
    duk_put_prop_string(ctx, -2, "nodeKey");
    const bool failed = duk_pcall(ctx, 2) != 0;
    duk_pop(ctx);
    heap_->account.endRun(failed);
}

bool PlatformWebPage::run(const std::string& source, std::string* result) {
    if (closed_ || !heap_->ctx) return false;
    auto keepAlive = shared_from_this();
    duk_context* ctx = heap_->ctx;
    // A run inside another (a native call that leads back into the page)
    // shares the outer run's budget.
    if (heap_->depth++ == 0) heap_->account.startRun();
    const bool failed = duk_peval_lstring(ctx, source.data(), source.size()) != 0;
    if (--heap_->depth == 0) heap_->account.endRun(failed);
    if (result) {
        if (failed || duk_is_null_or_undefined(ctx, -1)) {
            result->clear();
        } else {
            duk_size_t length = 0;
            const char* text = duk_safe_to_lstring(ctx, -1, &length);
            result->assign(text ? text : "", text ? length : 0);
        }
    }
    duk_pop(ctx);
    return !failed;
}

bool PlatformWebPage::runScript(const std::string& source) {
    ZUN_ASSERT_MAIN_THREAD();
    return run(source, nullptr);
}

std::string PlatformWebPage::evaluate(const std::string& source) {
    ZUN_ASSERT_MAIN_THREAD();
    std::string result;
    run(source, &result);
    return result;
}

bool PlatformWebPage::callFunction(const std::vector<std::string>& path,
                                   const std::vector<std::string>& jsonArguments) {
    ZUN_ASSERT_MAIN_THREAD();
    if (path.empty() || closed_ || !heap_->ctx) return false;
    auto keepAlive = shared_from_this();
    duk_context* ctx = heap_->ctx;
    WebPageFunctionCall call{&path, &jsonArguments};
    if (heap_->depth++ == 0) heap_->account.startRun();
    const bool failed = duk_safe_call(ctx, webPageCallFunction, &call, 0, 1) != DUK_EXEC_SUCCESS;
    if (--heap_->depth == 0) heap_->account.endRun(failed);
    duk_pop(ctx);
    return call.called && !failed;
}

std::string PlatformWebPage::title() {
    ZUN_ASSERT_MAIN_THREAD();
    return evaluate("String(document.title)");
}

void PlatformWebPage::close() {
    ZUN_ASSERT_MAIN_THREAD();
    if (closed_) return;
    closed_ = true;
    while (!timers_.empty()) endTimer(timers_.begin());
    pendingNavigation_.reset();
}

std::string PlatformWebPage::resolve(const std::string& url) const {
    auto resolved = NSURL::URLWithString(url, url_);
    return resolved ? resolved->absoluteString() : std::string();
}

void PlatformWebPage::requestNavigation(const std::string& url, int kind) {
    if (closed_) return;
    auto view = view_.lock();
    if (!view) return;
    if (kind == 2) {
        auto resolved = NSURL::URLWithString(url, url_);
        if (!resolved) return;
        auto keepAlive = shared_from_this();
        view->navigateSubFrame(NSURLRequest(*resolved), UIWebViewNavigationType::Other, url_);
        return;
    }
    pendingNavigation_ = std::make_pair(url, kind);
    if (navigationScheduled_) return;
    navigationScheduled_ = true;
    std::weak_ptr<PlatformWebPage> weak = weak_from_this();
    dispatch_async(dispatch_get_main_queue(), [weak] {
        auto page = weak.lock();
        if (!page) return;
        page->navigationScheduled_ = false;
        auto pending = std::move(page->pendingNavigation_);
        page->pendingNavigation_.reset();
        auto view = page->view_.lock();
        if (!pending || page->closed_ || !view) return;
        if (pending->second == 3) {
            view->reload();
            return;
        }
        auto resolved = NSURL::URLWithString(pending->first, page->url_);
        if (!resolved || !PlatformWebOrigin::mayNavigate(page->url_, *resolved)) return;
        view->navigate(NSURLRequest(*resolved),
                       pending->second == 1 ? UIWebViewNavigationType::LinkClicked : UIWebViewNavigationType::Other,
                       std::nullopt, -1);  // a new history entry after the current one
    });
}

bool PlatformWebPage::setTimer(int identifier, double milliseconds, bool repeats) {
    // A page without a view (never shown) is inert: its timers never run.
    if (closed_ || view_.expired()) return true;
    // Timers live outside the engine's heap, but the page pays for them: a
    // bounded number, each charged against the heap cap.
    WebPageEngineAccount& account = heap_->account;
    if (timers_.size() >= kMaxLiveTimers || account.used + kTimerCharge > kHeapLimit) return false;
    clearTimer(identifier);
    account.charged(kTimerCharge);
    std::weak_ptr<PlatformWebPage> weak = weak_from_this();
    if (!repeats && !(milliseconds > 0)) {
        // A zero delay runs on the next turn of the run loop.
        timers_[identifier] = Timer{nullptr, false};
        dispatch_async(dispatch_get_main_queue(), bindWeak(weak, &PlatformWebPage::fireTimer, identifier));
        return true;
    }
    const double seconds = std::max(milliseconds, repeats ? 4.0 : 0.0) / 1000.0;
    timers_[identifier] = Timer{NSTimer::scheduledTimerWithTimeInterval(
                                    seconds, repeats, bindWeak(weak, &PlatformWebPage::fireTimer, identifier)),
                                repeats};
    return true;
}

void PlatformWebPage::endTimer(std::map<int, Timer>::iterator it) {
    if (it->second.timer) it->second.timer->invalidate();
    timers_.erase(it);
    heap_->account.used -= kTimerCharge;
}

void PlatformWebPage::clearTimer(int identifier) {
    auto it = timers_.find(identifier);
    if (it != timers_.end()) endTimer(it);
}

void PlatformWebPage::fireTimer(int identifier) {
    auto it = timers_.find(identifier);
    if (closed_ || it == timers_.end()) return;
    if (!it->second.repeats) endTimer(it);
    runScript("__zunFireTimer(" + std::to_string(identifier) + ")");
}

void PlatformWebPage::setBodyHeight(std::optional<double> height) {
    if (height && !(*height >= 0 && *height < 1e7)) height.reset();
    if (bodyHeight_ == height) return;
    bodyHeight_ = height;
    if (closed_) return;
    if (auto view = view_.lock()) view->updateContentSize();
}

double PlatformWebPage::effectiveBodyHeight() const {
    if (bodyHeight_) return *bodyHeight_;
    if (auto view = view_.lock()) return view->defaultBodyHeight();
    return 0;
}

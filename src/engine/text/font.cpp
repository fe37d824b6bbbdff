/*
 * Finds font files, opens them with FreeType as one font with fallback faces, and rasterises
 * glyphs into an atlas on first use. `Font::request` stores what is wanted in a shared static,
 * which the lookup reads later. `Font::system_default` returns the font still in use, or else
 * opens the cached file list, or else searches through fontconfig (a folder scan under
 * Emscripten). Text is decoded from UTF-8 to code points, which then go through `kerning` and
 * `glyph` one by one, as `Font::measure` does.
 */
#include "engine/text/font.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cstdio>
#include <optional>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/text/font_cache.h"
#include "engine/text/glyph_atlas.h"

namespace tob {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// Characters that rightly have no outline: controls, spaces and the zero-width marks up to U+200F.
// `_load` accepts an empty glyph for these instead of trying the next face.
bool is_blank(char32_t cp) {
    return cp <= 0x20 || cp == 0x7F || (cp >= 0x2000 && cp <= 0x200F) || cp == 0x3000 || cp == 0xA0;
}

// One font made of faces tried in order: some Korean faces map every syllable but draw only the
// common ones, so a glyph whose outline is empty falls through to the next face.
class FreeTypeFont final : public Font {
  public:
    // Takes over the library and the faces. A size of 0 marks a face as not sized yet, which no
    // request can equal since sizes are clamped to at least 1.
    FreeTypeFont(FT_Library lib, std::vector<FT_Face> faces, std::vector<std::string> files)
        : _lib(lib), _faces(std::move(faces)), _files(std::move(files)), _sizes(_faces.size(), 0) {}
    ~FreeTypeFont() override {
        // The stroker and the faces live in the library, so they are released before it.
        if (_stroker) FT_Stroker_Done(_stroker);
        for (FT_Face f : _faces) FT_Done_Face(f);
        FT_Done_FreeType(_lib);
    }

    const Glyph& glyph(char32_t cp, int size, int outline) override {
        // The clamps also keep the fields of the key apart: outline fits in the low 8 bits, size
        // in the 16 above, the character from bit 24 up. 'A' at size 16 with outline 2 gives
        // 0x41001002.
        size = std::clamp(size, 1, 512);
        outline = std::clamp(outline, 0, 64);
        const uint64_t key = (static_cast<uint64_t>(cp) << 24) | (static_cast<uint64_t>(size) << 8) |
                             static_cast<uint64_t>(outline);
        auto it = _glyphs.find(key);
        if (it != _glyphs.end()) return it->second;
        // Failed and blank glyphs are stored too, so they are not tried again. References handed
        // out stay valid as the map grows, because an unordered_map does not move its elements.
        return _glyphs.emplace(key, _rasterise(cp, size, outline)).first->second;
    }

    float ascent(int size) override {
        // FreeType gives metrics in 64ths of a pixel: 1184 is 18.5. Line metrics come from the
        // first face alone, so fallback glyphs do not change the line spacing.
        return static_cast<float>(_primary(size)->size->metrics.ascender) / 64.0f;
    }
    float descent(int size) override {
        // FreeType's descender is negative below the baseline, hence the sign change.
        return -static_cast<float>(_primary(size)->size->metrics.descender) / 64.0f;
    }
    float line_height(int size) override {
        return static_cast<float>(_primary(size)->size->metrics.height) / 64.0f;
    }
    float kerning(char32_t left, char32_t right, int size) override {
        // Pairs are looked up in the first face only; without kerning data, or when the lookup
        // fails, the pair gets 0.
        FT_Face face = _primary(size);
        if (!FT_HAS_KERNING(face)) return 0.0f;
        FT_Vector k{};
        if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                           FT_KERNING_DEFAULT, &k))
            return 0.0f;
        return static_cast<float>(k.x) / 64.0f;
    }
    size_t glyphs_rasterised() const override { return _rasterised; }
    std::vector<std::string> files() const override { return _files; }

  private:
    FT_Face _sized(size_t i, int size) {
        size = std::clamp(size, 1, 512);
        // A face keeps one current size, so it is set again only when another size was used last.
        // Every metric or glyph read must come through here first.
        if (_sizes[i] != size) {
            FT_Set_Pixel_Sizes(_faces[i], 0, static_cast<FT_UInt>(size));
            _sizes[i] = size;
        }
        return _faces[i];
    }
    FT_Face _primary(int size) { return _sized(0, size); }

    // Loads the glyph into its face's slot from the first face that draws it; null when none can.
    FT_Face _load(char32_t cp, int size) {
        // All faces are tried for the character itself before any is tried for U+FFFD, so a later
        // face that draws it wins over a replacement mark from the first.
        for (char32_t want : {cp, REPLACEMENT}) {
            for (size_t i = 0; i < _faces.size(); ++i) {
                FT_Face face = _sized(i, size);
                const FT_UInt idx = FT_Get_Char_Index(face, want);
                // Index 0 means the face lacks the character, and a nonzero load result is an
                // error. Leaving out embedded bitmaps yields outlines, which the empty test below
                // and the stroker need.
                if (idx == 0 || FT_Load_Glyph(face, idx, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP)) continue;
                const bool drawn =
                    face->glyph->format != FT_GLYPH_FORMAT_OUTLINE || face->glyph->outline.n_points > 0;
                if (drawn || is_blank(want)) return face;
            }
        }
        // Last resort: glyph 0 of the first face, its own mark for a missing character.
        FT_Face face = _primary(size);
        return FT_Load_Glyph(face, 0, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) ? nullptr : face;
    }

    Glyph _rasterise(char32_t cp, int size, int outline) {
        Glyph g;
        FT_Face face = _load(cp, size);
        if (!face) return g;
        // Read before the shape is stroked, so an outlined glyph advances the pen exactly as the
        // plain one does and the two line up. It is also kept when a later step fails or there is
        // nothing to draw.
        g.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;

        FT_Glyph shape = nullptr;
        // Makes a copy apart from the face's slot, which this function must free on every path
        // below.
        if (FT_Get_Glyph(face->glyph, &shape)) return g;
        if (outline > 0 && shape->format == FT_GLYPH_FORMAT_OUTLINE) {
            if (!_stroker) FT_Stroker_New(_lib, &_stroker);
            // The radius is in 64ths of a pixel too: an outline of 2 becomes 128 and pushes the
            // border out by 2 pixels. The stroker is made at the first outlined glyph and reused.
            FT_Stroker_Set(_stroker, outline * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
            // The outside border alone covers the fill too, so it can be drawn beneath it.
            FT_Glyph_StrokeBorder(&shape, _stroker, 0, 1);
        }
        // On success the bitmap replaces the outline in `shape` and the outline is freed; on
        // failure `shape` is still the outline, so it is freed here.
        if (FT_Glyph_To_Bitmap(&shape, FT_RENDER_MODE_NORMAL, nullptr, 1)) {
            FT_Done_Glyph(shape);
            return g;
        }
        auto* bmp = reinterpret_cast<FT_BitmapGlyph>(shape);
        const int w = static_cast<int>(bmp->bitmap.width), h = static_cast<int>(bmp->bitmap.rows);
        const GlyphAtlas::Cell cell = _atlas.place(w, h);
        // Without a page the glyph keeps its advance but has no picture, and is not counted as
        // rasterised.
        if (cell.page) {
            GlyphAtlas::write(cell, w, h, bmp->bitmap.buffer, bmp->bitmap.pitch);
            constexpr float PAGE = GlyphAtlas::PAGE_SIZE;
            // FreeType measures `top` upwards from the baseline while y runs down here: a top of
            // 12 gives an offset of -12.
            g.offset = {static_cast<float>(bmp->left), -static_cast<float>(bmp->top)};
            g.size = {static_cast<float>(w), static_cast<float>(h)};
            // Texel positions divided by the page size give coordinates from 0 to 1.
            g.uv0 = glm::vec2(cell.at) / PAGE;
            g.uv1 = glm::vec2(cell.at + glm::ivec2(w, h)) / PAGE;
            g.page = cell.page;
            ++_rasterised;
        }
        FT_Done_Glyph(shape);
        return g;
    }

    FT_Library _lib;
    std::vector<FT_Face> _faces;
    std::vector<std::string> _files;
    std::vector<int> _sizes;
    FT_Stroker _stroker = nullptr;
    size_t _rasterised = 0;
    std::unordered_map<uint64_t, Glyph> _glyphs;
    GlyphAtlas _atlas;
};

constexpr size_t MAX_FACES = 4;

// The one request shared by `Font::request` and the lookups, built at first use so it exists
// whenever either is called.
Font::Request& font_request() {
    static Font::Request request;
    return request;
}

#ifdef __EMSCRIPTEN__

// A page has neither fonts nor fontconfig: the page writes the font file that the host serves into
// this folder before the game starts. Every face there is tried, in the order of the names; the
// request's families cannot be told apart without fontconfig, so none counts as preferred.
constexpr const char* PAGE_FONT_DIR = "/fonts";

std::vector<FontFile> requested_fonts(bool& preferred) {
    // Staying false also keeps `look_up` from writing a cache.
    preferred = false;
    std::vector<std::filesystem::path> paths;
    std::error_code ec;
    // With the error code given, a folder that cannot be opened yields no entries instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(PAGE_FONT_DIR, ec))
        if (entry.is_regular_file(ec)) paths.push_back(entry.path());
    // Directory order is unspecified; sorting makes the order of fallback the same on each run.
    std::sort(paths.begin(), paths.end());
    std::vector<FontFile> files;
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib)) return files;
    for (const auto& path : paths) {
        FT_Face probe = nullptr;
        // Index -1 opens the file just to learn how many faces it holds, since a collection has
        // several.
        if (FT_New_Face(lib, path.c_str(), -1, &probe)) continue;
        const long faces = probe->num_faces;
        FT_Done_Face(probe);
        for (long i = 0; i < faces && files.size() < MAX_FACES; ++i) {
            FT_Face face = nullptr;
            if (FT_New_Face(lib, path.c_str(), i, &face)) continue;
            const char32_t must_have = font_request().must_have;
            if (!must_have || FT_Get_Char_Index(face, must_have) != 0)
                files.push_back(FontFile{path.string(), static_cast<int>(i)});
            FT_Done_Face(face);
        }
    }
    FT_Done_FreeType(lib);
    return files;
}

#else

// Builds the search pattern from the requested language and, when given, one family. The caller
// destroys it.
FcPattern* requested_pattern(FcConfig* cfg, const std::string* family) {
    FcPattern* pat = FcPatternCreate();
    if (family) FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family->c_str()));
    if (!font_request().lang.empty()) {
        FcLangSet* langs = FcLangSetCreate();
        FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(font_request().lang.c_str()));
        FcPatternAddLangSet(pat, FC_LANG, langs);
        // The pattern holds its own copy of the set.
        FcLangSetDestroy(langs);
    }
    // Fontconfig needs both substitutions before matching: first the configured rules, then
    // defaults for whatever is still unset.
    FcConfigSubstitute(cfg, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    return pat;
}

// The font file of a match, kept only when it really covers the requested character.
std::optional<FontFile> requested_file(FcPattern* match) {
    FcCharSet* cs = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    const char32_t must_have = font_request().must_have;
    // A match that lists no character set counts as not covering the character.
    if (must_have &&
        (FcPatternGetCharSet(match, FC_CHARSET, 0, &cs) != FcResultMatch || !FcCharSetHasChar(cs, must_have)))
        return std::nullopt;
    // `file` points into the match, so the match must outlive the making of the result. The index
    // stays 0 when the match names none.
    if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    return FontFile{reinterpret_cast<const char*>(file), index};
}

// A font may carry several family names, for instance in different languages, so each is compared,
// ignoring case.
bool is_family(FcPattern* match, const std::string& family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) return true;
    return false;
}

// The requested families first when installed, then other faces of the language as fallbacks.
// `preferred` says whether the first face is of the first family asked for (or none was asked for).
std::vector<FontFile> requested_fonts(FcConfig* cfg, bool& preferred) {
    std::vector<FontFile> files;
    preferred = font_request().families.empty();
    // Drops missing results and duplicates, and anything past the limit; the order of adding is
    // the order in which faces are tried.
    auto add = [&](std::optional<FontFile> f) {
        if (f && files.size() < MAX_FACES && std::find(files.begin(), files.end(), *f) == files.end())
            files.push_back(*f);
    };
    FcResult res = FcResultNoMatch;
    for (const std::string& family : font_request().families) {
        FcPattern* pat = requested_pattern(cfg, &family);
        if (FcPattern* match = FcFontMatch(cfg, pat, &res)) {
            // Fontconfig returns its closest font even when the family is not installed, so the
            // name is checked before the first one counts as preferred. If the first family yields
            // no usable file, `preferred` stays false whatever the later ones give.
            const bool first = files.empty() && &family == &font_request().families.front();
            add(requested_file(match));
            if (first && !files.empty()) preferred = is_family(match, family);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
    }
    FcPattern* pat = requested_pattern(cfg, nullptr);
    // Sorts all fonts by closeness to the language pattern; FcTrue leaves out those that add no
    // characters to the ones before them.
    if (FcFontSet* set = FcFontSort(cfg, pat, FcTrue, nullptr, &res)) {
        for (int i = 0; i < set->nfont; ++i) {
            // A sorted entry has to be merged with the pattern before use; the result is a new
            // pattern to destroy.
            FcPattern* font = FcFontRenderPrepare(cfg, pat, set->fonts[i]);
            if (!font) continue;
            add(requested_file(font));
            FcPatternDestroy(font);
        }
        FcFontSetDestroy(set);
    }
    FcPatternDestroy(pat);
    return files;
}

// The faces of the request through a fontconfig configuration of our own, dropped once the files
// are known: the library's shared one would stay allocated for the whole run.
std::vector<FontFile> requested_fonts(bool& preferred) {
    std::vector<FontFile> files;
    preferred = false;
    if (FcConfig* cfg = FcInitLoadConfigAndFonts()) {
        files = requested_fonts(cfg, preferred);
        FcConfigDestroy(cfg);
    }
    return files;
}

#endif

// Null when no face opens, or with `all` when any does not. A face without `must_have` (when
// given) counts as not opening: its text would be boxes. `opened`, when given, gets the files whose
// face opened.
std::shared_ptr<Font> open_faces(const std::vector<FontFile>& files, bool all, char32_t must_have = 0,
                                 std::vector<FontFile>* opened = nullptr) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib)) return nullptr;
    std::vector<FT_Face> faces;
    std::vector<std::string> paths;
    for (const auto& f : files) {
        FT_Face face = nullptr;
        if (FT_New_Face(lib, f.path.c_str(), f.index, &face)) continue;
        // Faces with fixed bitmap sizes are refused, as glyphs are asked for at any size.
        if (FT_IS_SCALABLE(face) && (!must_have || FT_Get_Char_Index(face, must_have) != 0)) {
            faces.push_back(face);
            paths.push_back(f.path);
            if (opened) opened->push_back(f);
        } else
            FT_Done_Face(face);
    }
    // An empty list also ends here, so an empty cache result leads to a fresh lookup. Nothing owns
    // the faces yet, so they are closed by hand before the library.
    if (faces.empty() || (all && faces.size() != files.size())) {
        for (FT_Face f : faces) FT_Done_Face(f);
        FT_Done_FreeType(lib);
        return nullptr;
    }
    // From here the font owns the library and the faces and releases them in its destructor.
    return std::make_shared<FreeTypeFont>(lib, std::move(faces), std::move(paths));
}

}  // namespace

std::shared_ptr<Font> Font::load(const std::string& path, int face_index) {
    return open_faces({FontFile{path, face_index}}, true);
}

void Font::request(Request r) {
    font_request() = std::move(r);
}

namespace {

// Names the request in the cache, so that a cache made for another one is not used.
std::string request_key(const Font::Request& r) {
    // Families A and B, language ko and character U+AC00 give "A,B,|ko|AC00".
    std::string key;
    for (const std::string& f : r.families) key += f + ",";
    char must_have[16];
    std::snprintf(must_have, sizeof must_have, "%X", static_cast<unsigned>(r.must_have));
    return key + "|" + r.lang + "|" + must_have;
}

std::shared_ptr<Font> look_up(const Font::Request& r, const std::string& key) {
    bool preferred = false;
    const std::vector<FontFile> files = requested_fonts(preferred);
    // Only the faces that opened go into the cache, which is read back with every one required.
    std::vector<FontFile> opened;
    // No character is passed, because `requested_fonts` has already left out the files that lack
    // it.
    auto font = open_faces(files, false, 0, &opened);
    if (font && preferred && !r.cache.empty()) font_cache::write(r.cache, key, opened);
    return font;
}

}  // namespace

std::shared_ptr<Font> Font::system_default() {
    // Weak, so the font is freed with its last holder; the next call then opens it anew.
    static std::weak_ptr<Font> shared;
    static std::string shared_key;
    const Request& r = font_request();
    const std::string key = request_key(r);
    // A font looked up before the request was made does not serve it.
    if (auto f = shared.lock(); f && shared_key == key) return f;
    // Cached files must all open and the faces must still have the character; otherwise the whole
    // lookup runs again.
    std::shared_ptr<Font> font =
        r.cache.empty() ? nullptr : open_faces(font_cache::read(r.cache, key), true, r.must_have);
    if (!font) font = look_up(r, key);
    // Nothing is remembered on failure, so a later call searches and warns again.
    if (!font) {
        warn("no font found" + (r.lang.empty() ? std::string() : " for language " + r.lang) +
             "; no text will be drawn");
        return nullptr;
    }
    shared = font;
    shared_key = key;
    return font;
}

// Adds up advances and the kerning between neighbours; `prev` is 0 before the first character.
// Measuring rasterises any glyph not yet stored.
float Font::measure(std::string_view utf8, int size) {
    float w = 0.0f;
    char32_t prev = 0;
    for (char32_t cp : utf8_decode(utf8)) {
        if (prev) w += kerning(prev, cp, size);
        w += glyph(cp, size).advance;
        prev = cp;
    }
    return w;
}

std::u32string utf8_decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<uint8_t>(s[i]);
        int len = 0;
        // `min` is the smallest code point that needs this length; anything below it was encoded
        // too long. C0 80 would decode to 0, under 0x80, and is replaced.
        char32_t cp = 0, min = 0;
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        } else if ((b0 & 0xE0) == 0xC0) {
            len = 2, cp = b0 & 0x1F, min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            len = 3, cp = b0 & 0x0F, min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            len = 4, cp = b0 & 0x07, min = 0x10000;
        } else {
            // A stray continuation byte or an impossible lead byte: one mark for each.
            out.push_back(REPLACEMENT);
            ++i;
            continue;
        }
        int got = 1;
        // Each continuation byte adds six bits: ED 95 9C goes from 0xD to 0x355 to U+D55C. The
        // bounds test comes before the read, so a sequence cut off by the end stops there.
        while (got < len && i + got < s.size() && (static_cast<uint8_t>(s[i + got]) & 0xC0) == 0x80) {
            cp = (cp << 6) | (static_cast<uint8_t>(s[i + got]) & 0x3F);
            ++got;
        }
        if (got < len || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(REPLACEMENT);
            // Skips only the bytes taken, so the one that broke the sequence is decoded afresh: E2
            // 82 41 gives one U+FFFD and then 'A'.
            i += got;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

std::string utf8_encode(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t cp : s) {
        // Surrogates and values past U+10FFFF have no UTF-8 form and are written as U+FFFD.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = REPLACEMENT;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            // The top four bits go in the lead byte and six in each of the others: U+D55C becomes
            // ED 95 9C.
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace tob

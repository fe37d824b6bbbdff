/*
 * Turns UTF-8 text into measured lines. The text is decoded once to code points, so that it can be
 * cut between characters, and split into paragraphs at newlines. With a positive wrap width each
 * paragraph is filled word by word, otherwise it becomes one line. Fit is tested by measuring the
 * whole candidate line, and each finished line is encoded back to UTF-8.
 */
#include "engine/text/text_layout.h"

#include "engine/text/font.h"

namespace tob {

namespace {

float width_of(Font* font, std::u32string_view s, int size) {
    return font ? font->measure(utf8_encode(s), size) : 0.0f;
}

void wrap_paragraph(Font* font, std::u32string_view para, int size, float wrap, std::vector<TextLine>& out) {
    std::u32string line;
    size_t i = 0;
    auto flush = [&] {
        out.push_back({utf8_encode(line), width_of(font, line, size)});
        line.clear();
    };
    while (i < para.size()) {
        size_t end = para.find(U' ', i);
        if (end == std::u32string_view::npos) end = para.size();
        std::u32string_view word = para.substr(i, end - i);
        std::u32string candidate = line.empty() ? std::u32string(word) : line + U' ' + std::u32string(word);
        // Two spaces in a row make an empty word, which adds just a space to a line already begun;
        // at the start of a line it adds nothing.
        if (width_of(font, candidate, size) <= wrap || (line.empty() && word.empty())) {
            line = std::move(candidate);
        } else if (!line.empty() && width_of(font, word, size) <= wrap) {
            flush();
            line = std::u32string(word);
        } else {
            // The word alone is too wide: break it between characters.
            if (!line.empty()) flush();
            for (char32_t cp : word) {
                std::u32string longer = line + cp;
                // A line takes at least one character even if that is wider than the wrap width.
                // What is left of the word stays in `line`, so the next word can follow it.
                if (!line.empty() && width_of(font, longer, size) > wrap)
                    flush(), longer = std::u32string(1, cp);
                line = std::move(longer);
            }
        }
        i = end + 1;
    }
    // An empty paragraph also ends here, so a blank line in the text keeps its place.
    flush();
}

}  // namespace

std::vector<TextLine> layout_text(Font* font, std::string_view utf8, int size, float wrap_width) {
    std::u32string all = utf8_decode(utf8);
    std::vector<TextLine> lines;
    size_t start = 0;
    // Text ending in a newline yields a last empty line: "a\n" gives "a" and "". Empty text gives
    // one empty line.
    while (true) {
        size_t nl = all.find(U'\n', start);
        std::u32string_view para = std::u32string_view(all).substr(
            start, nl == std::u32string::npos ? std::u32string::npos : nl - start);
        if (wrap_width > 0.0f)
            wrap_paragraph(font, para, size, wrap_width, lines);
        else
            lines.push_back({utf8_encode(para), width_of(font, para, size)});
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace tob

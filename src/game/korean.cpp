#include "game/korean.h"

#include <cctype>
#include <cstdint>
#include <vector>

namespace game::korean {

namespace {

constexpr char32_t SYLLABLE_FIRST = 0xAC00, SYLLABLE_LAST = 0xD7A3;
constexpr char32_t JAMO_FIRST = 0x3131, JAMO_RIEUL = 0x3139, JAMO_CONSONANT_LAST = 0x314E, JAMO_LAST = 0x3163;
constexpr int FINALS = 28;
// Finals by their index in a syllable.
constexpr int G = 1, N = 4, L = 8, M = 16, B = 17, S = 19, NG = 21;

std::vector<char32_t> decode(std::string_view s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + size_t(len) > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : c & (0x3F >> (len - 1));
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
        out.push_back(cp);
        i += size_t(len);
    }
    return out;
}

bool is_latin(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_digit(char32_t c) {
    return c >= '0' && c <= '9';
}
bool is_vowel_letter(char32_t c) {
    switch (std::tolower(int(c))) {
        case 'a':
        case 'e':
        case 'i':
        case 'o':
        case 'u':
        case 'y':
            return true;
        default:
            return false;
    }
}

// A letter said by its name, as in an abbreviation: 엘, 엠, 엔 and 알 end in a consonant.
int letter_name(char32_t c) {
    switch (std::toupper(int(c))) {
        case 'L':
        case 'R':
            return L;
        case 'M':
            return M;
        case 'N':
            return N;
        default:
            return 0;
    }
}

// An English word as Koreans write it: m, n, ng and l close the syllable (톰, 앤, 빌); a short
// vowel before b, p, t or k does too (밥, 팻, 잭); other endings get a vowel (마크, 테드, 알렉스).
int english_word(const std::vector<char32_t>& w) {
    const auto low = [&](size_t from_end) { return std::tolower(int(w[w.size() - 1 - from_end])); };
    const int last = low(0);
    if (last == 'g' && w.size() >= 2 && low(1) == 'n') return NG;
    switch (last) {
        case 'm':
            return M;
        case 'n':
            return N;
        case 'l':
            return L;
        case 'k':
            if (w.size() >= 2 && low(1) == 'c') return G;
            [[fallthrough]];
        case 'b':
        case 'p':
        case 't': {
            // Only after one vowel letter: boat and seat are written 보트 and 시트.
            const bool short_vowel = w.size() >= 2 && is_vowel_letter(char32_t(low(1))) &&
                                     (w.size() < 3 || !is_vowel_letter(char32_t(low(2))));
            if (!short_vowel) return 0;
            return last == 't' ? S : last == 'k' ? G : B;
        }
        default:
            return 0;
    }
}

// The last digit group as it is read: 영, 일, 이, 삼 ... and 십, 백, 천, 만, 억 after zeros.
int number(const std::vector<char32_t>& digits) {
    size_t zeros = 0;
    while (zeros < digits.size() && digits[digits.size() - 1 - zeros] == '0') ++zeros;
    if (zeros == digits.size()) return NG;  // 영
    if (zeros == 0) {
        static constexpr int ONES[10] = {NG, L, 0, M, 0, 0, G, L, L, 0};
        return ONES[digits.back() - '0'];
    }
    if (zeros >= 12) return 0;                    // 조
    if (zeros >= 8) return G;                     // 억
    if (zeros >= 4) return N;                     // 만
    static constexpr int TENS[4] = {0, B, G, N};  // 십, 백, 천
    return TENS[zeros];
}

}  // namespace

int final_consonant(std::string_view word) {
    const std::vector<char32_t> cps = decode(word);
    size_t end = cps.size();
    const auto readable = [](char32_t c) {
        return (c >= SYLLABLE_FIRST && c <= SYLLABLE_LAST) || (c >= JAMO_FIRST && c <= JAMO_LAST) ||
               is_latin(c) || is_digit(c);
    };
    while (end > 0 && !readable(cps[end - 1])) --end;
    if (end == 0) return 0;
    const char32_t c = cps[end - 1];
    if (c >= SYLLABLE_FIRST && c <= SYLLABLE_LAST) return int((c - SYLLABLE_FIRST) % FINALS);
    // A lone consonant letter is said by its name (기역, 니은, 리을 ...), each ending in a consonant.
    if (c >= JAMO_FIRST && c <= JAMO_LAST) return c > JAMO_CONSONANT_LAST ? 0 : c == JAMO_RIEUL ? L : G;
    size_t start = end;
    if (is_digit(c)) {
        while (start > 0 && is_digit(cps[start - 1])) --start;
        return number({cps.begin() + long(start), cps.begin() + long(end)});
    }
    while (start > 0 && is_latin(cps[start - 1])) --start;
    const std::vector<char32_t> run(cps.begin() + long(start), cps.begin() + long(end));
    bool capitals = true;
    for (char32_t l : run) capitals = capitals && l >= 'A' && l <= 'Z';
    if (run.size() == 1 || capitals) return letter_name(run.back());
    return english_word(run);
}

std::string with_particle(std::string_view word, Particle p) {
    const int f = final_consonant(word);
    const bool closed = f != 0;
    const char* form = "";
    switch (p) {
        case Particle::IEYO:
            form = closed ? "이에요" : "예요";
            break;
        case Particle::EURO:
            form = closed && f != L ? "으로" : "로";
            break;
        case Particle::IGA:
            form = closed ? "이" : "가";
            break;
        case Particle::EULREUL:
            form = closed ? "을" : "를";
            break;
        case Particle::EUNNEUN:
            form = closed ? "은" : "는";
            break;
    }
    return std::string(word) + form;
}

}  // namespace game::korean

/*
 * Checks that with_particle appends the right form of a Korean particle to a word and leaves the
 * word itself unchanged. One table covers the name of each prop type from 0 to 81, the other
 * covers player-like names with Latin letters, digits and marks. Both tables give only how the
 * word ends when read aloud, and expect_particles turns that ending into the five expected
 * strings.
 */
#include "game/korean.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/catalog/props.h"

using game::korean::Particle;
using game::korean::with_particle;

namespace {

// How a word ends when read: a consonant, ㄹ (which takes 로), or a vowel.
enum class End { CONSONANT, RIEUL, VOWEL };

void expect_particles(const std::string& w, End e) {
    // A final ㄹ counts as closed for four of the five particles. Only EURO sets it apart, so "덤불"
    // gives "덤불이에요" and "덤불이" but "덤불로", while "식탁" gives "식탁으로".
    const bool closed = e != End::VOWEL;
    EXPECT_EQ(with_particle(w, Particle::IEYO), w + (closed ? "이에요" : "예요")) << w;
    EXPECT_EQ(with_particle(w, Particle::EURO), w + (e == End::CONSONANT ? "으로" : "로")) << w;
    EXPECT_EQ(with_particle(w, Particle::IGA), w + (closed ? "이" : "가")) << w;
    EXPECT_EQ(with_particle(w, Particle::EULREUL), w + (closed ? "을" : "를")) << w;
    EXPECT_EQ(with_particle(w, Particle::EUNNEUN), w + (closed ? "은" : "는")) << w;
}

TEST(Korean, EveryPropNameTakesTheParticlesOfItsLastSyllable) {
    constexpr End C = End::CONSONANT, L = End::RIEUL, V = End::VOWEL;
    const std::map<std::string, End> ends = {
        {"의자", V},      {"식탁", C},       {"소파", V},     {"침대", V},     {"스탠드", V},
        {"상자", V},      {"큰 상자", V},    {"화분", C},     {"냉장고", V},   {"TV", V},
        {"책장", C},      {"쓰레기통", C},   {"공", C},       {"통", C},       {"욕조", V},
        {"나무", V},      {"덤불", L},       {"고깔", L},     {"곰인형", C},   {"장난감 블록", C},
        {"변기", V},      {"책상", C},       {"칠판", C},     {"사물함", C},   {"지구본", C},
        {"피아노", V},    {"뜀틀", L},       {"쇼핑카트", V}, {"과일상자", V}, {"수박", C},
        {"우유팩", C},    {"계산대", V},     {"진열대", V},   {"벤치", V},     {"미끄럼틀", L},
        {"가로등", C},    {"소화전", C},     {"우체통", C},   {"자판기", V},   {"바위", V},
        {"괘종시계", V},  {"세탁기", V},     {"강아지집", C}, {"버섯", C},     {"자동차", V},
        {"야자수", V},    {"파라솔", L},     {"선베드", V},   {"모래성", C},   {"서핑보드", V},
        {"튜브", V},      {"아이스박스", V}, {"보트", V},     {"감시탑", C},   {"텐트", V},
        {"통나무", V},    {"그루터기", V},   {"랜턴", C},     {"배낭", C},     {"카누", V},
        {"소나무", V},    {"눈사람", C},     {"썰매", V},     {"선물상자", V}, {"크리스마스트리", V},
        {"눈더미", V},    {"이글루", V},     {"건초더미", V}, {"호박", C},     {"허수아비", V},
        {"트랙터", V},    {"우물", L},       {"닭", C},       {"양동이", V},   {"소", V},
        {"조종 콘솔", L}, {"로켓", C},       {"산소통", C},   {"위성접시", V}, {"외계 식물", L},
        {"우주복", C},    {"수면캡슐", L},
    };
    // Map keys are unique, so a name entered twice would shrink the table. The size check catches
    // that before the loop starts.
    ASSERT_EQ(ends.size(), 82u);
    for (int t = 0; t < 82; ++t) {
        const std::string name = game::props::name_of(t);
        // The lookup goes by name, so the order of the table need not follow the type numbers. A
        // renamed prop fails here until its entry is changed too.
        auto it = ends.find(name);
        // This has to be an ASSERT, because the next statement dereferences the iterator.
        ASSERT_NE(it, ends.end()) << "prop " << t << " " << name;
        expect_particles(name, it->second);
    }
}

// The ending comes from the sound, not the spelling: "2026" ends in 육 and is closed, "100000000"
// ends in 억 and is closed, while "1000000000000" ends in 조 and is open. Among the lone letters at
// the end of the table, "ㅋㅋ" counts as closed and "ㅏ" as open.
TEST(Korean, NamesEndingInLatinLettersDigitsAndMarks) {
    constexpr End C = End::CONSONANT, L = End::RIEUL, V = End::VOWEL;
    const struct {
        const char* word;
        End end;
    } cases[] = {
        // Hangul, with what follows the last syllable ignored.
        {"민수", V},
        {"지민", C},
        {"하늘", L},
        {"철수!!", V},
        {"별님 ", C},
        {"다은~♥", C},
        // Single letters and capitals are said letter by letter: 엘, 엠, 엔, 알 close the syllable.
        {"TV", V},
        {"PC", V},
        {"DJ", V},
        {"BTS", V},
        {"HTML", L},
        {"CNN", C},
        {"LG", V},
        {"R", L},
        {"m", C},
        {"x", V},
        // Words are said as written in Korean.
        {"Tom", C},
        {"Ann", C},
        {"Bill", L},
        {"Bob", C},
        {"Jack", C},
        {"Pat", C},
        {"King", C},
        {"Mike", V},
        {"Alex", V},
        {"Mark", V},
        {"Ted", V},
        {"Peter", V},
        {"Lucy", V},
        {"Kate", V},
        {"Boat", V},
        {"민수Kim", C},
        // Numbers by their last spoken word.
        {"0", C},
        {"1", L},
        {"2", V},
        {"3", C},
        {"4", V},
        {"5", V},
        {"6", C},
        {"7", L},
        {"8", L},
        {"9", V},
        {"10", C},
        {"100", C},
        {"1000", C},
        {"10000", C},
        {"120", C},
        {"2026", C},
        {"player2", V},
        {"봇3", C},
        {"100000000", C},
        {"1000000000000", V},
        // Nothing readable: as after a vowel.
        {"", V},
        {"?!", V},
        {"ㅋㅋ", C},
        {"ㅏ", V},
    };
    // The checks inside are EXPECTs that print the word, so one bad entry does not hide those
    // after it.
    for (const auto& c : cases) expect_particles(c.word, c.end);
}

}  // namespace

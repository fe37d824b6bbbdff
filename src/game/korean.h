#pragma once
#include <string>
#include <string_view>

// Korean particles that change with the sound they follow: a word ending in a consonant takes
// the first form, one ending in a vowel the second (and "로" also after ㄹ).
namespace game::korean {

enum class Particle {
    IEYO,     // 이에요 / 예요
    EURO,     // 으로 / 로
    IGA,      // 이 / 가
    EULREUL,  // 을 / 를
    EUNNEUN,  // 은 / 는
};

// The final consonant that `word` ends on as it is read aloud: 0 for a vowel, otherwise the
// syllable's final index (1 ㄱ ... 8 ㄹ ... 27 ㅎ). Trailing marks and blanks are skipped; Latin
// letters and digits are read the way Koreans usually say them. A word with nothing readable
// counts as ending in a vowel.
int final_consonant(std::string_view word);

// `word` followed by the form of `p` that its ending asks for.
std::string with_particle(std::string_view word, Particle p);

}  // namespace game::korean

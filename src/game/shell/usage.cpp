/*
 * Holds the program's help as tables of term and text and renders them in two forms: plain text
 * for the terminal and a roff manual page. Both forms walk the same tables, so an entry added once
 * shows up in both. The tables hold plain text, and roff escaping happens only while the manual
 * page is built. A last function decides from the user arguments whether to answer with words
 * instead of starting the game.
 */
#include "game/shell/usage.h"

#include <array>

#include "game/shell/command_line.h"

namespace game {

namespace {

struct Entry {
    const char* term;
    const char* text;
};

constexpr const char* SYNOPSIS = "tobbelin [--help] [--version] [--touchui] [--auto=MODE [OPTION...]]";

// The line breaks show in the terminal; roff joins the lines into one paragraph.
constexpr const char* ABOUT =
    "같은 네트워크(와이파이)의 최대 16명이 함께하는 3D 숨바꼭질 파티 게임이에요.\n"
    "숨는 사람은 물건으로 변신해 숨고, 수색자는 진짜 물건과 변신한 사람을 가려내요.\n"
    "옵션 없이 시작하면 메뉴가 열려요.";

constexpr std::array OPTIONS = {
    Entry{"--help", "이 도움말을 보여 주고 끝내요."},
    Entry{"--version", "버전을 보여 주고 끝내요."},
    Entry{"--touchui", "데스크톱에서도 화면 터치 조작을 보여 줘요 (정확히 이 모양일 때만)."},
    Entry{"--auto=MODE",
          "자동 테스트 모드: menu, maps, host, discover, 그 밖의 값은 --ip의 방에 참가해요. "
          "[auto]로 시작하는 줄을 출력하고 끝내요. 아래 옵션은 이 모드에서만 쓰여요."},
    Entry{"--name=TEXT", "플레이어 이름이자 스크린숏 파일 이름의 앞부분 (기본 Tester, 앞부분 x)."},
    Entry{"--char=N", "캐릭터 번호 (기본 0)."},
    Entry{"--hide=S", "숨는 시간, 초 (기본 30)."},
    Entry{"--seek=S", "찾는 시간, 초 (기본 150)."},
    Entry{"--waitphase=S", "판 사이 기다리는 시간, 초 (기본 6)."},
    Entry{"--hint=S", "힌트 간격, 초 (기본 20)."},
    Entry{"--map=N", "맵 번호 (기본 무작위)."},
    Entry{"--bots=N", "host 모드의 봇 수 (기본 4)."},
    Entry{"--ip=ADDR", "참가할 방장의 주소 (기본 127.0.0.1)."},
    Entry{"--time=S", "자동 실행의 길이, 초 (기본 20)."},
    Entry{"--step=S", "보고 줄과 스크린숏 간격, 초 (기본 4)."},
    Entry{"--act", "매 간격마다 행동해요."},
    Entry{"--botdbg", "보고 줄에 봇마다 위치, 상태, 경로 길이를 더해요."},
    Entry{"--shots=DIR", "스크린숏(PNG)을 저장할 폴더."},
};

constexpr std::array KEYS = {
    Entry{"W A S D, 화살표", "걷기 (카메라가 보는 쪽 기준)"},
    Entry{"Space", "점프"},
    Entry{"F, 왼쪽 클릭", "행동: 숨는 사람은 앞의 물건으로 변신, 수색자는 잡기 그물"},
    Entry{"오른쪽 버튼 끌기", "카메라 돌리기"},
    Entry{"마우스 휠", "카메라 가까이 / 멀리"},
    Entry{"Q / E", "카메라 왼쪽 / 오른쪽으로 돌리기"},
    Entry{"Esc", "판 중에는 일시 정지 메뉴, 메뉴에서는 창 닫기 또는 끝내기"},
    Entry{"F11", "전체 화면 켜기 / 끄기"},
};

constexpr std::array PAD = {
    Entry{"왼쪽 스틱", "걷기"},
    Entry{"오른쪽 스틱", "카메라 돌리기"},
    Entry{"A", "점프"},
    Entry{"X, B", "행동"},
    Entry{"LB / RB, 십자 위 / 아래", "카메라 가까이 / 멀리"},
    Entry{"Start", "일시 정지 메뉴"},
};

// The port numbers are typed out here, so they do not follow a change made in code.
constexpr const char* PORTS = "게임은 UDP 포트 24690(게임)과 24691(방 찾기)을 써요.";

// N lets one function take tables of different lengths. A term is indented by two spaces and its
// text by six on the next line.
template <size_t N>
void plain_list(std::string& out, const char* heading, const std::array<Entry, N>& entries) {
    out += heading;
    out += "\n";
    for (const Entry& e : entries) {
        out += "  ";
        out += e.term;
        out += "\n      ";
        out += e.text;
        out += "\n";
    }
}

// Roff reads a line starting with a dot or a quote as a request, and a backslash as an escape.
std::string roff(std::string_view text) {
    // Working byte by byte leaves UTF-8 intact, since the bytes it looks for never occur inside a
    // multi-byte character. --map=N comes out as \-\-map=N, so the hyphens stay plain minus signs
    // that can be copied.
    std::string out;
    for (const char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // The zero-width \& goes before a leading dot or quote. Only the start of the text is checked,
    // so later lines of a table text must not begin with either.
    if (!out.empty() && (out.front() == '.' || out.front() == '\'')) out.insert(0, "\\&");
    return out;
}

template <size_t N>
void roff_list(std::string& out, const char* heading, const std::array<Entry, N>& entries) {
    out += ".SH ";
    out += heading;
    out += "\n";
    for (const Entry& e : entries) {
        // The line after .TP is the hanging label, here in bold, and the line after that is its
        // indented text.
        out += ".TP\n.B ";
        out += roff(e.term);
        out += "\n";
        out += roff(e.text);
        out += "\n";
    }
}

}  // namespace

// Built by appending: gcc 12 warns falsely on chains of std::string + (array-bounds).
std::string usage_text() {
    std::string out = "사용법: ";
    out += SYNOPSIS;
    out += "\n\n";
    out += ABOUT;
    out += "\n\n";
    plain_list(out, "옵션:", OPTIONS);
    out += "\n";
    plain_list(out, "키보드와 마우스:", KEYS);
    out += "\n";
    plain_list(out, "게임 패드:", PAD);
    out += "\n";
    out += PORTS;
    out += "\n";
    return out;
}

std::string manual_page(std::string_view version) {
    std::string out = ".TH TOBBELIN 6 \"\" \"tobbelin ";
    out += roff(version);
    // Requests count only at the start of a line, so each piece must end its line before the next
    // one.
    out += "\" \"Games\"\n.SH NAME\ntobbelin \\- LAN hide-and-seek party game\n.SH SYNOPSIS\n";
    out += roff(SYNOPSIS);
    out += "\n.SH DESCRIPTION\n";
    out += roff(ABOUT);
    out += "\n";
    roff_list(out, "OPTIONS", OPTIONS);
    roff_list(out, "KEYBOARD AND MOUSE", KEYS);
    roff_list(out, "GAME PAD", PAD);
    out += ".SH NETWORK\n";
    out += roff(PORTS);
    out += "\n.SH FILES\n.TP\n.I ~/.local/share/tobbelin/settings.cfg\n";
    out += roff("이름, 캐릭터와 설정 ($XDG_DATA_HOME/tobbelin/settings.cfg).");
    out += "\n";
    return out;
}

std::optional<std::string> answer_without_starting(const std::vector<std::string>& user_args,
                                                   std::string_view version) {
    // Only the key counts, so --help=0 also asks for the usage, and --help wins when both are
    // given.
    const Args args = parse_args(user_args);
    if (args.contains("help")) return usage_text();
    if (args.contains("version")) {
        std::string line = "tobbelin ";
        line += version;
        line += "\n";
        return line;
    }
    return std::nullopt;
}

}  // namespace game

/*
 * Measures the terminal and shortens UTF-8 text to one row, counting characters by their first
 * bytes instead of counting bytes.
 */
#include "apps/fernflight/TerminalLine.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>

namespace app {
namespace {

constexpr int kDefaultColumns = 80;
constexpr std::string_view kEllipsis = "…";

// UTF-8 continuation bytes have the form 10xxxxxx, so other bytes begin a character: "…" is three
// bytes but counts once.
bool startsCharacter(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

}  // namespace

int terminalColumns() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  if (const char* columns = std::getenv("COLUMNS")) {
    std::string_view text = columns;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must parse: "120" is taken, while "120x", "" and "0" fall through to the
    // default.
    if (error == std::errc{} && end == text.data() + text.size() && value > 0) return value;
  }
  return kDefaultColumns;
}

std::string fitToColumns(std::string_view line, int columns) {
  // Writing the last column leaves some terminals waiting to wrap.
  int room = columns - 1;
  if (room <= 0) return {};
  int characters = 0;
  for (char c : line)
    characters += startsCharacter(c) ? 1 : 0;
  if (characters <= room) return std::string(line);
  // Room for the ellipsis: find where the characters that fit before it end.
  int keep = room - 1;
  // With 10 columns, "hello world again" keeps 8 characters, stopping at the "r"; the last space
  // before it gives "hello…".
  size_t cut = 0;
  for (int seen = 0; cut < line.size(); ++cut) {
    if (startsCharacter(line[cut]) && seen++ == keep) break;
  }
  if (line[cut] != ' ') {
    size_t space = line.rfind(' ', cut);
    if (space != std::string_view::npos && space > 0) cut = space;
  }
  while (cut > 0 && line[cut - 1] == ' ')
    --cut;
  std::string fitted(line.substr(0, cut));
  fitted += kEllipsis;
  return fitted;
}

}  // namespace app

#pragma once
// The letters of a level's words and letter field, taken apart by character, not by byte.
//
// Level content is UTF-8: "ÉTS" is three letters in four bytes. Everything that counts letters,
// gives one letter to a key or a cell, or writes a word letter by letter (the wheel, the board,
// the progress record, the special word's stars, the swipe command) goes through these, so a
// non-ASCII letter is one key, one cell and one picture. A byte that does not start a valid
// UTF-8 sequence counts as a letter of its own, so broken text still lines up with its cells.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lantern {

// Each letter (one UTF-8 character) of `text`, in order.
std::vector<std::string> splitLetters(std::string_view text);
// How many letters `text` has.
std::size_t letterCount(std::string_view text);
// The letter's lower-case form for the scripts whose cases the game knows (ASCII, Latin-1,
// Latin Extended-A, Greek, Cyrillic); any other letter is its own lower case.
std::string lowerLetters(std::string_view text);
// Whether `text` and `other` are the same letters without regard to case.
bool sameLettersIgnoringCase(std::string_view text, std::string_view other);

}  // namespace lantern

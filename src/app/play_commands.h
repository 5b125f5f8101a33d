#pragma once
// Scenario commands of the level screen:
//
//   swipe WORD   spells WORD on the wheel like a finger: down on the key of its first letter, over
//                the keys of the others in order (a frame each), up. First it runs the screen's
//                first frame if it has not had one, and waits (at most 10 s) until the keys rest
//                in their slots. A letter with no free key on the wheel is a broken script
//                (exit 2), as is a screen without a level.
//   solve        swipes every board word still open, in board order, as `swipe` does.
//   type WORD    types WORD on the keyboard, a letter a frame, then Enter; waits for the keys to
//                rest first, as `swipe` does. Letters are sent as typed, so one the wheel has no
//                free key for is refused by the game (its wrong-word sound), not by the script.
//   key KEY      one keyboard key: a letter, backspace, escape, enter, space or f11; one frame.
//   tapword WORD taps the keys of WORD one after another (down and up, a frame each), then the
//                last key again, which releases the word when tap-to-select is on.
//   level        prints "level INDEX" and then one line per board word, in board order (a screen
//                just loaded gets its first frame first, which sets the level up):
//                "WORD found" or "WORD open".
#include <string>
#include <vector>

namespace lantern {

class ScenarioCommands;
class GameScene;

void addPlayScenarioCommands(ScenarioCommands& commands);

// The keys a swipe of `word` goes over, in order, each used once (letters compared ignoring
// case); empty with *missing set to the first letter that has no free key.
std::vector<int> keysForWord(const std::vector<std::string>& wheel, const std::string& word,
                             std::string* missing);

}  // namespace lantern

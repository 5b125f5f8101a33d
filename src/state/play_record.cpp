/*
 * Assigns a fresh list to every event of the record, dropping its subscribers.
 */
#include "state/play_record.h"

namespace lantern {

void PlayRecord::reset() {
  wordFound = {};
  bonusWordFound = {};
  hintUsed = {};
  letterHintUsed = {};
  keyToolBought = {};
  meaningRead = {};
  coinsChanged = {};
  levelSolved = {};
  dailySolved = {};
}

}  // namespace lantern

#pragma once
// The saved-state statics (ShareClass, ShareEvent, ReadPuzzle, the pinned wall clock) put back to
// their start-of-process values. Tests start each case from here; the engine's reset hook runs it
// too.
namespace lantern {

void resetStateStatics();

}  // namespace lantern

#pragma once
// The saved-state statics (ShareClass, ShareEvent, ReadPuzzle, the pinned wall clock) put back to
// their start-of-process values. Each of them also registers its own reset with Engine::onReset,
// so Engine::resetStatics() covers them; this is for code that runs without an engine.
namespace lantern {

void resetStateStatics();

}  // namespace lantern

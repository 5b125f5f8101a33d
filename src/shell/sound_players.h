#pragma once
// Start-up helpers of the shell's services.
namespace lantern {

class ComponentRegistry;
class Engine;
class View;

// Makes the persistent view "AudioManager" under the root with the run's PlaySound and
// BgmController, once: when PlaySound::Psound already exists it returns that player's view.
View& installSoundPlayers(Engine& engine);

}  // namespace lantern

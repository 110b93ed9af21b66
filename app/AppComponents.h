#pragma once

// Registers every component type the game's templates may carry: the UI toolkit's, the audio
// source, the shell's and the game's screens (when the game module is built), and the loaders
// of the drawing and audio assets. Safe to call more than once.
void RegisterAppComponents();

#pragma once

// Registers every component type the game's templates may carry: the UI toolkit's, the audio
// source, the shell's, the game's screens (when the game module is built), the widget kit's, and the loaders
// of the drawing and audio assets. Safe to call more than once.
void RegisterAppComponents();

#pragma once

// Registers the game-server client's developer screens as template components.
void RegisterNetScreens();

#pragma once

// Registers the board's component types (cells, pointer relays, the board and hint screens, the
// effect relays) so templates can carry them. Safe to call more than once.
void RegisterBoardComponents();

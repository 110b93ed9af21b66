#pragma once

// Registers every widget of the kit with the component registry, so screen templates can carry
// them. Safe to call more than once.
void RegisterWidgetComponents();

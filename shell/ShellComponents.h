#pragma once

// Makes the shell's component types known to templates under their class names: UIManager,
// AudioManager, SetCameraAndCanvas, GetSystemLanguageWrapper, UICallBack, QovButton,
// UniversalButton, UniversalToggle, UGUIEventListener, AnimatorEvent, AniCoin. (UIBase and
// IAdaptiveEvent are bases only.) Safe to call more than once.
void RegisterShellComponents();

#pragma once

// Makes the game's screen types known to templates under their class names: UIHome, UIMain,
// UILevelPass, UICoinsAdd, UISetting, UITips, UIRate, UIFeedback, UINoNetwork, UIVip,
// ItemBrainCoin, UIViewTips, UIImgTxtTips, UIInterstitialAdsTip, and the board's types that the
// in-game screen carries. Safe to call more than once.
void RegisterScreensComponents();

/*
 * Registers the component types that screen templates refer to by name, the board's types first.
 * Each call ties a class to the text under which a template asks for it, so this has to run before
 * a template that uses one of them is loaded.
 */
#include "game/screens/ScreensComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/board/BoardComponents.h"
#include "game/screens/ItemBrainCoin.h"
#include "game/screens/UICoinsAdd.h"
#include "game/screens/UIFeedback.h"
#include "game/screens/UIHome.h"
#include "game/screens/UIImgTxtTips.h"
#include "game/screens/UIInterstitialAdsTip.h"
#include "game/screens/UILevelPass.h"
#include "game/screens/UIMain.h"
#include "game/screens/UINoNetwork.h"
#include "game/screens/UIRate.h"
#include "game/screens/UISetting.h"
#include "game/screens/UITips.h"
#include "game/screens/UIViewTips.h"
#include "game/screens/UIVip.h"

void RegisterScreensComponents() {
    // The in-game screen's template carries the board.
    RegisterBoardComponents();
    using engine::ComponentRegistry;
    // The text is the key, not the class: after a class is renamed, templates keep working only
    // while the text here stays the same. It can also differ from the screen name, as with
    // UICoinsAdd, which is opened as "UIAddCoins".
    ComponentRegistry::Register<UIHome>("UIHome");
    ComponentRegistry::Register<UIMain>("UIMain");
    ComponentRegistry::Register<UILevelPass>("UILevelPass");
    ComponentRegistry::Register<UICoinsAdd>("UICoinsAdd");
    ComponentRegistry::Register<UISetting>("UISetting");
    ComponentRegistry::Register<UITips>("UITips");
    ComponentRegistry::Register<UIRate>("UIRate");
    ComponentRegistry::Register<UIFeedback>("UIFeedback");
    ComponentRegistry::Register<UINoNetwork>("UINoNetwork");
    ComponentRegistry::Register<UIVip>("UIVip");
    ComponentRegistry::Register<ItemBrainCoin>("ItemBrainCoin");
    ComponentRegistry::Register<UIViewTips>("UIViewTips");
    ComponentRegistry::Register<UIImgTxtTips>("UIImgTxtTips");
    ComponentRegistry::Register<UIInterstitialAdsTip>("UIInterstitialAdsTip");
}

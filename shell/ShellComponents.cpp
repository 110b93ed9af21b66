/*
 * Binds component types to the names templates use for them, and ties one animation event name to
 * the method that handles it.
 */
#include "shell/ShellComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Messages.h"
#include "shell/AniCoin.h"
#include "shell/AnimatorEvent.h"
#include "shell/AudioManager.h"
#include "shell/GetSystemLanguageWrapper.h"
#include "shell/QovButton.h"
#include "shell/SetCameraAndCanvas.h"
#include "shell/UGUIEventListener.h"
#include "shell/UICallBack.h"
#include "shell/UIManager.h"
#include "shell/UniversalButton.h"
#include "shell/UniversalToggle.h"

// Has to run before a template that names one of these types is built.
void RegisterShellComponents() {
    using engine::ComponentRegistry;
    // The string is what templates refer to. Renaming a class leaves templates working as long as
    // its string stays the same.
    ComponentRegistry::Register<UIManager>("UIManager");
    ComponentRegistry::Register<AudioManager>("AudioManager");
    ComponentRegistry::Register<SetCameraAndCanvas>("SetCameraAndCanvas");
    ComponentRegistry::Register<GetSystemLanguageWrapper>("GetSystemLanguageWrapper");
    ComponentRegistry::Register<UICallBack>("UICallBack");
    ComponentRegistry::Register<QovButton>("QovButton");
    ComponentRegistry::Register<UniversalButton>("UniversalButton");
    ComponentRegistry::Register<UniversalToggle>("UniversalToggle");
    ComponentRegistry::Register<UGUIEventListener>("UGUIEventListener");
    // This entry only makes the type known. The event needs the separate message entry below,
    // whose text has to equal the event name in the animation clip.
    ComponentRegistry::Register<AnimatorEvent>("AnimatorEvent");
    // Raised by an event at the end of the object's animation clip.
    engine::Messages::Register<AnimatorEvent>("EndOfGuessing", &AnimatorEvent::EndOfGuessing);
    ComponentRegistry::Register<AniCoin>("AniCoin");
}

#include "app/AppComponents.h"

#include "engine/audio/Audio.h"
#include "engine/ui/UiRegistry.h"
#include "game/screens/ScreensComponents.h"
#include "shell/ShellComponents.h"
#include "widgets/WidgetComponents.h"

void RegisterAppComponents() {
    engine::RegisterUiComponents();
    engine::RegisterAudioLoaders();
    engine::RegisterAudioComponents();
    RegisterShellComponents();
    // The game's screens, and with them the board, which the in-game template carries.
    RegisterScreensComponents();
    RegisterWidgetComponents();
}

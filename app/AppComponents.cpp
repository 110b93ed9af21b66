#include "app/AppComponents.h"

#include "engine/audio/Audio.h"
#include "engine/ui/UiRegistry.h"
#include "shell/ShellComponents.h"

#ifdef PIPE_PUZZLE_WITH_GAME_SCREENS
#include "game/screens/ScreensComponents.h"
#endif

void RegisterAppComponents() {
    engine::RegisterUiComponents();
    engine::RegisterAudioLoaders();
    engine::RegisterAudioComponents();
    RegisterShellComponents();
#ifdef PIPE_PUZZLE_WITH_GAME_SCREENS
    RegisterScreensComponents();
#endif
}

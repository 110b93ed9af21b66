#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/render/Font.h"
#include "engine/render/Geometry.h"
#include "engine/render/Input.h"
#include "engine/render/Texture.h"
#include "engine/ui/ImmediateGui.h"

namespace VerumoFW {

// A developer overlay: measures the frame rate and draws it in the top-right corner (current
// rate coloured from red to green, average, minimum, maximum), or a centred results page of a
// benchmark run. It measures and draws only in a debug build of the application; a release build
// only sets the target frame rate. Backspace shows and hides the overlay.
class FPSCounter : public engine::Component {
public:
    enum class GUIType { DisplayRunning = 0, DisplayResults = 1, DisplayNothing = 2 };

    // A key of the colour scale: the colour at a position from 0 to 1.
    struct GradientKey {
        engine::Color color;
        float time = 0.0f;
    };

    static FPSCounter* instance;

    float interval = 0.25f;
    GUIType displayType = GUIType::DisplayRunning;
    engine::Vector2 gradientRange{15.0f, 60.0f};
    // Without fonts the engine's default face is used; without a logo none is drawn.
    std::shared_ptr<const engine::Font> fontRun;
    std::shared_ptr<const engine::Font> fontResult;
    std::shared_ptr<const engine::Texture> logo;
    bool showLogoOnResultsScreen = true;
    engine::KeyCode showHideButton = engine::KeyCode::Backspace;
    bool acceptInput = true;
    bool reset = false;

    float currentFPS = 0.0f;
    float averageFPS = 0.0f;
    float minimumFPS = 0.0f;
    float maximumFPS = 0.0f;
    std::int32_t totalFrameCount = 0;
    std::int32_t tempFrameCount = 0;
    double tStamp = 0.0;
    double tStampTemp = 0.0;

    std::string currentFPSText;
    std::string avgFPSText;
    std::string minFPSText;
    std::string maxFSPText;

    engine::GuiStyle bigStyle;
    engine::GuiStyle bigStyleShadow;
    engine::GuiStyle smallStyle;
    engine::GuiStyle smallStyleShadow;
    engine::GuiStyle smallStyleLabel;
    engine::GuiStyle headerStyle;
    std::array<engine::RectF, 14> rectsRun{};
    std::array<engine::RectF, 10> rectsResult{};
    std::vector<GradientKey> gradient;

    static constexpr int line1 = 4;
    static constexpr int line2 = 30;
    static constexpr int line3 = 44;
    static constexpr int line4 = 58;
    static constexpr int labelWidth = 26;
    static constexpr int paddingH = 8;
    static constexpr int lineHeight = 22;
    float columnRight = 0.0f;
    float columnLeft = 0.0f;

    engine::Color fontShadow{0.0f, 0.0f, 0.0f, 0.5f};
    engine::Color label{0.8f, 0.8f, 0.8f, 1.0f};
    // A dark panel under the live overlay, so that its light texts stay readable over any screen.
    engine::Color backing{0.0f, 0.0f, 0.0f, 0.65f};
    engine::Color colorCurrent;
    engine::Color colorAvg;

    std::string resultHeader = "BENCHMARK RESULTS";
    std::string resultLabelAvg = "AVERAGE FPS:";
    std::string resultLabelMin = "MINIMUM FPS:";
    std::string resultLabelMax = "MAXIMUM FPS:";
    std::string runLabelAvg = "Avg:";
    std::string runLabelMin = "Min:";
    std::string runLabelMax = "Max:";
    std::string resultHeaderGUI = resultHeader;
    std::string reslutLabelAvgGUI = resultLabelAvg;
    std::string avgTextGUI;
    std::string instructions = "PRESS SPACEBAR TO RERUN BENCHMARK | PRESS ESCAPE TO RETURN TO MENU";

    engine::Vector2 screenSize{0.0f, 0.0f};
    GUIType oldDisplayType = GUIType::DisplayNothing;
    float Rate = 60.0f;

    FPSCounter();

    // Restarts the statistics.
    void Reset();
    // Restarts the statistics and shows the live overlay.
    void StartBenchmark();
    // Shows the results page, the average coloured by the scale.
    void StopBenchmark();
    // The scale's colour for a rate: red at gradientRange.x and below, green at .y and above.
    engine::Color EvaluateGradient(float rate) const;

    // Rectangles of the live overlay and of the results page for a screen size.
    void LayoutRunning(float screenWidth);
    void LayoutResults(float screenWidth, float screenHeight);

protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine ResetLater();
    void Measure();
    void OnGui();
    void LayoutCurrentMode();
    static std::string Format(float value);

    int guiHandler_ = 0;
};

}  // namespace VerumoFW

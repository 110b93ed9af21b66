/*
 * Measures the frame rate and draws it as an overlay or a results page, in debug builds only.
 * Update follows displayType and calls Measure, which turns frame counts into figures, texts and a
 * colour; OnGui draws those texts into rectangles set by the Layout functions. oldDisplayType lets
 * Update notice a mode set elsewhere, such as by StartBenchmark or StopBenchmark.
 */
#include "net/FPSCounter.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Application.h"
#include "engine/core/Time.h"
#include "engine/ui/Input.h"

namespace VerumoFW {

FPSCounter* FPSCounter::instance = nullptr;

using engine::Color;
using engine::GuiStyle;
using engine::ImmediateGui;
using engine::RectF;
using engine::TextAnchor;

FPSCounter::FPSCounter() {
    // The newest counter takes the static pointer over, which is why OnDestroy clears it only when
    // it still points to this object.
    instance = this;
    // Red, yellow, green from slow to fast. The keys must stay sorted by time, because
    // EvaluateGradient walks them in order.
    gradient = {{Color(1, 0, 0, 1), 0.0f}, {Color(1, 1, 0, 1), 0.5f}, {Color(0, 1, 0, 1), 1.0f}};
}

void FPSCounter::OnDestroy() {
    // The GUI handler captures this, so it has to be removed before the object goes.
    OnDisable();
    if (instance == this) {
        instance = nullptr;
    }
}

void FPSCounter::OnEnable() {
    // An id of 0 means no handler is registered; the test keeps a second enable from drawing
    // everything twice.
    if (guiHandler_ == 0) {
        guiHandler_ = ImmediateGui::AddHandler([this] { OnGui(); });
    }
}

void FPSCounter::OnDisable() {
    if (guiHandler_ != 0) {
        ImmediateGui::RemoveHandler(guiHandler_);
        guiHandler_ = 0;
    }
}

void FPSCounter::Start() {
    // These two settings apply in every build, as they come before the debug check. Vertical sync
    // is switched off so that the target rate, not the display, sets the pace.
    engine::Application::SetVSyncCount(0);
    engine::Application::SetTargetFrameRate(static_cast<int>(Rate));
    if (!engine::Application::isDebugBuild()) {
        return;
    }
    headerStyle.textColor = label;
    headerStyle.fontSize = 24;
    headerStyle.font = fontResult;
    headerStyle.alignment = TextAnchor::UpperCenter;

    bigStyle.alignment = TextAnchor::UpperRight;
    bigStyle.font = fontRun;
    bigStyle.fontSize = 24;
    bigStyle.textColor = Color(0, 1, 0, 1);
    // Copied once the base style is complete, so that the shadow differs in colour alone. Being a
    // copy, it keeps that colour when Measure recolours bigStyle. The small styles below follow
    // the same order.
    bigStyleShadow = bigStyle;
    bigStyleShadow.textColor = fontShadow;

    smallStyle.alignment = TextAnchor::UpperRight;
    smallStyle.font = fontRun;
    smallStyle.fontSize = 12;
    smallStyle.textColor = Color::white();
    smallStyleShadow = smallStyle;
    smallStyleShadow.textColor = fontShadow;
    smallStyleLabel = smallStyle;
    smallStyleLabel.textColor = label;

    StartCoroutine(ResetLater());
}

engine::Routine FPSCounter::ResetLater() {
    // Drops the frames of the first half second, so start-up does not weigh on the average or the
    // minimum.
    co_await engine::WaitForSeconds{0.5};
    Reset();
}

void FPSCounter::Reset() {
    // Both stamps start equal: tStamp marks the whole run, tStampTemp the current window. The
    // minimum starts high so that the first window's rate replaces it. The texts are left alone
    // and show the old figures until the next window ends.
    tStamp = tStampTemp = engine::Time::realtimeSinceStartup();
    totalFrameCount = 0;
    tempFrameCount = 0;
    currentFPS = 0.0f;
    averageFPS = 0.0f;
    minimumFPS = 999.9f;
    maximumFPS = 0.0f;
}

void FPSCounter::StartBenchmark() {
    // Needed when the counter is already running: displayType then does not change, and Update
    // would not reset by itself.
    Reset();
    LayoutRunning(static_cast<float>(engine::Application::screenWidth()));
    displayType = GUIType::DisplayRunning;
}

void FPSCounter::StopBenchmark() {
    LayoutResults(static_cast<float>(engine::Application::screenWidth()),
                  static_cast<float>(engine::Application::screenHeight()));
    // The next Update sees the new mode, lays the page out again and copies the average's text
    // into avgTextGUI.
    displayType = GUIType::DisplayResults;
    colorAvg = EvaluateGradient(averageFPS);
    bigStyle.textColor = colorAvg;
}

Color FPSCounter::EvaluateGradient(float rate) const {
    const float span = gradientRange.y - gradientRange.x;
    // Maps the rate to 0..1 over gradientRange. An empty range would divide by zero, so it acts as
    // a step: 1 from gradientRange.y upwards, 0 below.
    float t = span != 0.0f ? (rate - gradientRange.x) / span : (rate >= gradientRange.y ? 1.0f : 0.0f);
    t = std::clamp(t, 0.0f, 1.0f);
    if (gradient.empty()) {
        return Color::white();
    }
    if (t <= gradient.front().time) {
        return gradient.front().color;
    }
    for (size_t i = 1; i < gradient.size(); ++i) {
        const GradientKey& a = gradient[i - 1];
        const GradientKey& b = gradient[i];
        if (t <= b.time) {
            // Linear blend between the two neighbouring keys. With a range of 0 to 60, a rate of
            // 45 gives t = 0.75, halfway from yellow (0.5) to green (1), so k = 0.5 and the colour
            // is (0.5, 1, 0, 1).
            const float k = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1.0f;
            return Color(a.color.r + (b.color.r - a.color.r) * k, a.color.g + (b.color.g - a.color.g) * k,
                         a.color.b + (b.color.b - a.color.b) * k, a.color.a + (b.color.a - a.color.a) * k);
        }
    }
    return gradient.back().color;
}

void FPSCounter::Update() {
    if (!engine::Application::isDebugBuild()) {
        return;
    }
    // Handled before the key and the measuring, so a new run starts from zero and the results page
    // has its layout and average before it is drawn.
    if (displayType != oldDisplayType) {
        if (displayType == GUIType::DisplayRunning) {
            Reset();
            LayoutRunning(static_cast<float>(engine::Application::screenWidth()));
        } else if (displayType == GUIType::DisplayResults) {
            LayoutResults(static_cast<float>(engine::Application::screenWidth()),
                          static_cast<float>(engine::Application::screenHeight()));
            colorAvg = EvaluateGradient(averageFPS);
            bigStyle.textColor = colorAvg;
            avgTextGUI = avgFPSText;
        }
        oldDisplayType = displayType;
    }
    // The key switches between running and hidden and does nothing on the results page. Showing
    // the counter again starts a new run, because the next Update sees the mode change and resets.
    if (engine::Input::GetKeyDown(showHideButton) && acceptInput) {
        if (displayType == GUIType::DisplayRunning) {
            displayType = GUIType::DisplayNothing;
        } else if (displayType == GUIType::DisplayNothing) {
            displayType = GUIType::DisplayRunning;
            Measure();
        }
    } else if (displayType == GUIType::DisplayRunning) {
        Measure();
    }
    // A one-shot request, served after Measure so that this frame does not count towards the new
    // run.
    if (reset) {
        reset = false;
        Reset();
    }
}

std::string FPSCounter::Format(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

void FPSCounter::Measure() {
    ++totalFrameCount;
    ++tempFrameCount;
    const double now = engine::Time::realtimeSinceStartup();
    // Figures change only when a window longer than interval has passed. With an interval of 0.5,
    // 31 frames in 0.516 seconds give 60.08, shown as "FPS 60.1".
    if (now - tStampTemp > interval) {
        currentFPS = static_cast<float>(tempFrameCount / (now - tStampTemp));
        // All frames over all the time since Reset, not a mean of the window rates. Minimum and
        // maximum do compare window rates, so a single slow frame is smoothed within its window.
        averageFPS = static_cast<float>(totalFrameCount / (now - tStamp));
        minimumFPS = std::min(minimumFPS, currentFPS);
        maximumFPS = std::max(maximumFPS, currentFPS);
        tStampTemp = now;
        tempFrameCount = 0;
        currentFPSText = "FPS " + Format(currentFPS);
        avgFPSText = Format(averageFPS);
        minFPSText = Format(minimumFPS);
        maxFSPText = Format(maximumFPS);
        colorCurrent = EvaluateGradient(currentFPS);
        bigStyle.textColor = colorCurrent;
    }
}

void FPSCounter::LayoutRunning(float w) {
    // Two columns counted from the right edge: at w = 800 with labelWidth + paddingH = 50, values
    // start at 750 and labels at 700.
    columnRight = w - static_cast<float>(labelWidth + paddingH);
    columnLeft = columnRight - static_cast<float>(labelWidth + paddingH);
    const float lh = static_cast<float>(lineHeight);
    const float lw = static_cast<float>(labelWidth);
    const float lines[3] = {line2, line3, line4};
    // Entries 0 to 6 are shadows, 7 to 13 the texts over them. The rate is right-aligned, so the
    // right edges matter: w - 7 for the shadow and w - 8 for the text, the same 1 right and 2 down
    // as in the small rows.
    rectsRun[0] = {w - 47, static_cast<float>(line1 + 2), 40, lh};
    rectsRun[7] = {w - 53, static_cast<float>(line1), 45, lh};
    for (int i = 0; i < 3; ++i) {
        rectsRun[1 + i] = {columnRight + 1, lines[i] + 2, lw, lh};
        rectsRun[4 + i] = {columnLeft + 1, lines[i] + 2, lw, lh};
        rectsRun[8 + i] = {columnRight, lines[i], lw, lh};
        rectsRun[11 + i] = {columnLeft, lines[i], lw, lh};
    }
}

void FPSCounter::LayoutResults(float w, float h) {
    // The centre is cut to a whole pixel: a width of 801 gives 400.
    const float cw = static_cast<float>(static_cast<int>(w / 2));
    const float ch = static_cast<float>(static_cast<int>(h / 2));
    // The sizes depend on the fonts, so the styles from Start must be in place before this runs.
    const engine::Vector2 header = headerStyle.CalcSize(resultHeader);
    const engine::Vector2 instr = smallStyleLabel.CalcSize(instructions);
    const float lw = logo ? static_cast<float>(logo->width()) : 0.0f;
    const float lh = logo ? static_cast<float>(logo->height()) : 0.0f;
    rectsResult[8] = {cw - static_cast<float>(static_cast<int>(lw) / 2), ch - 256, lw, lh};
    rectsResult[0] = {cw - header.x / 2, ch, header.x, header.y};
    // The line under the header, 5 pixels longer than it on each side.
    rectsResult[1] = {cw - (header.x + 10) / 2, ch + 30, header.x + 10, 1};
    rectsResult[2] = {cw - 200, ch + 60, 200, 24};
    rectsResult[4] = {cw - 200, ch + 80, 200, 24};
    rectsResult[6] = {cw - 200, ch + 100, 200, 24};
    // Labels end at the centre and values begin there. The average is set in size 24 against its
    // label's 12, so its box starts 12 higher (48 against 60) and both texts end near the same
    // height.
    rectsResult[3] = {cw, ch + 48, 65, 24};
    rectsResult[5] = {cw, ch + 80, 65, 24};
    rectsResult[7] = {cw, ch + 100, 65, 24};
    rectsResult[9] = {cw - instr.x / 2, ch + 140, instr.x, instr.y};
}

void FPSCounter::LayoutCurrentMode() {
    if (displayType == GUIType::DisplayRunning) {
        LayoutRunning(screenSize.x);
    } else if (displayType == GUIType::DisplayResults) {
        LayoutResults(screenSize.x, screenSize.y);
    }
}

void FPSCounter::OnGui() {
    if (!engine::Application::isDebugBuild() || displayType == GUIType::DisplayNothing) {
        return;
    }
    const engine::Vector2 size{static_cast<float>(ImmediateGui::screenWidth()),
                               static_cast<float>(ImmediateGui::screenHeight())};
    // Lays out again only when the screen size changes, such as on a rotation; a change of mode is
    // laid out by Update.
    if (size != screenSize) {
        screenSize = size;
        LayoutCurrentMode();
    }
    if (displayType == GUIType::DisplayRunning) {
        const std::string* values[3] = {&avgFPSText, &minFPSText, &maxFSPText};
        const std::string* labels[3] = {&runLabelAvg, &runLabelMin, &runLabelMax};
        // The current rate is right-aligned and may reach further left than the label column.
        const float rateLeft = rectsRun[7].right() - bigStyle.CalcSize(currentFPSText).x;
        // With the rate's right edge at 792 and a text 110 wide, it starts at 682; if the labels
        // start at 700, the backing begins at 682 - 6 = 676.
        const float left = std::min(columnLeft, rateLeft) - 6.0f;
        const float bottom = rectsRun[13].y + rectsRun[13].h + 2.0f;
        ImmediateGui::FillRect({left, 0.0f, screenSize.x - left, bottom}, backing);
        // Drawn from back to front: backing, shadows, then texts. Another order would put the
        // shadows over the letters.
        ImmediateGui::Label(rectsRun[0], currentFPSText, bigStyleShadow);
        for (int i = 0; i < 3; ++i) {
            ImmediateGui::Label(rectsRun[1 + i], *values[i], smallStyleShadow);
        }
        for (int i = 0; i < 3; ++i) {
            ImmediateGui::Label(rectsRun[4 + i], *labels[i], smallStyleShadow);
        }
        ImmediateGui::Label(rectsRun[7], currentFPSText, bigStyle);
        for (int i = 0; i < 3; ++i) {
            ImmediateGui::Label(rectsRun[8 + i], *values[i], smallStyle);
        }
        for (int i = 0; i < 3; ++i) {
            ImmediateGui::Label(rectsRun[11 + i], *labels[i], smallStyleLabel);
        }
        return;
    }
    if (showLogoOnResultsScreen && logo) {
        ImmediateGui::DrawTexture(rectsResult[8], logo);
    }
    ImmediateGui::Label(rectsResult[0], resultHeaderGUI, headerStyle);
    ImmediateGui::FillRect(rectsResult[1], Color::white());
    ImmediateGui::Label(rectsResult[2], reslutLabelAvgGUI, smallStyle);
    ImmediateGui::Label(rectsResult[4], resultLabelMin, smallStyleLabel);
    ImmediateGui::Label(rectsResult[6], resultLabelMax, smallStyleLabel);
    // The average is the copy taken when the mode changed. Minimum and maximum come from the live
    // texts, which stand still here because Update does not measure in results mode.
    ImmediateGui::Label(rectsResult[3], avgTextGUI, bigStyle);
    ImmediateGui::Label(rectsResult[5], minFPSText, smallStyle);
    ImmediateGui::Label(rectsResult[7], maxFSPText, smallStyle);
    ImmediateGui::Label(rectsResult[9], instructions, smallStyleLabel);
}

}  // namespace VerumoFW

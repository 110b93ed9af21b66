/*
 * Plays a list of sprites by gathering time until one frame's share has passed, then showing the
 * sprite at the current index, running that frame's callback and moving on. Enabling and disabling
 * register and unregister the animator with the FrameController, whose fixed step drives
 * DoFrameAni. Play, Pause and Stop change only the stop flag and the position that the next step
 * reads, so none of them touches a sprite. Deserialize fills the fields, from which Start derives
 * the frame interval and the starting state.
 */
#include "widgets/FrameAnimator.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "widgets/EditorReadOnlyAttribute.h"
#include "widgets/FrameController.h"

namespace widgets {

// The position, the frame interval and the callbacks are left out, so a copy begins at the first
// frame and needs its own handlers. Start works out the interval again.
FrameAnimator::FrameAnimator(const FrameAnimator& other)
    : Component(other),
      frameSprites(other.frameSprites),
      播放时长(other.播放时长),
      循环播放(other.循环播放),
      sp(other.sp),
      img(other.img),
      isStop(other.isStop),
      自动播放(other.自动播放) {}

void FrameAnimator::Play() {
    if (!循环播放) {
        frameIndex_ = 0;
        curFrameTime_ = 0.0f;
    }
    isStop = false;
}

void FrameAnimator::Pause() {
    isStop = true;
}

void FrameAnimator::Stop() {
    isStop = true;
    frameIndex_ = 0;
    curFrameTime_ = 0.0f;
}

void FrameAnimator::OnComplete(std::function<void()> onComplete) {
    onComplete_ = std::move(onComplete);
}

void FrameAnimator::SetFrameEvent(int index, std::function<void()> callback) {
    callbacks_[index] = std::move(callback);
}

// 自动播放 decides the state here and replaces whatever isStop held before. One second over four
// sprites gives an interval of 0.25.
void FrameAnimator::Start() {
    isStop = !自动播放;
    frameIntervals_ = 播放时长 / static_cast<float>(frameSprites.size());
}

// Registers only when a controller is already awake, so the controller has to come first.
void FrameAnimator::OnEnable() {
    if (FrameController* controller = FrameController::This.get()) {
        controller->AddFrameAni(this);
    }
}

void FrameAnimator::OnDisable() {
    if (FrameController* controller = FrameController::This.get()) {
        controller->RemoveFrameAni(this);
    }
}

void FrameAnimator::DoFrameAni() {
    // Without frames nothing can be due (the interval would be infinite or not a number).
    if (gameObject() == nullptr || isStop || frameSprites.empty()) {
        return;
    }
    curFrameTime_ += engine::Time::deltaTime();
    if (curFrameTime_ < frameIntervals_) {
        return;
    }
    const int count = static_cast<int>(frameSprites.size());
    // Worked out again at each shown frame, so a changed duration or list length counts from the
    // next frame on.
    frameIntervals_ = 播放时长 / static_cast<float>(count);
    // The list may have been shortened during play.
    if (frameIndex_ < 0 || frameIndex_ >= count) {
        frameIndex_ = 0;
    }
    SetSprite(frameSprites[static_cast<std::size_t>(frameIndex_)]);
    if (auto found = callbacks_.find(frameIndex_); found != callbacks_.end() && found->second) {
        // A copy: the callback may replace itself.
        const std::function<void()> callback = found->second;
        callback();
    }
    frameIndex_ += 1;
    // The size is read again because the callback may have changed the list.
    if (frameIndex_ > static_cast<int>(frameSprites.size()) - 1) {
        if (onComplete_) {
            const std::function<void()> done = onComplete_;
            done();
        }
        if (!循环播放) {
            isStop = true;
        }
        frameIndex_ = 0;
    }
    // However long the step was, it shows one frame at most, and time beyond the interval is
    // dropped.
    curFrameTime_ = 0.0f;
}

void FrameAnimator::SetSprite(const std::shared_ptr<const engine::Sprite>& sprite) {
    if (engine::Image* image = img.get()) {
        image->SetSprite(sprite);
    }
    if (engine::SpriteRenderer* renderer = sp.get()) {
        renderer->SetSprite(sprite);
    }
}

void FrameAnimator::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    if (auto list = fields.find("frameSprites"); list != fields.end()) {
        if (!list->is_array()) {
            engine::Log::Error(ctx.sourceName() + ": FrameAnimator.frameSprites must be a list of sprite references");
        } else {
            frameSprites.clear();
            for (const auto& entry : *list) {
                if (!entry.is_string()) {
                    engine::Log::Error(ctx.sourceName() + ": FrameAnimator.frameSprites holds a value that is no sprite reference");
                    // A skipped entry holds no place: in a list of "a", 5, "b" the sprite for "b"
                    // gets index 1, and frame callbacks go by that index.
                    continue;
                }
                // A sprite that cannot be found is logged by the loader and keeps its place empty.
                frameSprites.push_back(engine::Image::LoadSpriteRef(entry.get<std::string>(), ctx.sourceName()));
            }
        }
    }
    // The template loader has held it within its editor range.
    ctx.Read(fields, "播放时长", 播放时长);
    ctx.Read(fields, "循环播放", 循环播放);
    ctx.Read(fields, "自动播放", 自动播放);
    ctx.Read(fields, "isStop", isStop);
    ctx.ReadRef(fields, "sp", sp);
    // The animator's own object is searched only when the template left the reference empty.
    if (!sp) {
        sp = engine::Ref<engine::SpriteRenderer>(GetComponent<engine::SpriteRenderer>());
    }
    ctx.ReadRef(fields, "img", img);
    if (!img) {
        img = engine::Ref<engine::Image>(GetComponent<engine::Image>());
    }
}

std::vector<engine::FieldInfo> FrameAnimator::EditorFields() {
    return {
        {.name = "frameSprites"},
        {.name = "播放时长", .range = engine::FieldRange{kMinDuration, kMaxDuration}},
        {.name = "循环播放"},
        {.name = "sp"},
        {.name = "img"},
        {.name = "isStop", .attributes = {EditorReadOnlyAttribute::Marker()}},
        {.name = "自动播放"},
    };
}

void FrameAnimator::RemapReferences(const engine::CloneMap& map) {
    map.Remap(sp);
    map.Remap(img);
}

}  // namespace widgets

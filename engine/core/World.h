#pragma once

// Internal to engine_core: the runtime state behind GameObject, Scene, FrameLoop, Time and the
// routine scheduler. Other modules use the public headers only.

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace engine {
class Template;
}

namespace engine::detail {

struct RoutineState {
    Routine::Handle handle;
    Ref<Component> owner;
    const Component* ownerRaw = nullptr;
    std::weak_ptr<RoutineState> self;
    std::weak_ptr<RoutineState> child;  // inner routine being awaited
    std::vector<std::weak_ptr<RoutineState>> waiters;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
    int suspendFrame = 0;
    bool suspendedInEndOfFrame = false;
    double waitStart = 0.0;
};

struct TimeState {
    double time = 0.0;
    double unscaledTime = 0.0;
    double delta = 0.0;
    double unscaledDelta = 0.0;
    float timeScale = 1.0f;
    double manualRealtime = 0.0;
    std::function<double()> clock;  // empty: manual clock
    double clockStart = 0.0;
    double lastTickClock = 0.0;
    bool tickStarted = false;
    int frameCount = 0;
    int targetFrameRate = -1;
    float fixedDelta = 0.02f;
    double fixedTime = 0.0;
    double fixedAccumulator = 0.0;
    bool inFixed = false;
};

class World {
public:
    static World& Get();

    // Destroys every object (moments run), routines, tweens and systems; time back to zero.
    void Reset();

    // Objects.
    GameObject* NewObject(std::string name, Transform* parent);
    void Attach(GameObject* go, Transform* parent, int siblingIndex = -1);  // no moments
    void Detach(GameObject* go);
    void RefreshActive(GameObject* root);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void SetComponentEnabled(Component* c, bool value);
    void AddComponentTo(GameObject* go, Component* c);  // moments for a just-added component
    void ReplaceTransform(GameObject* go, std::unique_ptr<Transform> t);
    void DestroyObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void RequestDestroy(Object* obj, float delay);
    void MakePersistent(GameObject* go);
    bool IsPersistentRoot(const GameObject* go) const;
    std::vector<GameObject*>& RootList(const GameObject* root);
    GameObject* Instantiate(const Template& tpl, Transform* parent);
    GameObject* Clone(const GameObject* original, Transform* parent, bool worldPositionStays);

    // Scenes.
    void LoadScene(std::string name, std::function<void()> build);
    void UnloadScene();
    // Closes the holes that destruction left in the object and per-frame lists.
    void Compact();

    // Frames.
    void RunFrame(double unscaledDelta);
    void DeliverFocus(bool focus);
    void DeliverPause(bool paused);
    // Sends the held focus and pause events once no component waits for its Start.
    void DeliverAppEvents();
    void DeliverQuit();
    int AddSystem(FramePoint point, std::function<void()> fn, int order);
    void RemoveSystem(int id);

    // Routines.
    RoutineHandle StartRoutine(Component* owner, Routine routine, bool logIfInactive = true);
    std::shared_ptr<RoutineState> StartRoutineState(Component* owner, Routine routine, bool logIfInactive);
    void StopRoutine(const std::shared_ptr<RoutineState>& st);
    void StopRoutinesOf(const Component* owner);
    void MarkSuspended(RoutineState* st);

    // Moment calls: exceptions are logged, never passed on.
    template <class F>
    static void Safe(const char* what, F&& f);

    double RealtimeNow() const;

    TimeState time;
    bool inFrame = false;
    bool inEndOfFrame = false;
    std::string sceneName;
    bool focused = true;
    bool paused = false;
    bool quitRequested = false;
    bool quitDelivered = false;
    FrameLoop* currentLoop = nullptr;

    std::vector<std::unique_ptr<GameObject>> objects;  // creation order; holes until compacted
    size_t objectHoles = 0;
    std::vector<GameObject*> roots;
    std::vector<GameObject*> persistentRoots;
    std::vector<Component*> behaviours;  // enabled-and-active; holes until compacted
    size_t behaviourHoles = 0;
    std::vector<Ref<Component>> pendingStarts;
    struct AppEvent {
        enum Kind { Focus, Pause } kind;
        bool value;
    };
    std::vector<AppEvent> pendingAppEvents;
    std::vector<std::pair<int, std::function<void()>>> loadedHooks;
    int nextHookId = 1;

private:
    struct PendingDestroy {
        Ref<Object> target;
        double due;
    };
    struct System {
        int id;
        FramePoint point;
        int order;
        std::function<void()> fn;
    };
    struct PendingLoad {
        std::string name;
        std::function<void()> build;
    };

    void ActivateComponents(GameObject* go);
    void DeactivateComponents(GameObject* go);
    // A snapshot of go's components that sees any of them destroyed while the caller runs handlers.
    static std::vector<Ref<Component>> ComponentRefs(GameObject* go);
    void RunStarts();
    // Whether an enabled component still waits for its Start.
    bool StartsPending() const;
    void RunBehaviours(void (Component::*moment)(), const char* what);
    void RunSystems(FramePoint point);
    void ResumeRoutines(bool endOfFrame);
    bool RoutineReady(RoutineState& st, bool endOfFrame);
    void ResumeRoutine(const std::shared_ptr<RoutineState>& st);
    void FinishRoutine(const std::shared_ptr<RoutineState>& st, bool resumeWaiters);
    void RunDeferredDestruction();
    void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) const;
    void DoLoad(std::string name, const std::function<void()>& build);
    // One template node without its children; throws on a node that cannot be built.
    GameObject* BuildNode(const nlohmann::json& node, Transform* parent, TemplateContext& ctx,
                          std::vector<std::pair<Component*, const nlohmann::json*>>& fields,
                          std::vector<std::string>& types);
    // The whole tree; `root` holds the first object made, also when a node throws.
    GameObject* BuildTree(const nlohmann::json& rootNode, TemplateContext& ctx,
                          std::vector<std::pair<Component*, const nlohmann::json*>>& fields,
                          std::vector<std::string>& types, Ref<GameObject>& root);
    GameObject* CloneNode(const GameObject* src, Transform* parent, CloneMap& map,
                          std::vector<Component*>& made);
    void FinishBuild(GameObject* root);

    std::vector<PendingDestroy> pendingDestroy;
    std::vector<System> systems;
    bool systemsDirty = false;
    int nextSystemId = 1;
    std::vector<std::shared_ptr<RoutineState>> routines;
    bool loading = false;
    std::vector<Ref<GameObject>> loadCreated;
    std::unique_ptr<PendingLoad> pendingLoad;
};

template <class F>
void World::Safe(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Exception(std::string(what) + ": " + e.what());
    } catch (...) {
        Log::Exception(std::string(what) + ": unknown exception");
    }
}

// Tween scheduler, in Tween.cpp.
void UpdateTweens();
void ResetTweens();

}  // namespace engine::detail

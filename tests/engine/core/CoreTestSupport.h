/*
 * Gives each runtime test a fresh frame loop, an empty journal and a log capture. Components that
 * record their callbacks append to one journal shared by the whole process, and a test takes its
 * contents to compare the order of moments. Because the journal outlives every fixture, it is
 * cleared at both ends of a test.
 */
#pragma once

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace coretest {

// Shared journal of moments: "name:Moment".
inline std::vector<std::string>& Journal() {
    // A static inside an inline function is one object for the whole program, so every test file
    // that includes this header sees the same journal.
    static std::vector<std::string> j;
    return j;
}

// Writes every moment it receives to the journal under its object's name.
class Recorder : public engine::Component {
public:
    std::string tag;  // empty: the object's name
    // When false, the three per-frame moments are left out, so stepping many frames does not flood
    // the journal.
    bool perFrame = true;

    std::string Who() const { return tag.empty() ? name() : tag; }
    void Note(const char* m) const { Journal().push_back(Who() + ":" + m); }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override {
        if (perFrame) {
            Note("FixedUpdate");
        }
    }
    void Update() override {
        if (perFrame) {
            Note("Update");
        }
    }
    void LateUpdate() override {
        if (perFrame) {
            Note("LateUpdate");
        }
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationFocus(bool f) override { Note(f ? "Focus(true)" : "Focus(false)"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause(true)" : "Pause(false)"); }
};

// Counts log messages by kind while it lives.
class LogCapture {
public:
    LogCapture() {
        // The hook holds this object's address, so the capture has to stay in place while
        // registered. The destructor removes the hook before the vectors go away.
        id_ = engine::Log::AddHook([this](const std::string& text, const std::string&, engine::LogType type) {
            (type == engine::LogType::Error       ? errors
             : type == engine::LogType::Exception ? exceptions
                                                  : others)
                .push_back(text);
        });
    }
    ~LogCapture() { engine::Log::RemoveHook(id_); }
    std::vector<std::string> errors, exceptions, others;

private:
    int id_ = 0;
};

// A fresh runtime per test; the journal starts empty.
class CoreTest : public ::testing::Test {
protected:
    CoreTest() { Journal().clear(); }
    // This runs before the members are destroyed, so moments written while the loop shuts down are
    // cleared by the next fixture's constructor.
    ~CoreTest() override { Journal().clear(); }

    engine::FrameLoop loop;
    // Declared after the loop, so it is built later and destroyed earlier: messages from the
    // loop's own construction and destruction are not captured.
    LogCapture log;

    // Copies, then clears, so each call returns only the moments since the previous one.
    static std::vector<std::string> TakeJournal() {
        auto j = Journal();
        Journal().clear();
        return j;
    }
    static engine::GameObject* Make(const std::string& name, engine::GameObject* parent = nullptr) {
        return engine::GameObject::Create(name, parent ? parent->transform() : nullptr);
    }
};

}  // namespace coretest
